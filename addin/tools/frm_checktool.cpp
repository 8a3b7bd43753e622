#include "addin/tools/frm_checktool.h"

#include <algorithm>
#include <exception>

#include "addin/tools/dialog_idioms.h"
#include "addin/tools/table_headers.h"
#include "common/resume_next.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;
using Kind = xl::FormControl::Kind;

namespace {

constexpr const char* kPromptTitle = "提示";
constexpr const char* kHeaderLinkText = "选择框不能关联表格的标题行，请选择标题行以外的单元格！";

// What tells the two kinds apart: the host's type name and the prefix of the names the tool gives.
struct KindWords {
  const char* typeName;
  const char* prefix;
  const char* prompt;
};
KindWords WordsOf(Kind kind) {
  if (kind == Kind::CheckBox) return {"CheckBox", "复选框", "请输入复选框需要显示的文字："};
  return {"OptionButton", "单选框", "请输入单选框需要显示的文字："};
}

// The box number in a name: the name less every occurrence of the prefix, read as the number it
// begins with and rounded half to even.
long BoxNumber(const std::string& name, const std::string& prefix) {
  return vb::CLng(vb::Variant(vb::Val(vb::Replace(name, prefix, ""))));
}

// The boxes of the kind on the active sheet that lie in the range: the host's Intersect of the
// range and the box's top left cell is not empty.
std::vector<xl::DrawingObject> BoxesIn(const xl::Range& range, const char* typeName) {
  std::vector<xl::DrawingObject> boxes;
  xl::Worksheet* sheet = Host().ActiveWorksheet();
  if (sheet == nullptr || range.IsNothing()) return boxes;
  for (const xl::DrawingObject& object : xl::DrawingObjects(*sheet))
    if (object.TypeName() == typeName && !Host().Intersect(range, object.TopLeftCell()).IsNothing())
      boxes.push_back(object);
  return boxes;
}

// Ticks (1) or unticks (0) every check box lying in the range; a box the host refuses is skipped.
void SetCheckBoxesIn(const xl::Range& range, int value) {
  for (const xl::DrawingObject& box : BoxesIn(range, "CheckBox"))
    ResumeNext([&] { box.AsControl().SetValue(value); });
}

// The cells of a range in the host's order: area by area, row by row, left to right.
std::vector<xl::Range> CellsOf(const xl::Range& range) {
  std::vector<xl::Range> cells;
  for (const xl::Area& a : range.AreaList())
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) cells.push_back(range.Parent().Cells(r, c));
  return cells;
}

}  // namespace

Frm_CheckTool::Frm_CheckTool() : Form("Frm_CheckTool") {
  tools::SetUpToolWindow(*this, "单/复选框工具");
  Option1[0].Caption = "添加";
  Option1[1].Caption = "删除";
  Option2[0].Caption = "单选框";
  Option2[1].Caption = "复选框";
  Check1[0].Caption = "打印对象";
  Check1[0].Value = forms::vbChecked;
  Check1[1].Caption = "关联单元格";
  Check1[1].Value = forms::vbChecked;
  Check1[2].Caption = "已选择";
  Text1.Text = "提示：按照所选单元格区域大小添加/删除选择框";
  Text1.Enabled = false;
  Text1.MultiLine = true;
  Text1.Font.Name = "宋体";
  Text1.Font.Size = 10.5;
  Text1.BorderStyle = 0;
  Text1.BackColor = forms::vbButtonFace;
  Text1.Alignment = 2;  // centred
  Command1.Caption = "确定";
  Command3.Caption = "关闭";
  // The two framed groups side by side, the check boxes below them, the hint (one line of 10.5 pt
  // text, as wide as it, with room for its margins), the buttons.
  constexpr long kHintMargins = 8 * 15;
  forms::Layout(*this)
      .Row({forms::Group(Frame1, [&](forms::Layout& mode) { mode.Row({Option1[0]}).Row({Option1[1]}); }),
            forms::Group(Frame2, [&](forms::Layout& kind) { kind.Row({Option2[0]}).Row({Option2[1]}); })})
      .Row({Check1[0], Check1[1], Check1[2]})
      .Row({forms::Cell(Text1).Width(forms::CaptionWidthTwips(Text1.Font, Text1.Text()) + kHintMargins).Height(375)})
      .Buttons({Command1, Command3})
      .Apply();
  // Chosen once each option button lies in its frame: a choice clears the other buttons of its frame.
  Option1[0].Value = true;
  Option2[1].Value = true;
  On(Command1, &forms::Control::Click, this, &Frm_CheckTool::Command1_Click);
  On(Command3, &forms::Control::Click, this, &Frm_CheckTool::Command3_Click);
  On(Check1, &forms::Control::Click, this, &Frm_CheckTool::Check1_Click);
  On(Option2, &forms::Control::Click, this, &Frm_CheckTool::Option2_Click);
}

void Frm_CheckTool::Form_Load() { SetWindowTopmost(*this); }

bool Frm_CheckTool::Ticked(int index) const { return Check1[index].Value() == forms::vbChecked; }

void Frm_CheckTool::Option2_Click(int index) {
  if (index == 0) {
    // Unticking "已选择" runs its handler as a click would, before the box is disabled.
    Check1[2].Value = forms::vbUnchecked;
    Check1[2].Enabled = false;
  } else {
    Check1[2].Enabled = true;
  }
}

void Frm_CheckTool::Command1_Click() {
  const bool adding = Option1[0].Value();
  const bool checkBoxes = Option2[1].Value();
  if (adding && checkBoxes) AddBoxes(Kind::CheckBox);
  else if (adding) Option_fill();
  else if (checkBoxes) DeleteBoxes(Kind::CheckBox);
  else Option_del();
}

