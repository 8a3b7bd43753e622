/*
 * Colours the rows or cells of box A by whether their values also occur in box B. Loading turns a
 * stored string of digits into the state of the boxes and lists, and OptionFlags builds the same
 * string back. Run resolves both boxes, clears the old colours, reads each range into a value
 * table and marks the positions the comparison gives. Those positions count from the first cell of
 * A's table, so Run adds them to the top left corner of A after its cut to the used range.
 */
#include "addin/tools/frm_cell_same.h"

#include <algorithm>

#include "addin/tools/cell_compare.h"
#include "addin/tools/dialog_idioms.h"
#include "common/timed_msgbox.h"
#include "platform/system/machine.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;

Frm_cell_same::Frm_cell_same() : CellMarkDialog("Frm_cell_same", "cellscheck") {
  tools::SetUpToolWindow(*this, "选择相同/不同单元格");
  Label1[0].Caption = "查找区域(区域A)";
  Label1[1].Caption = "参考区域(区域B)";
  Check1.Caption = "数据区包含标题";
  Label2.Caption = "方式";
  Combo1.Style = forms::vbComboDropdownList;
  Label3.Caption = "查找";
  Combo2.Style = forms::vbComboDropdownList;
  Check4[0].Caption = "区分大小写";
  // Although hidden, this box keeps the second place in the stored flags, so the digits after it
  // do not shift.
  Check4[0].Visible = false;
  Check4[1].Caption = "区分大小写";
  Command2[1].Caption = "清除颜色";
  // The illustration (311 × 241 pixels within its border) below the options.
  forms::Layout layout(*this);
  RangeRow(layout, 0);
  RangeRow(layout, 1);
  layout.Row({Check1, Check4[1]}).Row({Label2, Combo1, Label3, Combo2});
  MarkingRows(layout);
  layout.Row({forms::Cell(Picture1).Width(315 * 15).Height(245 * 15)})
      .Buttons({Command2[0], Command2[2]})
      .Apply();
  PlaceFrames();
  On(Combo1, &forms::Control::Click, this, &Frm_cell_same::Combo_Click);
  On(Combo2, &forms::Control::Click, this, &Frm_cell_same::Combo_Click);
  On(Check1, &forms::Control::Click, this, &Frm_cell_same::ShowIllustration);
}

void Frm_cell_same::Form_Load() {
  Combo1.Clear();
  Combo1.AddItem("按行");
  Combo1.AddItem("按单元格");
  Combo2.Clear();
  Combo2.AddItem("相同值");
  Combo2.AddItem("不同值");
  try {
    // The digits stand for the five boxes in the order of the array, then Combo1 and Combo2. The
    // fallback "0001100" ticks both Check5 boxes and picks 按行 and 相同值.
    const std::string flags = ReadSetting("checkvalue", "0001100");
    forms::CheckBox* boxes[] = {&Check1, &Check4[0], &Check4[1], &Check5[0], &Check5[1]};
    for (int i = 0; i < 7; ++i) {
      const int digit = i < static_cast<int>(flags.size()) ? flags[i] - '0' : -1;
      // A missing or foreign digit ends the load: controls already set keep their values, and the
      // swatches and box A are not loaded.
      if (digit < 0 || digit > 1) return;
      if (i < 5) boxes[i]->Value = digit;
      else (i == 5 ? Combo1 : Combo2).ListIndex = digit;
    }
    LoadSwatchesAndBoxA();
  } catch (...) {
  }
}

std::string Frm_cell_same::OptionFlags() const {
  std::string flags;
  const forms::CheckBox* boxes[] = {&Check1, &Check4[0], &Check4[1], &Check5[0], &Check5[1]};
  for (const forms::CheckBox* box : boxes)
    flags += box->Value() == forms::vbChecked ? "1" : "0";
  // A list without a choice has index -1, which would add two characters to the string, so it is
  // stored as 0.
  return flags + std::to_string(std::max(Combo1.ListIndex(), 0)) + std::to_string(std::max(Combo2.ListIndex(), 0));
}

