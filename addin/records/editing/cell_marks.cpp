/*
 * Sets and clears the fill and comment of one cell, which the constructor looks up once by sheet
 * name. The operations run through Try, which does nothing without a cell and swallows standard
 * exceptions, so a mark that fails does not stop the validation.
 */
#include "addin/records/editing/cell_marks.h"

#include <exception>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

CellMarks::CellMarks(const std::string& sheetName, long row, int column) {
  try {
    xl::Application* host = State().HostApplication;
    if (!host) return;
    // The pointer cast yields null for a sheet that is not a worksheet, leaving no cell to mark.
    if (auto* sheet = dynamic_cast<xl::Worksheet*>(&host->Sheets(sheetName))) cell_ = sheet->Cells(row, column);
  } catch (const std::exception&) {
  }
}

template <class F>
void CellMarks::Try(F&& operation) const {
  if (cell_.IsNothing()) return;
  try {
    operation();
  } catch (const std::exception&) {
  }
}

void CellMarks::ClearFill() const {
  Try([&] { cell_.Interior().SetPattern(xl::xlPatternNone); });
}

void CellMarks::Fill(const vb::Variant& colourRows, ColourCell colour) const {
  Try([&] {
    const vb::Variant field = FieldAt(colourRows, colour.field, colour.row);
    // The colour field is taken as text, then converted to a number; the cast drops any fraction.
    cell_.Interior().SetColor(static_cast<long>(vb::CDbl(vb::Variant(FieldText(field)))));
  });
}

void CellMarks::RemoveComment() const {
  Try([&] {
    if (auto comment = cell_.Comment()) comment->Delete();
  });
}

void CellMarks::WriteComment(const std::string& text, double widthFactor, double heightFactor) const {
  Try([&] {
    // The steps build on each other; if scaling raises, the comment and its text remain.
    xl::Comment comment = cell_.AddComment();
    comment.SetText(text);
    comment.Shape().ScaleWidth(widthFactor);
    comment.Shape().ScaleHeight(heightFactor);
  });
}

}  // namespace qor
