#include "addin/tools/cell_fill.h"

#include "addin/frame/addin_state.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/table_headers.h"
#include "addin/tools/write_refusals.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/empty_cell_fill.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {

void FillSequenceNumbers() {
  xl::Application& host = Host();
  xl::Range selection;
  long cells = 0;
  ResumeNext([&] {
    selection = host.Selection();
    if (!selection.IsNothing()) cells = selection.Count();
  });
  if (cells == 0) {
    TimedMsgBox("请选择填充区域", "提示", forms::vbInformation, 2500);
    return;
  }
  AddinState& state = State();
  state.EventsSuspended = true;
  host.SetScreenUpdating(false);
  xl::Worksheet& sheet = selection.Parent();
  long counter = 0;
  WriteRefusals refusals;
  for (const xl::Area& area : selection.AreaList())
    for (long row = area.row1; row <= area.row2; ++row)
      for (long column = area.col1; column <= area.col2; ++column) {
        // A refused write (a protected cell) uses its number all the same; so does a table's header
        // cell, which keeps its column's name.
        const long number = ++counter;
        if (IsTableHeaderCell(sheet, row, column)) continue;
        refusals.Run([&sheet, row, column, number] { sheet.Cells(row, column).SetValue(vb::Variant(number)); });
      }
  host.SetScreenUpdating(true);
  state.EventsSuspended = false;
  refusals.TellWhenNothingWritten();
}

void FillBlankCells() {
  xl::Application& host = Host();
  // With a drawing object selected there is no address to offer: the command ends without a word.
  const xl::Range selection = host.Selection();
  if (selection.IsNothing()) return;
  const xl::Range picked = host.InputBoxRange("请选择待筛选单元格区域", "筛选选择", selection.Address());
  if (picked.IsNothing()) return;
  const std::string text = forms::InputBox("指定文本", "空白单元格填充", "/");
  // The empty text leaves an empty cell as it was.
  if (text.empty()) return;
  // Each area's blanks take the text in one write of the area, so the host raises one change of the
  // whole area (however many blanks it had: a single blank is no single-cell entry to check), and no
  // other cell is written: formulas and values stay as they are.
  WriteRefusals refusals;
  refusals.Run([&] { xl::FillEmptyCells(picked, vb::Variant(text)); });
  refusals.Tell();
}

}  // namespace qor::tools
