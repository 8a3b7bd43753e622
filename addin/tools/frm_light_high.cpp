#include "addin/tools/frm_light_high.h"

#include <exception>

#include "addin/frame/picked_sheet.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/keyword_marking.h"
#include "common/timed_msgbox.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/vb/regexp.h"
#include "platform/vb/utf8.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

// The extra characters of the fourth pattern item: private-use characters of a symbol font.
constexpr char32_t kExtraLetters[] = {0xE0EB, 0xE0F0, 0xE0E4, 0xE0E5, 0xE0E6, 0xE0F2, 0xE0DE, 0xE068, 0xE0EA,
                                      0xE0E1, 0xE0FB, 0xE0E8, 0xE0E7, 0xE0E2, 0xE13C, 0xE0E0, 0xE0DF};

constexpr const char* kColourCaptions[] = {"红色", "蓝色", "绿色", "粉色", "黑色"};
// The colours follow their captions: red, blue, green, pink, black.
constexpr long kColours[] = {255, 16711680, 65280, 16711935, 0};

constexpr int kSizes[] = {9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28};

// What a failed marking says. A pattern that backtracks without end over a cell stopped at the
// matcher's bound: the keyword cannot be used, and the cells marked before it keep their marks.
std::string FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const vb::RuntimeError& e) {
    if (e.Number() == vb::kRegExpLimitReached) return "关键字匹配用时过长，无法使用该关键字；已标记的单元格保持不变";
  } catch (...) {
  }
  return "请选择单元格区域后再选择";
}

std::string ExtraLettersPattern() {
  std::string pattern = "[a-zA-Z";
  for (char32_t cp : kExtraLetters) pattern += vb::Utf8Of(cp);
  return pattern + "]+";
}

}  // namespace

Frm_light_high::Frm_light_high() : Form("Frm_light_high") {
  tools::SetUpToolWindow(*this, "高亮显示关键字");
  for (int i = 0; i < 5; ++i) Check2[i].Caption = kColourCaptions[i];
  Check1[0].Caption = "加粗";
  Check1[1].Caption = "倾斜";
  Check1[2].Caption = "下划";
  Command1.Caption = "标记";
  Label6.ForeColor = 0x0000FF;
  const char* labels[] = {"关键字", "字体颜色", "字体样式", "字体大小"};
  for (int i = 0; i < 4; ++i) Label1[i].Caption = labels[i];
  // The result line across the dialog above the button.
  forms::Layout(*this)
      .Field(Label1[0], forms::Cell(Combo1).Width(2400))
      .Field(Label1[1], {Check2[0], Check2[1], Check2[2], Check2[3], Check2[4]})
      .Field(Label1[2], {Check1[0], Check1[1], Check1[2]})
      .Field(Label1[3], forms::Cell(Combo2).Width(900))
      .Row({forms::Cell(Label6).Stretch()})
      .Buttons({Command1})
      .Apply();
  On(Check2, &forms::Control::Click, this, &Frm_light_high::Check2_Click);
  On(Combo2, &forms::Control::KeyPress, this, &Frm_light_high::Combo2_KeyPress);
  On(Command1, &forms::Control::Click, this, &Frm_light_high::Command1_Click);
}

void Frm_light_high::Form_Load() {
  Combo1.Clear();
  Combo1.AddItem("[0-9]+");
  Combo1.AddItem("[a-zA-Z]+");
  Combo1.AddItem("[" + vb::Utf8Of(0x4E00) + "-" + vb::Utf8Of(0xFA29) + "]+");
  Combo1.AddItem(ExtraLettersPattern());
  Combo2.Clear();
  for (int size : kSizes) Combo2.AddItem(std::to_string(size));
  Combo2.ListIndex = 1;
  colourIndex_ = 0;
  Check2[0].Value = forms::vbChecked;
  for (int i = 0; i < 3; ++i) Check1[i].Value = forms::vbChecked;
}

void Frm_light_high::Check2_Click(int index) {
  if (tools::ExclusiveCheckClick(Check2, index)) colourIndex_ = index;
}

void Frm_light_high::Combo2_KeyPress(int& keyAscii) {
  const bool passes = keyAscii == 13 || keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9');
  if (!passes) keyAscii = 0;
}

void Frm_light_high::Command1_Click() {
  xl::Application* host = nullptr;
  try {
    host = &Host();
  } catch (...) {
    return;
  }
  Hide();
  if (Combo1.Text().empty()) {
    forms::MsgBox("请先输入查找的关键字", forms::vbOKOnly, kAppTitle);
    tools::ShowAgain(*this);
    return;
  }
  std::string result;
  try {
    const long count = Mark();
    if (count == kRefused) {
      tools::ShowAgain(*this);
      return;
    }
    if (count < 0) {
      // Nothing of the picked range lies in the used range.
      forms::MsgBox("当前选定单元格中没有内容", forms::vbOKOnly, kAppTitle);
      tools::ShowAgain(*this);
      return;
    }
    result = count > 0 ? "共找到" + std::to_string(count) + "条记录" : "未找到包含关键字的单元格";
    Label6.Caption = result;
  } catch (...) {
    host->SetScreenUpdating(true);
    forms::MsgBox(FailureText(std::current_exception()), forms::vbOKOnly, kAppTitle);
    tools::ShowAgain(*this);
    return;
  }
  host->SetScreenUpdating(true);
  Unload();
  // The result line goes with the dialog; the person reads it in a box that closes by itself.
  TimedMsgBox(result, kAppTitle, 0, 2000);
}

long Frm_light_high::Mark() {
  xl::Application& host = Host();
  const xl::Range selection = host.Selection();
  if (selection.IsNothing()) throw std::runtime_error("the selection is no range");
  const xl::Range picked = tools::AskRange(*this, "选择需标记单元格", "显示关键字", selection.Address());
  if (picked.IsNothing()) throw std::runtime_error("cancelled");
  // The picked range is marked on its own sheet, whichever sheet is active.
  xl::Worksheet& sheet = picked.Parent();
  if (TellProtectedSheet(sheet)) return kRefused;
  const xl::Range target = host.Intersect(picked, sheet.UsedRange());
  if (target.IsNothing()) return -1;

  tools::KeywordMarks marks;
  marks.pattern = Combo1.Text();
  marks.size = vb::CDbl(vb::Variant(Combo2.Text()));
  const bool bold = Check1[0].Value() == forms::vbChecked;
  const bool italic = Check1[1].Value() == forms::vbChecked;
  // Neither bold nor italic is the regular style.
  marks.fontStyle = bold && italic ? "加粗 倾斜" : bold ? "加粗" : italic ? "倾斜" : "常规";
  marks.underline = Check1[2].Value() == forms::vbChecked ? xl::xlUnderlineStyleSingle : xl::xlUnderlineStyleNone;
  marks.colour = kColours[colourIndex_];
  host.SetScreenUpdating(false);
  return tools::MarkKeywords(target, marks);
}

}  // namespace qor
