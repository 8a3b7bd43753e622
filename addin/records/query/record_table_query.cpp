// The query of a record sheet: the record table of its key or group in the record database, filtered
// by the dialog's conditions and date range, replaces the sheet's data rows; number columns show their
// stored values with the decimals of their item rules, integer columns whole numbers, and the rows
// are checked against the rules.
#include <cmath>
#include <cstdio>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/events_cleared.h"
#include "addin/records/editing/row_rule_check.h"
#include "addin/records/query/frm_query.h"
#include "addin/records/query/query_statement.h"
#include "addin/records/query/record_items.h"
#include "addin/records/query/record_table_format.h"
#include "addin/records/query/result_sheet.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// The item row of the chosen date field: the first item whose alias is the field's; with none
// picked, the first date item; -1 when the key has no date item.
long DateItemRow(const vb::Variant& items, const std::string& field) {
  for (long p = 0; p < RowCount(items); ++p)
    if (ItemAlias(items, p) == field) return p;
  for (long p = 0; p < RowCount(items); ++p)
    if (IsDateItem(items, p)) return p;
  return -1;
}

}  // namespace

void Frm_Query::Frm_size_name_query(std::string& sheetName) {
  // However the query ends, host events are heeded again.
  const EventsClearedAtEnd clearEvents;
  std::string flags;
  ResumeNext([&] { flags = ToleranceAlertFlags(); });
  if (flags.empty()) flags = "1111";
  const std::string sys = GetSystemDatabasePath();
  if (sys.empty()) return;
  // No record database yet holds no record table: the query fails as on a missing table.
  const std::string rec = GetRecordDatabasePath();
  const bool groupPath = QuerySheetKind == GroupRecordSheet || QuerySheetKind == GroupDirectRecordSheet;
  const bool keyPath = QuerySheetKind == KeyRecordSheet || QuerySheetKind == KeyDirectRecordSheet;
  if (!groupPath && !keyPath) return;

  const RecordSource source = RecordSourceOf(sys, sheetName, QuerySheetKind);
  if (source.ruleKey.empty()) return;
  const vb::Variant items = QueryTableRows(sys, "", kItemDetailTable, source.ruleKey);
  if (RowCount(items) == 0) return;
  sheetName = source.table;

  // The date range, when ticked and readable; a line that is no date leaves the condition out.
  std::optional<std::pair<double, double>> dates;
  if (Check1.Value == forms::vbChecked)
    ResumeNext([&] { dates = std::make_pair(DateOfLine(1), DateOfLine(4)); });

  // The rows are read first: a query that fails leaves the sheet's rows as they were.
  try {
    xl::Worksheet& sheet = ActiveQuerySheet();
    db::Connection cn(ConnectionString(rec));
    db::Catalog catalog(cn);
    QueryStatement statement(catalog, "SELECT * FROM ", source.table);
    for (const ConditionRow& row : FilledConditionRows()) {
      const long p = ItemRowOfEntry(items, row.listIndex);
      if (p >= 0) statement.AddLike(RecordColumnName(items, p), row.text);
    }
    if (dates) {
      const long d = DateItemRow(items, Combo2.Text());
      if (d >= 0) statement.AddDateRange(RecordColumnName(items, d), dates->first, dates->second);
    }
    db::Recordset rs = OpenResultRows(cn, statement);
    const std::vector<bool> textColumns = TextColumnsOf(rs);
    vb::Variant block = ResultBlock(rs);
    rs.Close();
    cn.Close();

    MakeSheetWritable(sheet);
    ClearOldRows(sheet, RowCount(items));
    if (!block.IsArray()) return;
    FormatRecordBlock(block, items);
    WriteResultBlock(sheet, block, textColumns);
    ShowItemDecimals(sheet, block, items);
    // The rows as the sheet now holds them go to the rule check. With the validation switch off a
    // key's rows are not checked at all, so they need not be read back. The block written is let go
    // first: the rows are not held twice beside the sheet's own.
    if (State().ValidationOn || groupPath) {
      const long rows = block.AsArray().Count(1), columns = block.AsArray().Count(2);
      block = vb::Variant();
      const vb::Variant written = RangeValues(sheet.Range(sheet.Cells(2, 1), sheet.Cells(rows + 1, columns)));
      CheckRowsAgainstRules(sheet.Name(), source.ruleKey, written, flags, QuerySheetKind);
    }
  } catch (const ResultTooLarge& result) {
    ShowResultTooLarge(result);
  } catch (...) {
    ShowQueryFailed();
  }
}

}  // namespace qor
