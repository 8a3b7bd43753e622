/*
 * Keeps the fields of the settings dialog within their ranges and fills the picture and colour
 * fields from choosers. A typed key passes Text4_KeyPress, the changed text is checked against
 * ChangeRule, and the text left behind is checked against LeaveRule, which is stricter for some
 * fields. Fields 0 and 1 are also tied to a scroll bar that is kept in step with the text. The
 * picture choosers hide the dialog, copy the chosen file through CopyIntoPictureFolder and store
 * just the bare name, which PictureFolderFile later turns back into a path.
 */
#include "addin/kanban/settings_fields.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "addin/kanban/frm_workarea_set.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/typed_number.h"
#include "platform/forms/desktop.h"
#include "platform/forms/pickers.h"
#include "platform/system/file_beside.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/system/files.h"

namespace qor {
namespace {

constexpr long kRangeNoticeMs = 1000;
constexpr long kPictureNoticeMs = 1500;
constexpr const char* kNoPicture = "没有选择图片";
// The board holds the marquee width in 16 bits: a wider one would be lost, the marquee with it.
constexpr double kWidestMarquee = std::numeric_limits<std::int16_t>::max();

// CStr writes a whole Double without decimals: 12.0 gives "12", where std::to_string would give
// "12.000000".
std::string PlainDecimal(double number) { return vb::CStr(vb::Variant(number)); }

long ScreenHeight() { return forms::ScreenHeightTwips(); }

// Compares byte by byte; the four-iterator form of std::equal also gives false when one file ends
// first. A file that can't be opened counts as different, so CopyIntoPictureFolder goes on to the
// next name instead of reusing it.
bool SameContents(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

// The file name a chosen picture is kept under: its own, or "name(k).ext" past taken ones.
std::string CandidateName(const std::filesystem::path& chosen, int k) {
  // The first try keeps the name unchanged; for "a.jpg", k = 2 gives "a(2).jpg".
  if (k == 1) return chosen.filename().string();
  return chosen.stem().string() + "(" + std::to_string(k) + ")" + chosen.extension().string();
}

// The picture file dialog's answer: one path, or nullopt when nothing or several files came back.
std::optional<std::string> SinglePicture(const std::string& answer) {
  if (answer.empty() || answer.find('\0') != std::string::npos) return std::nullopt;
  return answer;
}

std::string PictureFolder() { return (sys::ProgramFolder() / "picture").string(); }

}  // namespace

std::string LeadingNumberText(std::string_view text) { return PlainDecimal(vb::Val(text)); }

std::optional<std::filesystem::path> PictureFolderFile(const std::string& name) {
  if (!sys::NamesFileInFolder(name) || name.front() == '.') return std::nullopt;
  const std::filesystem::path file = std::filesystem::path(PictureFolder()) / name;
  // With an error_code a missing or unreadable path ends in nullopt instead of an exception.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

// The looser limits, applied at every change of the text, so that a number may pass through small
// values while it is typed. In field 0 a "5" stands here, but LeaveRule asks for at least 10 and
// resets it to 100. The upper limits of fields 4 and 12 follow the screen height in twips: at
// 16200 they are 8100 and 4050.
std::optional<FieldRule> ChangeRule(int field) {
  const double height = static_cast<double>(ScreenHeight());
  switch (field) {
    case 0:
    case 1: return FieldRule{1, 990, "取值范围1-990之间", 100};
    case 2: return FieldRule{0, 99, "取值范围0-99之间", 1};
    case 3: return FieldRule{1, 100, "取值范围1-100之间", 10};
    case 4: return FieldRule{100, height / 2, "取值范围＞1000，不超过半屏幕高", 1000};
    case 5: return FieldRule{0, kWidestMarquee, "取值范围＞100,宽度太小文本将会隐藏", 100};
    case 6: return FieldRule{1, 10, "取值范围1-10之间", 2};
    case 11: return FieldRule{0, 50, "取值范围1-50之间", 1};
    case 12: return FieldRule{100, height / 4, "取值范围＞100，不超过1/4屏幕高", 100};
    default: return std::nullopt;
  }
}

std::optional<FieldRule> LeaveRule(int field) {
  // The halves compared in single precision, as the rule was written.
  const double height = static_cast<double>(ScreenHeight());
  switch (field) {
    case 0:
    case 1: return FieldRule{10, 990, "取值范围10-990之间", 100};
    case 2: return FieldRule{0, 99, "取值范围0-99之间", 10};
    case 3: return FieldRule{1, 100, "取值范围1-100S之间", 10};
    case 4: return FieldRule{1000, static_cast<float>(height / 2), "取值范围＞1000，不超过半屏幕高", 1000};
    case 5: return FieldRule{100, kWidestMarquee, "取值范围＞100,宽度太小文本将会隐藏", 100};
    case 6: return FieldRule{1, 10, "取值范围1-10之间", 2};
    case 11: return FieldRule{0, 50, "取值范围1-50之间", 1};
    case 12: return FieldRule{100, static_cast<float>(height / 4), "取值范围＞100，不超过1/4屏幕高", 100};
    default: return std::nullopt;
  }
}

// Field 12 has a range in both rules but takes any key, so its text is checked only by
// Text4_Change and Text4_LostFocus.
bool FiltersKeys(int field) { return (field >= 0 && field <= 6) || field == 11; }

std::optional<std::string> CopyIntoPictureFolder(const std::filesystem::path& chosen, std::string* reason) {
  namespace fs = std::filesystem;
  const fs::path folder = PictureFolder();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    // The failed test may have left an error behind; it is cleared so that the check below sees
    // only what create_directories reports.
    error.clear();
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
      if (reason != nullptr) *reason = "不能建立文件夹 " + folder.string();
      return std::nullopt;
    }
  }
  // Each name is either free and gets the copy, or taken and compared with the chosen picture. If
  // a.jpg holds another picture and a(2).jpg holds this one, the second pass returns "a(2).jpg"
  // without copying again. The loop gives up after k = 9999.
  for (int k = 1; k < 10000; ++k) {
    const std::string name = CandidateName(chosen, k);
    const fs::path target = folder / name;
    // A link at the name counts as taken; the copy is written beside it and takes the person's
    // permissions, never the chosen picture's.
    if (!fs::exists(fs::symlink_status(target, error))) {
      sys::CopyFileBeside(chosen, target, error);
      if (error) {
        if (reason != nullptr) *reason = "不能复制图片 " + chosen.string() + "：" + error.message();
        return std::nullopt;
      }
      return name;
    }
    // equivalent catches a picture chosen from the picture folder itself, which needs no copy and
    // no reading of its contents. If it fails, it gives false and the contents decide.
    if (fs::equivalent(chosen, target, error) || SameContents(chosen, target)) return name;
  }
  if (reason != nullptr) *reason = "不能复制图片 " + chosen.string();
  return std::nullopt;
}

// ---- handlers of the dialog's fields ----

void Frm_workarea_set::VScrol4_Change(int index) {
  // The bar runs against the number: value 900 gives the text "100". Text4_Change and
  // Text4_LostFocus turn it back with the same 1000, so the three must change together.
  Text4(index).Text = std::to_string(1000 - VScrol4(index).Value());
}

void Frm_workarea_set::Text4_KeyPress(int index, int& keyAscii) {
  if (!FiltersKeys(index) || keyAscii == 13 || keyAscii == 8) return;
  if (keyAscii >= '0' && keyAscii <= '9') return;
  // A zeroed key code discards the key. Besides letters this drops the minus sign and the decimal
  // point.
  keyAscii = 0;
}

namespace {

// The field reset after the notice, the caret after its last character.
void ResetField(forms::TextBox& field, const FieldRule& rule) {
  TimedMsgBox(rule.message, "", 0, kRangeNoticeMs);
  field.Text = std::to_string(rule.reset);
  field.SelStart = vb::Len(field.Text());
}

bool OutOfRange(const FieldRule& rule, double number) { return number < rule.low || number > rule.high; }

}  // namespace

void Frm_workarea_set::Text4_Change(int index) {
  std::optional<FieldRule> rule = ChangeRule(index);
  forms::TextBox& field = Text4(index);
  // An empty field is let be, so that it can be cleared before a new number is typed;
  // Text4_LostFocus makes no such exception.
  if (!rule || field.Text().empty()) return;
  // Field 11 reads the number its text begins with; the others must be a number as a whole (a
  // pasted text that is none is out of range).
  vb::Variant whole{field.Text()};
  std::optional<double> number;
  if (index == 11) number = TypedNumber(field.Text());
  else if (vb::IsNumeric(whole)) number = vb::CDbl(whole);
  if (!number || OutOfRange(*rule, *number)) {
    ResetField(field, *rule);
  } else if (index <= 1) {
    // Rewrites the text in plain form, so "007" becomes "7".
    field.Text = PlainDecimal(*number);
  }
  if (index <= 1) {
    // Reads the text again, since it may just have been reset or rewritten: a reset to 100 sets
    // the bar to 900. A failure to set the bar is skipped and the text stays.
    ResumeNext([&] { VScrol4(index).Value = static_cast<std::int16_t>(1000 - vb::Val(field.Text())); });
  }
}

void Frm_workarea_set::Text4_LostFocus(int index) {
  std::optional<FieldRule> rule = LeaveRule(index);
  if (!rule) return;
  forms::TextBox& field = Text4(index);
  const double number = TypedNumber(field.Text());
  // LeaveRule gives the upper limits of fields 4 and 12 rounded to float, so the number is rounded
  // the same way. Otherwise a number equal to the limit could fail when float rounds the limit
  // down.
  const double compared = (index == 4 || index == 12) ? static_cast<float>(number) : number;
  if (OutOfRange(*rule, compared)) ResetField(field, *rule);
  else field.Text = PlainDecimal(number);
  if (index <= 1) {
    ResumeNext([&] { VScrol4(index).Value = static_cast<std::int16_t>(1000 - vb::Val(field.Text())); });
  }
}

void Frm_workarea_set::Text4_Click(int index) {
  if (index == 7) ChooseLogoPicture();
  else if (index == 9) ChooseBackgroundColour();
}

void Frm_workarea_set::Command5_Click(int index) {
  if (index == 9) ChooseBackgroundPicture();
}

void Frm_workarea_set::ChooseLogoPicture() {
  // Cleared before the dialog opens, so a cancel leaves the LOGO field empty, whereas
  // ChooseBackgroundPicture keeps its old value on a cancel.
  Text4(7).Text = "";
  Hide();
  const std::string answer = ShowFileDialog(false, "选择图片", "图片文件(*.jpg),*.bmp,*.gif)|*.jpg;*.bmp;*.gif", "",
                                            "", PictureFolder());
  std::optional<std::string> chosen = SinglePicture(answer);
  if (!chosen) {
    TimedMsgBox(kNoPicture, "", 0, kPictureNoticeMs);
  } else if (GetFileNameOfPath(*chosen) != "lnk") {
    std::string reason;
    if (std::optional<std::string> name = CopyIntoPictureFolder(*chosen, &reason)) {
      Text4(7).Text = *name;
      Text4(7).BackColor = forms::vbWindowBackground;
    } else {
      TimedMsgBox("图片没有放入picture文件夹：" + reason, "", 0, kPictureNoticeMs);
    }
  }
  // Reached on success and failure alike, because the window was hidden for the file dialog and
  // has to come back.
  Show(forms::vbModal);
}

void Frm_workarea_set::ChooseBackgroundPicture() {
  Hide();
  const std::string answer = ShowFileDialog(false, "导入文件名称", "图片文件(*.jpg),*.ico,*.bmp,*.gif)|*.jpg;*.ico;*.bmp;*.gif",
                                            "", "", PictureFolder());
  if (answer.empty()) {
    TimedMsgBox(kNoPicture, "", 0, kPictureNoticeMs);
    Show(forms::vbModal);
    return;
  }
  // Text and back colour together hold the background choice, so both are saved before the
  // clearing and both are put back when the copy fails.
  const std::string oldText = Text4(9).Text();
  const long oldBack = Text4(9).BackColor();
  Text4(9).Text = "";
  std::optional<std::string> chosen = SinglePicture(answer);
  if (chosen && GetFileNameOfPath(*chosen) != "lnk") {
    std::string reason;
    if (std::optional<std::string> name = CopyIntoPictureFolder(*chosen, &reason)) {
      Text4(9).Text = *name;
      Text4(9).BackColor = forms::vbWindowBackground;
    } else {
      // As a cancel would: the field keeps what it had.
      TimedMsgBox("图片没有放入picture文件夹：" + reason, "", 0, kPictureNoticeMs);
      Text4(9).Text = oldText;
      Text4(9).BackColor = oldBack;
    }
  }
  Show(forms::vbModal);
}

void Frm_workarea_set::ChooseBackgroundColour() {
  ResumeNext([&] {
    if (std::optional<long> colour = forms::PickColor(0)) {
      // Field 9 holds either a picture name on the window background or a colour with no text, so
      // taking a colour drops the name. When no colour is picked, both stay.
      Text4(9).Text = "";
      Text4(9).BackColor = *colour;
    }
  });
}

}  // namespace qor
