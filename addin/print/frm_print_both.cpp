/*
 * Runs the dialog that prints or previews chosen pages of the active sheet. The constructor lays
 * out the controls and connects the handlers, Form_Load restores the stored choices, and the click
 * handlers write changes back to the settings file at once. Printing and preview share one path:
 * when the overlay box is ticked an OverlayCopy is prepared first, then the pages are counted, and
 * after that the jobs or the preview start. The member choice_ holds the page choice that decides
 * which pages are sent.
 */
#include "addin/print/frm_print_both.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/print/chosen_pages.h"
#include "addin/print/overlay_copy.h"
#include "addin/print/print_host.h"
#include "addin/print/printer_check.h"
#include "common/settings_file.h"
#include "common/typed_number.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/do_events.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/system/clock.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/sheet_print_jobs.h"

namespace qor {
namespace {

using print_tools::Host;
using print_tools::kAppTitle;

constexpr const char* kSection = "printboth";
// Red is in the lowest byte: 146 + 208 * 256 + 80 * 65536 = 5296274. It is kept as text because it
// serves as the default of a settings key.
constexpr const char* kDefaultMarking = "5296274";  // RGB(146, 208, 80)
constexpr const char* kNothingLeft = "当前工作表进行套打后，没有内容，不需要打印";

std::string ReadKey(const char* key, const char* defaultValue) {
  return vb::CStr(AccessIniFile("readpart", SettingsFile(), kSection, key, defaultValue));
}
void WriteKey(const char* key, const std::string& value) {
  AccessIniFile("write", SettingsFile(), kSection, key, value);
}

bool Checked(const forms::CheckBox& box) { return box.Value() == forms::vbChecked; }

}  // namespace

Frm_print_both::Frm_print_both() : Form("Frm_print_both") {
  Caption = "打印指定页";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpOwner;
  SetClientSize(5355, 5100);
  forms::Font font = Font;
  font.Size = 10.5;
  SetFormFont(font);  // the texts in 宋体 10.5
  Label3.Caption = "打印范围";
  Label3.Move(240, 180, 1200, 255);
  const char* choices[] = {"奇数页面", "偶数页面", "全部页面", "当前页面", "页码范围"};
  for (int i = 0; i < 5; ++i) {
    Check2[i].Caption = choices[i];
    // Two columns, filled row by row: index 3 lands at 360 + 2280 = 2640 across and 480 + 360 =
    // 840 down. Index 4 starts the third row, beside the range box.
    Check2[i].Move(360 + (i % 2) * 2280, 480 + (i / 2) * 360);
    SizeToCaption(Check2[i]);  // "页码范围" leaves room for the range box after it
  }
  Text1.Move(1800, 1260, 2900, 300);
  Text1.ToolTipText = "请键入页码和/或页码范围(用逗号分隔，如1,3,5-12)";
  Label1[3].Caption = "打印份数";
  Label1[3].Move(360, 1800, 1000, 255);
  Text2.Text = "1";
  Text2.Move(1440, 1770, 700, 300);
  // The bar runs against the copies, which are 999 minus its value: 998 stands for 1 copy and 0
  // for 999. The up arrow lowers the value and so raises the copies.
  VScroll1.Min = 0;
  VScroll1.Max = 998;
  VScroll1.Value = 998;
  VScroll1.Move(2160, 1740, 255, 360);
  Check1.Caption = "逆序打印";
  Check1.Move(2760, 1800, 1500, 300);
  Label4.Caption = "套打";
  Label4.Move(240, 2340, 1200, 255);
  Check3[0].Caption = "不打印标志背景色区域";
  Check3[0].Move(360, 2640, 2600, 300);
  Check3[1].Caption = "不打印单元格边框线";
  Check3[1].Move(360, 3000, 2600, 300);
  Text3.Locked = true;
  Text3.Move(3120, 2670, 500, 255);
  Command2.Caption = "单元格背景色";
  // Wider than designed (1335), so that its six characters stand on one line in 宋体 10.5.
  Command2.Move(3720, 2610, 1455, 375);
  // The index is what Command1_Click tests: 0 prints, 1 closes, 2 previews. The left edges follow
  // the index and not the screen order, so the preview button stands between the other two.
  const char* buttons[] = {"打印", "退出", "预览"};
  const long lefts[] = {1000, 3700, 2350};
  for (int i = 0; i < 3; ++i) {
    Command1[i].Caption = buttons[i];
    Command1[i].Move(lefts[i], 3960, 1215, 375);
  }
  Label2.Visible = false;
  // The text boxes have no border of their own: each sits in its grey frame.
  for (forms::TextBox* box : {&Text1, &Text2, &Text3}) {
    box->Font.Name = "宋体";
    box->Font.Size = 10.5;
    box->BorderStyle = 0;
  }
  for (forms::Shape* s : {&Shape1, &Shape2, &Shape3}) s->BorderColor = 0x808080;
  // Connected after the controls have their starting values, so setting the copies text and the
  // scroll bar above does not run these handlers.
  On(Check2, &forms::Control::Click, this, &Frm_print_both::Check2_Click);
  On(Check3, &forms::Control::Click, this, &Frm_print_both::Check3_Click);
  On(Text3, &forms::Control::Click, this, &Frm_print_both::Text3_Click);
  On(Command2, &forms::Control::Click, this, &Frm_print_both::Command2_Click);
  On(Text1, &forms::Control::KeyPress, this, &Frm_print_both::Text1_KeyPress);
  On(Text1, &forms::Control::Change, this, &Frm_print_both::Text1_Change);
  On(Text1, &forms::Control::LostFocus, this, &Frm_print_both::Text1_LostFocus);
  On(Text2, &forms::Control::KeyPress, this, &Frm_print_both::Text2_KeyPress);
  On(Text2, &forms::Control::Change, this, &Frm_print_both::Text2_Change);
  On(VScroll1, &forms::Control::Change, this, &Frm_print_both::VScroll1_Change);
  On(Command1, &forms::Control::Click, this, &Frm_print_both::Command1_Click);
}

void Frm_print_both::Form_Load() {
  // The flags and the colour are read into locals before their controls are set. A box changed by
  // code can raise its click too, and OverlayClicked would then store a half-restored state over
  // the values still to be read.
  const std::string flags = vb::Trim(ReadKey("checkvalue", "00"));
  // Stored numbers beyond their range read as the defaults (a colour runs to white, 16777215).
  long colour = TypedWholeNumber(ReadKey("BackColor", kDefaultMarking), -1, 16777216);
  if (colour < 0 || colour > 16777215) colour = static_cast<long>(vb::Val(kDefaultMarking));
  // The bounds passed lie one step outside the valid 0 to 4, so the test below can tell a bad
  // number from a good one; 2, all pages, is the fallback.
  const long stored = TypedWholeNumber(ReadKey("printArea", "2"), -1, 5);
  const int choice = stored >= 0 && stored <= 4 ? static_cast<int>(stored) : 2;
  // Called directly so that choice_, the ticks and the state of the range box are set together,
  // just as after a click.
  Check2_Click(choice);
  Text3.BackColor = colour;
  // A position missing from a shorter stored text counts as "0".
  Check3[1].Value = flags.size() > 1 && flags[1] == '1' ? forms::vbChecked : forms::vbUnchecked;
  Check3[0].Value = !flags.empty() && flags[0] == '1' ? forms::vbChecked : forms::vbUnchecked;
  // Brings the enabled state of the dependent controls in line with the restored boxes.
  OverlayClicked();
  PlaceFocusFrame(Shape1, Text1);
  PlaceFocusFrame(Shape2, Text2);
  PlaceFocusFrame(Shape3, Text3);
}

// Makes five check boxes behave as one exclusive choice.
void Frm_print_both::Check2_Click(int index) {
  // The boxes are disabled while this handler changes them: their own clicks are ignored.
  if (!Check2[index].Enabled()) return;
  choice_ = index;
  Label2.Caption = std::to_string(index);
  Text1.Enabled = false;
  for (int i = 0; i < 5; ++i) Check2[i].Enabled = false;
  // Clearing all five and then ticking the clicked one means that a second click on the current
  // choice leaves it ticked.
  for (int i = 0; i < 5; ++i) Check2[i].Value = forms::vbUnchecked;
  Check2[index].Value = forms::vbChecked;
  for (int i = 0; i < 5; ++i) Check2[i].Enabled = true;
  // The range box takes input under choice 4 alone, the typed ranges.
  Text1.Enabled = index == 4;
  WriteKey("printArea", std::to_string(index));
}

void Frm_print_both::Check3_Click(int) { OverlayClicked(); }

// The first character stored is the colour box, the second the border box: "10" means the colour
// areas are left out and the borders printed. The border option depends on the first box; when
// disabled it keeps its tick, which is still stored.
void Frm_print_both::OverlayClicked() {
  WriteKey("checkvalue", std::string(Checked(Check3[0]) ? "1" : "0") + (Checked(Check3[1]) ? "1" : "0"));
  WriteKey("BackColor", std::to_string(Text3.BackColor()));
  const bool on = Checked(Check3[0]);
  Check3[1].Enabled = on;
  Label4.Enabled = on;
  Text3.Enabled = on;
  Command2.Enabled = on;
}

void Frm_print_both::Text3_Click() {
  // Without a chosen colour the box keeps its present one, which is then stored again.
  if (std::optional<long> chosen = forms::PickColor(0)) Text3.BackColor = *chosen;
  OverlayClicked();
}

void Frm_print_both::Command2_Click() {
  try {
    // A modal dialog would keep the user from selecting cells in the host, so it is hidden during
    // the pick.
    Hide();
    xl::Application& app = Host();
    const xl::Range picked = app.InputBoxRange("选择单元格", "在Excel中选取", app.Selection().Address());
    // The first cell of the picked range gives the colour; a cancelled pick leaves the old one.
    if (!picked.IsNothing()) Text3.BackColor = picked.Cells(1, 1).Interior().Color();
  } catch (...) {
  }
  // Separate from the pick, so the dialog comes back even when the pick failed. The colour is
  // stored before Show, which returns only once the dialog is closed again.
  try {
    OverlayClicked();
    Show(forms::vbModal);
  } catch (...) {
  }
}

// Backspace (8) and Enter (13) pass besides the listed characters; setting the code to 0 discards
// the key. The limit of 128 comes before the cast to char, which could otherwise fold a larger
// code onto an allowed one: 304 would become 48, the digit 0.
void Frm_print_both::Text1_KeyPress(int& keyAscii) {
  const bool allowed = keyAscii == 8 || keyAscii == 13 ||
                       (keyAscii > 0 && keyAscii < 128 &&
                        std::string("0123456789,-").find(static_cast<char>(keyAscii)) != std::string::npos);
  if (!allowed) keyAscii = 0;
}

// Takes away the red that PrintChosenPages puts on an empty range box; the copies box supplies the
// normal colour.
void Frm_print_both::Text1_Change() { Text1.BackColor = Text2.BackColor(); }

void Frm_print_both::Text1_LostFocus() {
  const std::string tidy = TidyPageRanges(Text1.Text());
  // Assigned only when the text differs, so a tidy text raises no needless Change.
  if (tidy != Text1.Text()) Text1.Text = tidy;
}

void Frm_print_both::Text2_KeyPress(int& keyAscii) {
  if (keyAscii != 8 && keyAscii != 13 && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
}

void Frm_print_both::Text2_Change() {
  // Any length of digits is a number out of range, never an overflow that stops the host.
  const double copies = TypedNumber(Text2.Text());
  std::string text;
  if (copies < 1 || copies > 999) {
    forms::MessageBoxTimeout("取值范围1-999", "", 0, 1000);
    text = "1";
  } else {
    text = std::to_string(static_cast<long>(copies));
  }
  // The comparisons here and in VScroll1_Change end the exchange between the two controls. Typing
  // 5 sets the bar to 994, whose handler works out "5" again, finds it already there and stops.
  if (Text2.Text() != text) Text2.Text = text;
  // Puts the caret behind the last digit, so the next digit typed is appended.
  Text2.SelStart = static_cast<long>(text.size());
  const long value = 999 - static_cast<long>(vb::Val(text));
  if (VScroll1.Value() != value) VScroll1.Value = value;
}

void Frm_print_both::VScroll1_Change() {
  const std::string text = std::to_string(999 - VScroll1.Value());
  if (Text2.Text() != text) Text2.Text = text;
}

void Frm_print_both::Command1_Click(int index) {
  if (index == 1) {
    Unload();
  } else if (index == 0) {
    PrintChosenPages();
  } else {
    Print_Preview();
  }
}

void Frm_print_both::PrintChosenPages() {
  xl::Application& app = Host();
  // Both start at 0, so a failure while reading them ends in the message below and not in a print
  // job.
  long count = 0, copies = 0;
  try {
    count = ActiveSheetPageCount();
    copies = TypedWholeNumber(Text2.Text(), 0, 999);
  } catch (...) {
  }
  if (count == 0 || copies == 0) {
    forms::MsgBox("填写页码范围或份数必须大于或等于1的数字)", forms::vbOKOnly, kAppTitle);
    return;
  }
  OverlayCopy overlay(app);
  const bool overlayOn = Checked(Check3[0]);
  // Has to come before the next count, because the page count is taken from the sheet active at
  // that moment. When Prepare returns false the command ends without printing.
  if (overlayOn && !overlay.Prepare(Text3.BackColor(), Checked(Check3[1]), true)) return;
  try {
    // Counted anew, since leaving out the marked areas can empty a sheet that had pages before.
    if (ActiveSheetPageCount() == 0) {
      overlay.Finish();
      forms::MessageBoxTimeout(kNothingLeft, kAppTitle, forms::vbInformation, 2500);
      return;
    }
    const bool reverse = Checked(Check1);
    // Pages are counted and printed on a worksheet only; with another sheet active nothing prints.
    if (app.ActiveWorksheet() == nullptr) {
      overlay.Finish();
      return;
    }
    xl::Worksheet& sheet = *app.ActiveWorksheet();
    if (choice_ == 3) {
      if (!reverse && !CheckPrinterReady()) return;
      PrintCurrentPage(app, sheet, copies);
      return;
    }
    std::vector<PageSpan> spans;
    if (choice_ == 4) {
      if (!reverse && Text1.Text().empty()) {
        Text1.BackColor = 0x0000FF;  // RGB(255, 0, 0)
        return;
      }
      // Jobs go part by part: "1-2,4" in two copies prints 1, 2, 1, 2, 4, 4.
      spans = PageSpans(Text1.Text());
      // The spans are checked before the first job, so one bad part stops the whole print. With 5
      // pages, "2,4-9" prints nothing, not even page 2.
      for (const PageSpan& span : spans) {
        if (span.low > count || span.high > count) {
          overlay.Finish();
          forms::MessageBoxTimeout("打印范围无效", kAppTitle, 0, 2000);
          return;
        }
      }
      // Each typed part is printed whole once per copy before the next part.
      for (const PageSpan& span : spans)
        for (long c = 0; c < copies; ++c)
          for (long page : PagesOfChoice(4, count, reverse, {span})) xl::PrintOut(sheet, page, page);
      return;
    }
    // Here the whole page list is repeated per copy: the odd pages of 3 in two copies print as 1,
    // 3, 1, 3. A page is a job of its own, which lets the reversed order hold.
    const std::vector<long> pages = PagesOfChoice(choice_, count, reverse, spans);
    for (long c = 0; c < copies; ++c)
      for (long page : pages) xl::PrintOut(sheet, page, page);
  } catch (...) {
  }
}

void Frm_print_both::PrintCurrentPage(xl::Application& app, xl::Worksheet& shown, long copies) {
  // The page lookup below reads the sheet's page breaks, so they are switched on first.
  shown.SetDisplayPageBreaks(true);
  // The host lays out its page breaks while it processes its messages, and anything may happen
  // meanwhile: the sheet is found again afterwards, and when it is gone (its workbook closed) or no
  // longer the active sheet, nothing is printed.
  const std::weak_ptr<xl::Worksheet> held = shown.Self();
  sys::Sleep(50);
  forms::DoEvents();
  // The shared pointer keeps the sheet alive until the end of the method. The reference shown must
  // not be used after the events above, as its sheet may be gone.
  const std::shared_ptr<xl::Worksheet> sheet = held.lock();
  if (sheet == nullptr || sheet->Parent() == nullptr) return;
  if (app.ActiveWorksheet() == sheet.get()) {
    const xl::Range selection = app.Selection();
    // A larger selection counts by its first cell.
    const xl::Range cell = selection.Count() > 1 ? selection.Cells(1, 1) : selection;
    const long page = GetCellPageNumber(sheet.get(), &cell);
    // A lookup that failed gives -1, and then no job is sent.
    if (page > 0) {
      forms::MessageBoxTimeout("打印的页码为：第" + std::to_string(page) + "页", kAppTitle, 0, 2000);
      for (long c = 0; c < copies; ++c) xl::PrintOutSelectedSheets(app, page, page);
    }
  }
  // Reached also when another sheet has become active or no page was found, so the breaks shown
  // above do not stay on.
  sheet->SetDisplayPageBreaks(false);
}

void Frm_print_both::Print_Preview() {
  xl::Application& app = Host();
  OverlayCopy overlay(app);
  if (Checked(Check3[0]) && !overlay.Prepare(Text3.BackColor(), Checked(Check3[1]), false)) return;
  try {
    if (ActiveSheetPageCount() == 0) {
      overlay.Finish();
      forms::MessageBoxTimeout(kNothingLeft, kAppTitle, forms::vbInformation, 2500);
      return;
    }
    // Closed after the page check, so the dialog stays open when there is nothing to preview. The
    // object itself still exists here, as ShowPrintChosenPages holds it until Show returns.
    Unload();
    // The preview is drawn on the screen, so updating has to be on whatever state the steps before
    // left it in.
    app.SetScreenUpdating(true);
    xl::PrintPreview(app);
  } catch (...) {
  }
}

}  // namespace qor
