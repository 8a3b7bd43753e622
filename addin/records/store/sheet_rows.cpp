#include "addin/records/store/sheet_rows.h"

#include "common/db_access.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

void ClearBelowHeader(xl::Worksheet& sheet, long lastRow, long lastColumn) {
  if (lastRow < 2 || lastColumn < 1) return;
  sheet.Range(sheet.Cells(2, 1), sheet.Cells(lastRow, lastColumn)).Clear();
}

void WriteRowsFromA2(xl::Worksheet& sheet, const vb::Variant& rows) {
  if (!rows.IsArray()) return;
  vb::Variant copy = rows;
  const vb::Variant byRow = TransposeRows(copy);
  if (!byRow.IsArray()) return;
  const vb::Array& a = byRow.AsArray();
  sheet.Cells(2, 1).Resize(a.Count(1), a.Count(2)).SetValue(byRow);
}

}  // namespace qor
