#include "addin/records/query/result_sheet.h"

#include "addin/frame/addin_state.h"
#include "addin/records/query/query_statement.h"
#include "addin/records/store/dialog_numbering.h"
#include "addin/records/store/sheet_rows.h"
#include "common/timed_msgbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/protection.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

xl::Worksheet& ActiveQuerySheet() {
  xl::Application* host = State().HostApplication;
  xl::Sheet* sheet = host != nullptr ? host->ActiveSheet() : nullptr;
  if (sheet == nullptr || !sheet->IsWorksheet()) throw xl::HostError("no active worksheet");
  return static_cast<xl::Worksheet&>(*sheet);
}

void MakeSheetWritable(xl::Worksheet& sheet) {
  xl::ProtectOptions options;
  options.drawingObjects = false;
  options.contents = false;
  options.scenarios = false;
  options.allowFormattingColumns = false;
  sheet.Protect("", options);
}

std::vector<std::string> ColumnNames(const vb::Variant& columns) {
  std::vector<std::string> names;
  if (!columns.IsArray()) return names;
  const vb::Array& a = columns.AsArray();
  for (long i = a.LBound(2); i <= a.UBound(2); ++i) names.push_back(vb::CStr(a(0, i)));
  return names;
}

// Each name as the text it is: a column named 0012 (a base-data table's columns are its items'
// aliases) keeps its name, so that 保存 finds the table's columns in the header again.
void WriteHeaderRow(xl::Worksheet& sheet, const std::vector<std::string>& names) {
  if (names.empty()) return;
  vb::Array row(1, 1, 1, static_cast<long>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) row(1, static_cast<long>(i) + 1) = vb::Variant(names[i]);
  xl::Range cells = sheet.Cells(1, 1).Resize(1, static_cast<long>(names.size()));
  xl::PutValues(cells, vb::Variant(std::move(row)));
  cells.Interior().SetColor(kHeaderFillColor);
}

long LastUsedRow(xl::Worksheet& sheet) {
  const xl::Range used = sheet.UsedRange();
  return used.Row() + used.Rows().Count() - 1;
}

void ClearOldRows(xl::Worksheet& sheet, long lastColumn) {
  if (lastColumn >= 1) ClearBelowHeader(sheet, LastUsedRow(sheet), lastColumn);
  ForgetDialogNumbers(sheet);  // the rows that follow come from the table
}

db::Recordset OpenResultRows(db::Connection& cn, const QueryStatement& statement, std::string_view orderBy) {
  db::Recordset count = cn.Open(statement.CountSql(), statement.Params());
  const long long matched = count.Eof() ? 0 : static_cast<long long>(vb::CDbl(count.Value(0)));
  count.Close();
  if (matched > kSheetDataRows) throw ResultTooLarge{matched};
  return cn.Open(statement.Sql(orderBy), statement.Params());
}

void ShowResultTooLarge(const ResultTooLarge& result) {
  forms::MsgBox("查询到" + std::to_string(result.matched) + "条数据，超过一张工作表可容纳的" +
                    std::to_string(kSheetDataRows) + "行，工作表未作更改。\r请缩小查询条件后再查询。",
                forms::vbExclamation, "Morvel工具箱");
}

vb::Variant ResultBlock(db::Recordset& rs) {
  const long rows = rs.RecordCount() - rs.AbsolutePosition();
  if (rs.Eof() || rows <= 0) return {};
  const int columns = rs.FieldCount();
  vb::Array block(0, rows - 1, 0, columns - 1);
  for (long r = 0; !rs.Eof(); rs.MoveNext(), ++r)
    for (int c = 0; c < columns; ++c) {
      const vb::Variant& v = rs.Value(c);
      block(r, c) = v.IsNull() ? vb::Variant("") : v;
    }
  return vb::Variant(std::move(block));
}

void WriteResultBlock(xl::Worksheet& sheet, const vb::Variant& block, const std::vector<bool>& textColumns) {
  WriteStoredBlock(sheet, 2, 1, block, textColumns);
}

void ShowQueryFailed() { TimedMsgBox("错误，未查询到数据", "Morvel工具箱", forms::vbOKOnly, 2000); }

}  // namespace qor
