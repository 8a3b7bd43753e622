/*
 * Marks the unique values of the range in box 0 and, when box 1 is filled, also writes them as a
 * list. The two Check1 boxes act as a pair of options, and the first decides which kind of
 * uniqueness Run asks for. Each result carries the position of its first occurrence, which serves
 * both to colour the cell and to fetch the value for the list. Marking comes first, so a refused
 * output box leaves the marks in place.
 */
#include "addin/tools/frm_cell_single.h"

#include <algorithm>

#include "addin/tools/cell_compare.h"
#include "addin/tools/dialog_idioms.h"
#include "common/timed_msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

namespace {

// A listed value keeps its kind: a number, a day, a logical or an error as the cell of its first
// occurrence holds it; a text as the text compared (in lower case when letter case is ignored).
vb::Variant ListedValue(const xl::Range& filter, const tools::UniqueValue& value) {
  // Table positions count from 0 and Cells from 1, so row 0, column 2 is read as Cells(1, 3).
  const vb::Variant held = filter.Cells(value.first.row + 1, value.first.column + 1).Value();
  return held.IsString() ? vb::Variant(value.text) : held;
}

}  // namespace

using tools::Host;

Frm_cell_single::Frm_cell_single() : CellMarkDialog("Frm_cell_single", "cellssingle") {
  tools::SetUpToolWindow(*this, "唯一值");
  rangePrompt_ = "选择一个单元格区域";
  severalAreasIcon_ = 0;
  Label1[0].Caption = "筛选单元格区域";
  Label1[1].Caption = "保存单元格区域";
  Check1[0].Caption = "唯一值";
  Check1[1].Caption = "唯一值(包含第一个重复值)";
  Check4[0].Caption = "区分大小写";
  Label4.ForeColor = forms::vbHighlight;
  Command2[1].Caption = "清除";
  forms::Layout layout(*this);
  RangeRow(layout, 0);
  layout.Row({Check1[0], Check1[1]});
  RangeRow(layout, 1);
  MarkingRows(layout);
  layout.Row({Check4[0]}).Buttons({Command2[0], Command2[2]}).Apply();
  PlaceFrames();
  On(Check1, &forms::Control::Click, this, &Frm_cell_single::Check1_Click);
}

void Frm_cell_single::Form_Load() {
  try {
    // In the order of the array below, "10011" ticks 唯一值 and both Check5 boxes and leaves the
    // other two clear.
    const std::string flags = ReadSetting("checkvalue", "10011");
    forms::CheckBox* boxes[] = {&Check1[0], &Check1[1], &Check4[0], &Check5[0], &Check5[1]};
    for (int i = 0; i < 5; ++i) {
      const int digit = i < static_cast<int>(flags.size()) ? flags[i] - '0' : -1;
      // A string that is too short, such as "100", sets three boxes and then stops before the
      // swatches and box A are loaded.
      if (digit < 0 || digit > 1) return;
      boxes[i]->Value = digit;
    }
    LoadSwatchesAndBoxA();
  } catch (...) {
  }
}

std::string Frm_cell_single::OptionFlags() const {
  std::string flags;
  for (const forms::CheckBox* box : {&Check1[0], &Check1[1], &Check4[0], &Check5[0], &Check5[1]})
    flags += box->Value() == forms::vbChecked ? "1" : "0";
  return flags;
}

void Frm_cell_single::Check1_Click(int index) {
  const int other = 1 - index;
  const int wanted = Check1[index].Value() == forms::vbChecked ? forms::vbUnchecked : forms::vbChecked;
  // The other box takes the opposite state, so unticking one ticks its partner. Writing only on a
  // difference ends the exchange should the write raise Click again.
  if (Check1[other].Value() != wanted) Check1[other].Value = wanted;
}

void Frm_cell_single::ClearMarks() {
  xl::Range range;
  if (ResolveBox(0, "该功能不支持对多区域进行操作", range)) ClearColours(range);
}

void Frm_cell_single::Run() {
  if (!MayRun()) return;
  xl::Range filter;
  if (!ResolveBox(0, "该功能不支持对多区域进行操作", filter) || !MayMark(filter)) return;
  // Old colours go only after MayMark has agreed, and before the new marks, which they would
  // otherwise mix with.
  ClearColours(filter);
  const tools::ValueTable table = tools::ReadValueTable(filter, Check4[0].Value() == forms::vbChecked);
  // For the values 3, 5, 3 the first option gives 5 alone, the other gives 3 and 5.
  const std::vector<tools::UniqueValue> results =
      tools::FindUniqueValues(table, Check1[0].Value() == forms::vbChecked);
  const xl::Area area = filter.FirstArea();
  long marks = 0;
  for (const tools::UniqueValue& value : results) {
    Mark(xl::Range(filter.SheetPtr(), xl::CellArea(area.row1 + value.first.row, area.col1 + value.first.column)));
    ++marks;
  }
  if (!Text1[1].Text().empty()) {
    xl::Range output;
    if (!ResolveBox(1, "该功能不支持对多区域进行输出", output, forms::vbCritical)) return;
    if (!results.empty()) {
      // The list runs down from the output's first cell and stops at the sheet's last row.
      const long first = output.Row();
      // With a last row of 1048576 and a start at 1048570, at most 7 values are written.
      const long rows = std::min<long>(static_cast<long>(results.size()), xl::kMaxRows - first + 1);
      vb::Array column(1, rows, 1, 1);
      for (long i = 0; i < rows; ++i) column(i + 1, 1) = ListedValue(filter, results[i]);
      // Only the first cell of the output range counts; the list takes its own length from there,
      // whatever size was picked.
      xl::PutValues(output.Parent().Cells(first, output.Column()).Resize(rows, 1), vb::Variant(column));
    }
  }
  Host().SetScreenUpdating(true);
  if (marks == 0) TimedMsgBox("未找到任何匹配项", tools::kAppTitle, 0, 2000);
}

}  // namespace qor
