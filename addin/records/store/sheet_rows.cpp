#include "addin/records/store/sheet_rows.h"

#include "common/db_access.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// The cell's text as the host keeps it when it is assigned: after an apostrophe, as a person types
// a text that has to stay a text. A cell formatted as text keeps whatever it is given, so there the
// text goes in as it is.
vb::Variant AsText(xl::Worksheet& sheet, long row, long column, const std::string& text) {
  if (text.empty() || sheet.Cells(row, column).NumberFormat() == "@") return vb::Variant(text);
  return vb::Variant("'" + text);
}

}  // namespace

std::vector<bool> TextColumnsOf(const db::Recordset& rs) {
  std::vector<bool> text;
  for (int i = 0; i < rs.FieldCount(); ++i) text.push_back(rs.Fields(i).type.storage == db::Storage::Text);
  return text;
}

std::vector<bool> TextColumnsOfList(const vb::Variant& queryColumns) {
  std::vector<bool> text;
  if (!queryColumns.IsArray()) return text;
  const vb::Array& a = queryColumns.AsArray();
  for (long i = a.LBound(2); i <= a.UBound(2); ++i) text.push_back(IsTextColumnType(vb::CStr(a(1, i))));
  return text;
}

void ClearBelowHeader(xl::Worksheet& sheet, long lastRow, long lastColumn) {
  if (lastRow < 2 || lastColumn < 1) return;
  sheet.Range(sheet.Cells(2, 1), sheet.Cells(lastRow, lastColumn)).Clear();
}

void WriteStoredBlock(xl::Worksheet& sheet, long row, long column, vb::Variant block,
                      const std::vector<bool>& textColumns) {
  if (!block.IsArray()) return;
  vb::Array& a = block.AsArray();
  for (long c = a.LBound(2); c <= a.UBound(2); ++c) {
    const auto j = static_cast<std::size_t>(c - a.LBound(2));
    if (j >= textColumns.size() || !textColumns[j]) continue;
    for (long r = a.LBound(1); r <= a.UBound(1); ++r) {
      vb::Variant& v = a(r, c);
      if (v.IsString()) v = AsText(sheet, row + r - a.LBound(1), column + static_cast<long>(j), v.AsString());
    }
  }
  sheet.Cells(row, column).Resize(a.Count(1), a.Count(2)).SetValue(block);
}

void WriteRowsFromA2(xl::Worksheet& sheet, const vb::Variant& rows, const std::vector<bool>& textColumns) {
  if (!rows.IsArray()) return;
  vb::Variant copy = rows;
  WriteStoredBlock(sheet, 2, 1, TransposeRows(copy), textColumns);
}

}  // namespace qor
