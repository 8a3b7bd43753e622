/*
 * Brings a chosen key onto the active workbook, with the name of the active sheet deciding the
 * path. On the three definition and rule sheets the matching table rows are queried and replace
 * what stands below the caption row; on any other sheet the key's group decides between its
 * base-data table and its input template. The item rows are read once up front and serve all of
 * these branches except that of the output rules.
 */
#include "addin/records/store/key_selection.h"

#include "addin/frame/addin_state.h"
#include "addin/records/store/input_sheets.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/table_on_sheet.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// Replaces the rows below the caption row of the active sheet by the given rows of the table.
void FillActiveSheet(xl::Application& host, const vb::Variant& rows, const std::string& systemDatabase,
                     const std::string& table) {
  xl::Worksheet* sheet = host.ActiveWorksheet();
  if (sheet == nullptr) return;
  if (sheet->ProtectContents()) {
    xl::ProtectOptions open;
    open.drawingObjects = false;
    open.contents = false;
    open.scenarios = false;
    open.allowFormattingColumns = true;
    sheet->Protect("", open);
  }
  const xl::Range used = sheet->UsedRange();
  ClearBelowHeader(*sheet, used.Rows().Count(), used.Columns().Count());
  WriteRowsFromA2(*sheet, rows, TextColumnsOfList(GetQueryColumns(systemDatabase, "", table)));
}

// The item rows with a false 多行 or 按分组 shown as empty cells.
vb::Variant WithEmptyFalseFlags(const vb::Variant& items) {
  if (!items.IsArray()) return items;
  // Works on a copy, since items is const. The array is (field, row), so the flags are found by
  // counting back from the last field: with fields up to 9 they are 7 and 8.
  vb::Array shown = items.AsArray();
  const long last = shown.UBound(1);
  for (long r = shown.LBound(2); r <= shown.UBound(2); ++r)
    for (long field : {last - 2, last - 1})
      if (!FieldIsTrue(shown(field, r))) shown(field, r) = vb::Variant("");
  return vb::Variant(std::move(shown));
}

}  // namespace

void LoadChosenKey(const std::string& key) {
  const std::string systemDatabase = GetSystemDatabasePath();
  AddinState& state = State();
  xl::Application* host = state.HostApplication;
  if (key.empty() || systemDatabase.empty() || host == nullptr) return;
  // Must come before the active sheet is asked for, as without a workbook there is no sheet to
  // name; an empty name ends in the last branch.
  if (host->ActiveWorkbook() == nullptr) host->Workbooks().Add();
  const xl::Sheet* active = host->ActiveSheet();
  const std::string sheetName = active != nullptr ? active->Name() : std::string();

  const vb::Variant items = ReadItemRows(systemDatabase, key);
  if (sheetName == "项目明细规则") {
    FillActiveSheet(*host, WithEmptyFalseFlags(items), systemDatabase, sheetName);
  } else if (sheetName == "录入规则设置") {
    // Only the first item row is asked, and the row count is tested first so that row 0 exists. A
    // key entered by group but with an empty group falls back to its own rules.
    const bool byGroup = RowCount(items) > 0 && ItemEnteredByGroup(items, 0) && !ItemGroup(items, 0).empty();
    FillActiveSheet(*host, QueryTableRows(systemDatabase, "", sheetName, byGroup ? ItemGroup(items, 0) : key),
                    systemDatabase, sheetName);
  } else if (sheetName == "输出规则设置") {
    FillActiveSheet(*host, QueryTableRows(systemDatabase, "", sheetName, key), systemDatabase, sheetName);
  } else {
    // A key without item rows leaves CurrentGroup as it was, and that earlier group then picks the
    // branch below.
    if (RowCount(items) > 0) state.CurrentGroup = ItemGroup(items, 0);
    if (state.CurrentGroup == kBaseDataGroup) {
      OpenTableOnSheet(key);
    } else {
      std::string chosen = key;
      OpenInputTemplate(chosen);
    }
  }
}

}  // namespace qor