void Frm_cell_same::Combo_Click() {
  const bool byRow = Combo1.ListIndex() == 0;
  Check1.Enabled = byRow;
  // WithTitle reads only this box, so it is unticked here to keep a title row from being skipped
  // in cell mode.
  if (Combo1.ListIndex() == 1) Check1.Value = forms::vbUnchecked;
  ShowIllustration();
}

void Frm_cell_same::ShowIllustration() {
  // Form_Load sets one list before the other, so a call in between finds no complete choice to
  // illustrate.
  if (Combo1.ListIndex() < 0 || Combo2.ListIndex() < 0) return;
  int bitmap;
  if (Combo1.ListIndex() == 1) bitmap = Combo2.ListIndex() == 0 ? 4015 : 4016;
  else if (Check1.Value() == forms::vbChecked) bitmap = Combo2.ListIndex() == 0 ? 4011 : 4012;
  else bitmap = Combo2.ListIndex() == 0 ? 4013 : 4014;
  Picture1.Picture = (sys::ProgramFolder() / "picture" / (std::to_string(bitmap) + ".bmp")).string();
}

bool Frm_cell_same::WithTitle() const { return Check1.Value() == forms::vbChecked; }

void Frm_cell_same::ClearMarks() {
  xl::Range range;
  if (!ResolveBox(0, "该功能不支持对多区域进行操作", range)) return;
  const xl::Area a = range.FirstArea();
  if (WithTitle()) {
    // A range of one row is all title and leaves nothing to clear; rows 1 to 10 become 2 to 10.
    if (a.row2 <= a.row1) return;
    range = xl::Range(range.SheetPtr(), xl::Area{a.row1 + 1, a.col1, a.row2, a.col2});
  }
  ClearColours(range);
}

void Frm_cell_same::Run() {
  if (!MayRun()) return;
  xl::Range a, b;
  // Box A's cells are the ones marked: their sheet's protection is looked at before box B.
  if (!ResolveBox(0, "该功能不支持对多区域进行操作", a) || !MayMark(a) ||
      !ResolveBox(1, "该功能不支持对多区域进行操作", b))
    return;
  ClearMarks();
  xl::Application& host = Host();
  a = host.Intersect(a, a.Parent().UsedRange());
  b = host.Intersect(b, b.Parent().UsedRange());
  if (a.IsNothing() || b.IsNothing()) {
    TimedMsgBox("未找到任何匹配项", tools::kAppTitle, 0, 2000);
    return;
  }
  const bool matchCase = Check4[1].Value() == forms::vbChecked;
  const tools::ValueTable va = tools::ReadValueTable(a, matchCase);
  const tools::ValueTable vB = tools::ReadValueTable(b, matchCase);
  const bool same = Combo2.ListIndex() != 1;
  const xl::Area area = a.FirstArea();
  long marks = 0;
  if (Combo1.ListIndex() != 1) {
    // Rows are compared column by column, so both tables need the same width, counted after the
    // cut to the used ranges.
    if (va.front().size() != vB.front().size()) {
      Refuse("两个区域的列的列数必须相等");
      return;
    }
    // Screen updating goes off only after the width check, so that refusal has nothing to restore.
    host.SetScreenUpdating(false);
    for (long row : tools::FindRows(va, vB, WithTitle() ? 1 : 0, same)) {
      // Rows count from 0: with A starting at sheet row 5, row 2 marks sheet row 7, across A's
      // columns only.
      Mark(xl::Range(a.SheetPtr(), xl::Area{area.row1 + row, area.col1, area.row1 + row, area.col2}));
      ++marks;
    }
  } else {
    host.SetScreenUpdating(false);
    for (const tools::TablePosition& at : tools::FindCells(va, vB, same)) {
      Mark(xl::Range(a.SheetPtr(), xl::CellArea(area.row1 + at.row, area.col1 + at.column)));
      ++marks;
    }
  }
  host.SetScreenUpdating(true);
  if (marks == 0) TimedMsgBox("未找到任何匹配项", tools::kAppTitle, 0, 2000);
}

}  // namespace qor
