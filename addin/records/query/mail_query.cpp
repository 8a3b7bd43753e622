// The query of the personal tables 看板, 发件箱, 通讯录 and 收藏夹 and of the list table 动态下拉列表:
// the table's column names in row 1, the old data rows cleared, the rows found from row 2.
#include "addin/frame/addin_state.h"
#include "addin/frame/events_cleared.h"
#include "addin/records/query/frm_query.h"
#include "addin/records/query/query_statement.h"
#include "addin/records/query/result_sheet.h"
#include "addin/records/store/favorites_rewrite.h"
#include "addin/records/store/sheet_rows.h"
#include "common/db_access.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// The one date column of these tables (发件箱 only); its text "yyyy-mm-dd" is compared as a date.
constexpr const char* kDateColumn = "日期";

bool OrderedByNumber(const std::string& sheet) { return sheet == "看板" || sheet == "通讯录" || sheet == "发件箱"; }

}  // namespace

void Frm_Query::Frm_mail_query(std::string& databasePath) {
  // However the query ends, host events are heeded again.
  const EventsClearedAtEnd clearEvents;
  try {
    xl::Worksheet& sheet = ActiveQuerySheet();
    State().EventsSuspended = true;
    const std::vector<std::string> names = ColumnNames(GetQueryColumns(databasePath, "", QuerySheetName));
    if (names.empty()) return ShowQueryFailed();

    db::Connection cn(ConnectionString(databasePath));
    db::Catalog catalog(cn);
    QueryStatement statement(catalog, "SELECT * FROM ", sheet.Name());
    for (const ConditionRow& row : FilledConditionRows()) statement.AddLike(row.field, row.text);
    if (Check1.Value == forms::vbChecked) statement.AddDateRange(kDateColumn, DateOfLine(1), DateOfLine(4));
    db::Recordset rs = OpenResultRows(cn, statement, OrderedByNumber(sheet.Name()) ? "序号" : "");
    const std::vector<bool> textColumns = TextColumnsOf(rs);
    const vb::Variant rows = rs.GetRows();

    MakeSheetWritable(sheet);
    WriteHeaderRow(sheet, names);
    ClearOldRows(sheet, static_cast<long>(names.size()));
    WriteRowsFromA2(sheet, rows, textColumns);
    // 保存 of the favourites rewrites their table from the sheet: it takes from the sheet only the
    // entries it was shown, and keeps those the query left out.
    if (sheet.Name() == "收藏夹") NoteFavoritesShown(sheet, rows);
  } catch (const ResultTooLarge& result) {
    ShowResultTooLarge(result);
  } catch (...) {
    ShowQueryFailed();
  }
}

}  // namespace qor
