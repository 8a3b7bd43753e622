// The queries of the definition, list and rule tables of the system database and of a key's
// multi-column base data: each rewrites the active sheet, which bears the table's name.
#include "addin/frame/addin_state.h"
#include "addin/frame/events_cleared.h"
#include "addin/records/query/frm_query.h"
#include "addin/records/query/query_statement.h"
#include "addin/records/query/result_sheet.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/item_detail_table.h"
#include "common/db_access.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// The header of 项目明细规则: the third column, whatever its name, shows the caption of 主键; the
// custom columns 自定义1 to 自定义3 (from the thirteenth column on) their captions.
void UseFieldCaptions(std::vector<std::string>& names) {
  if (names.size() <= static_cast<std::size_t>(kKeyColumn)) return;
  names[kKeyColumn] = FieldCaption("主键");
  for (const char* custom : {"自定义1", "自定义2", "自定义3"})
    for (std::size_t i = kFirstCustomColumn; i < names.size(); ++i)
      if (names[i] == custom) {
        names[i] = FieldCaption(custom);
        break;
      }
}

// The rows a statement found, as a (field, row) array (Empty when none), and which columns hold text.
struct FoundRows {
  vb::Variant rows;
  std::vector<bool> textColumns;
};

FoundRows RunStatement(db::Connection& cn, const QueryStatement& statement, std::string_view orderBy) {
  db::Recordset rs = OpenResultRows(cn, statement, orderBy);
  std::vector<bool> textColumns = TextColumnsOf(rs);
  return {rs.GetRows(), std::move(textColumns)};
}

// A false flag shows as an empty cell; texts are written as they are.
void BlankFalseFlags(vb::Variant& rows) {
  vb::Array& a = rows.AsArray();
  const long fields = a.UBound(1);
  for (long r = a.LBound(2); r <= a.UBound(2); ++r)
    for (long f : {fields - 2, fields - 1}) {
      if (f < a.LBound(1)) continue;
      vb::Variant& v = a(f, r);
      const bool isFalse = (v.IsBool() && !v.AsBool()) || ((v.IsLong() || v.IsDouble()) && vb::CDbl(v) == 0);
      if (isFalse) v = vb::Variant("");
    }
}

}  // namespace

void Frm_Query::Frm_base_query(std::string& dataFile) {
  // However the query ends, host events are heeded again.
  const EventsClearedAtEnd clearEvents;
  try {
    xl::Worksheet& sheet = ActiveQuerySheet();
    State().EventsSuspended = true;
    std::vector<std::string> names = ColumnNames(GetQueryColumns(dataFile, "", QuerySheetName));
    if (names.empty()) return ShowQueryFailed();
    if (sheet.Name() == kItemDetailTable) UseFieldCaptions(names);

    db::Connection cn(ConnectionString(dataFile));
    db::Catalog catalog(cn);
    QueryStatement statement(catalog, "SELECT * FROM ", sheet.Name());
    for (const ConditionRow& row : FilledConditionRows()) statement.AddLike(row.field, row.text);
    FoundRows found = RunStatement(cn, statement, "序号");
    if (found.rows.IsArray()) BlankFalseFlags(found.rows);

    MakeSheetWritable(sheet);
    WriteHeaderRow(sheet, names);
    ClearOldRows(sheet, static_cast<long>(names.size()));
    WriteRowsFromA2(sheet, found.rows, found.textColumns);
  } catch (const ResultTooLarge& result) {
    ShowResultTooLarge(result);
  } catch (...) {
    ShowQueryFailed();
  }
}

void Frm_Query::Frm_rules_query(std::string& dataFile) {
  // However the query ends, host events are heeded again.
  const EventsClearedAtEnd clearEvents;
  try {
    // The rules of a key stored by group are kept under the group's name.
    const std::string key = State().CurrentKey;
    const vb::Variant items = QueryTableRows(dataFile, "", kItemDetailTable, key);
    std::string filter = key;
    if (RowCount(items) > 0 && ItemEnteredByGroup(items, 0)) {
      const std::string group = ItemGroup(items, 0);
      if (!group.empty()) filter = group;
    }
    std::vector<std::string> names = ColumnNames(GetQueryColumns(dataFile, "", QuerySheetName));
    if (names.empty()) return ShowQueryFailed();

    xl::Worksheet& sheet = ActiveQuerySheet();
    db::Connection cn(ConnectionString(dataFile));
    db::Catalog catalog(cn);
    QueryStatement statement(catalog, "SELECT * FROM ", sheet.Name());
    if (!filter.empty()) statement.AddEquals("主键", filter);
    for (const ConditionRow& row : FilledConditionRows()) statement.AddLike(row.field, row.text);
    const FoundRows found = RunStatement(cn, statement, "序号");

    // The sheet is emptied and gets the header with the caption of 主键 in the third column.
    MakeSheetWritable(sheet);
    sheet.UsedRange().Clear();
    if (names.size() > static_cast<std::size_t>(kKeyColumn)) names[kKeyColumn] = FieldCaption("主键");
    WriteHeaderRow(sheet, names);
    if (found.rows.IsArray()) WriteRowsFromA2(sheet, found.rows, found.textColumns);
  } catch (const ResultTooLarge& result) {
    ShowResultTooLarge(result);
  } catch (...) {
    ShowQueryFailed();
  }
}

void Frm_Query::Frm_manydata_query(std::string& dataFile, const vb::Variant& columns) {
  // However the query ends, host events are heeded again.
  const EventsClearedAtEnd clearEvents;
  try {
    xl::Worksheet& sheet = ActiveQuerySheet();
    State().EventsSuspended = true;
    db::Connection cn(ConnectionString(dataFile));
    db::Catalog catalog(cn);
    QueryStatement statement(catalog, "SELECT * FROM ", sheet.Name());
    for (const ConditionRow& row : FilledConditionRows()) statement.AddLike(row.field, row.text);
    // No order: the rows come as the table keeps them.
    const FoundRows found = RunStatement(cn, statement, "");

    MakeSheetWritable(sheet);
    ClearOldRows(sheet, QueryColumnCount(columns));
    WriteRowsFromA2(sheet, found.rows, found.textColumns);
  } catch (const ResultTooLarge& result) {
    ShowResultTooLarge(result);
  } catch (...) {
    ShowQueryFailed();
  }
}

}  // namespace qor