void Frm_CheckTool::Option_fill() { AddBoxes(Kind::OptionButton); }

void Frm_CheckTool::Option_del() { DeleteBoxes(Kind::OptionButton); }

void Frm_CheckTool::Command3_Click() { Unload(); }

void Frm_CheckTool::AddBoxes(Kind kind) {
  const KindWords words = WordsOf(kind);
  Hide();
  xl::Application& host = Host();
  // Cancel answers False, and so does typing that word: either way the caption is empty.
  std::string caption = vb::CStr(host.InputBox(words.prompt, kPromptTitle, "", 2));
  if (caption == "False") caption.clear();
  xl::Range target;
  try {
    if (host.SelectionTypeName() != "Range") {
      forms::MsgBox("请选择单元格！", forms::vbInformation, kPromptTitle);
      tools::ShowAgain(*this);
      return;
    }
    xl::Worksheet& sheet = *host.ActiveWorksheet();
    // The host's refusal of a box on a protected sheet names no cause: the person hears it.
    if (sheet.ProtectDrawingObjects()) {
      forms::MsgBox("工作表已保护,本命令不能执行！", forms::vbInformation, kPromptTitle);
      tools::ShowAgain(*this);
      return;
    }
    long n = 0;
    for (const xl::DrawingObject& object : xl::DrawingObjects(sheet))
      if (object.TypeName() == words.typeName) n = std::max(n, BoxNumber(object.shape->name, words.prefix));
    if (tools::WholeRowsOrColumns(host.Selection())) {
      forms::MsgBox(tools::kWholeRowsOrColumnsText, forms::vbInformation, kPromptTitle);
      tools::ShowAgain(*this);
      return;
    }
    // Check boxes: "打印对象" gives the print flag, "关联单元格" the link and the hidden cell text.
    // Option buttons are always linked and printed.
    const bool linked = kind == Kind::OptionButton || Ticked(1);
    const bool printed = kind == Kind::OptionButton || Ticked(0);
    // A box linked to a table's header cell would put its value in place of the column's name:
    // the table keeps its names and no box is added.
    if (linked && tools::TouchesTableHeader(host.Selection())) {
      forms::MsgBox(kHeaderLinkText, forms::vbInformation, kPromptTitle);
      tools::ShowAgain(*this);
      return;
    }
    target = host.Selection();
    host.SetScreenUpdating(false);
    const xl::FormControls boxes = kind == Kind::CheckBox ? xl::CheckBoxes(sheet) : xl::OptionButtons(sheet);
    for (const xl::Range& cell : CellsOf(target)) {
      const xl::FormControlObject box = boxes.Add(cell.Left(), cell.Top(), cell.Width() - 8, cell.Height());
      box.Select();
      box.SetCharactersText(caption);
      if (linked) box.SetLinkedCell(cell.Address());
      box.SetPrintObject(printed);
      n = vb::CLng(vb::Variant(static_cast<double>(n) + 1));
      box.SetName(words.prefix + std::to_string(n));
      if (linked) cell.Font().SetColor(cell.Interior().Color());
    }
    if (kind == Kind::CheckBox && Ticked(2)) {
      host.SetCalculation(xl::xlCalculationManual);
      SetCheckBoxesIn(target, xl::xlOn);
      host.SetCalculation(xl::xlCalculationAutomatic);
    }
    host.SetScreenUpdating(true);
    target.Select();
  } catch (const std::exception& e) {
    // The host refused a box (a protected sheet, a cell too narrow for one): what it said, and the
    // sheet and the dialog as a person needs them to go on.
    host.SetScreenUpdating(true);
    ResumeNext([&] {
      if (!target.IsNothing()) target.Select();
    });
    forms::MsgBox(e.what(), forms::vbExclamation, kAppTitle);
  }
  tools::ShowAgain(*this);
}

void Frm_CheckTool::DeleteBoxes(Kind kind) {
  xl::Application& host = Host();
  const xl::Range target = host.Selection();
  if (target.IsNothing()) {
    forms::MsgBox("请选择单元格！", forms::vbInformation, kPromptTitle);
    return;
  }
  ResumeNext([&] { host.SetScreenUpdating(false); });
  for (const xl::DrawingObject& object : BoxesIn(target, WordsOf(kind).typeName)) {
    ResumeNext([&] {
      const xl::FormControlObject box = object.AsControl();
      const std::string linkedCell = box.LinkedCell();
      const bool wrote = box.LinkedCellHoldsItsValue();
      box.Delete();
      // Only the value the box wrote goes with it: a cell under an unlinked box, or one holding
      // what a person put there, keeps its value.
      if (wrote) host.Range(linkedCell).SetValue(vb::Variant(std::string()));
    });
  }
  ResumeNext([&] { host.SetScreenUpdating(true); });
}

void Frm_CheckTool::Check1_Click(int index) {
  if (index != 2) return;
  xl::Application& host = Host();
  const bool ticked = Ticked(2);
  const bool adding = Option1[0].Value();
  xl::Range target;
  ResumeNext([&] { target = host.Selection(); });
  ResumeNext([&] { host.SetScreenUpdating(false); });
  ResumeNext([&] { host.SetCalculation(xl::xlCalculationManual); });
  if (adding) {
    ResumeNext([&] { SetCheckBoxesIn(target, ticked ? xl::xlOn : 0); });
  } else {
    ResumeNext([&] {
      xl::Worksheet* sheet = host.ActiveWorksheet();
      if (sheet != nullptr) xl::CheckBoxes(*sheet).SetValue(ticked ? xl::xlOn : xl::xlOff);
    });
  }
  ResumeNext([&] { host.SetScreenUpdating(true); });
  ResumeNext([&] { host.SetCalculation(xl::xlCalculationAutomatic); });
}

}  // namespace qor
