#include "addin/records/editing/record_deletion.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/key_definition_removal.h"
#include "addin/records/editing/sheet_row_walk.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_data_files.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/stored_entry.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/sheet_row_names.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kFailure = "操作未完成，请先查询，再删除数据";

vb::Variant CellText(xl::Worksheet& sheet, long row, long column) { return vb::Variant(vb::CStr(CellValue(sheet, row, column))); }

long UsedLastRow(xl::Worksheet& sheet) {
  xl::Range used = sheet.UsedRange();
  return used.Row() + used.Rows().Count() - 1;
}

// Whether a filter hides the row: the sheet's autofilter holds criteria and the row, inside its
// range, is hidden. The spreadsheet program deletes only the visible rows of a filtered range; a row
// hidden by hand, with no filter at work, goes with the rows around it there, and so it does here.
bool FilteredOut(xl::Worksheet& sheet, long row) {
  const std::optional<xl::AutoFilterData>& filter = sheet.AutoFilterState();
  if (!filter || std::none_of(filter->columns.begin(), filter->columns.end(),
                              [](const xl::FilterColumn& c) { return c.colId >= 0; }))
    return false;
  return row > filter->range.row1 && row <= filter->range.row2 && sheet.IsRowHidden(row);
}

// The rows of the single selected area from the bottom up, row 1 and the rows a filter hides left
// out, stopping at the used range's last row (the rows below it hold nothing).
std::vector<long> RowsFromBottom(xl::Application& host, xl::Worksheet& sheet) {
  const xl::Range area = host.Selection().Areas(1);
  const long first = area.Row() == 1 ? 2 : area.Row();
  const long last = std::min(area.Row() + area.Rows().Count() - 1, UsedLastRow(sheet));
  std::vector<long> rows;
  for (long row = last; row >= first; --row)
    if (!FilteredOut(sheet, row)) rows.push_back(row);
  return rows;
}

// One branch of the deletion: the database, whether the protection is lifted, the row test and
// the match of a qualifying row (false: the row stays).
struct Branch {
  std::string database;
  std::string table;
  bool liftProtection = true;
  std::function<bool(RowStatement&, xl::Worksheet&, long)> match;
  // Rows taken only when they are the stored entry column A names (named by no other row, with the
  // entry's fields); that entry goes by its 序号, or by match where the table deletes by other columns.
  bool byStoredEntry = false;
};

// The runs of neighbouring rows of a list given from the bottom up, each as its first and last row,
// in the list's order: each run goes at once.
std::vector<std::pair<long, long>> RowRuns(const std::vector<long>& rows) {
  std::vector<std::pair<long, long>> runs;
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] - 1) ++j;
    runs.emplace_back(rows[j], rows[i]);
    i = j + 1;
  }
  return runs;
}

// Raises the host's failure when the sheet keeps those whole rows from being deleted: its
// protection, or an array formula that deleting a run would cut.
void CheckRowsDeletable(xl::Worksheet& sheet, const std::vector<long>& rows) {
  if (rows.empty()) return;
  sheet.CheckAllowed(sheet.Protection().options.allowDeletingRows);
  std::vector<xl::Area> areas;
  for (long row : rows) areas.push_back({row, 1, row, xl::kMaxColumns});
  sheet.CheckWritable(areas);
  for (const auto& [first, last] : RowRuns(rows)) sheet.CheckRowsDeletable(first, last - first + 1);
}

// Deletes the sheet rows (listed from the bottom up) in one deletion of the runs of neighbouring
// rows, as the host deletes a selection of several row areas: the sheet's rows move once.
void DeleteSheetRows(xl::Worksheet& sheet, const std::vector<long>& rows) {
  std::vector<xl::Area> areas;
  for (const auto& [first, last] : RowRuns(rows)) areas.push_back(xl::Area{first, 1, last, xl::kMaxColumns});
  if (!areas.empty()) xl::Range(sheet.Self(), std::move(areas)).Delete();
}

// Whether a row holds nothing in the used range's columns: such a row in the selection is no entry
// the person meant to delete.
bool IsBlankRow(xl::Worksheet& sheet, const xl::Range& used, long row) {
  for (long column = used.Column(); column < used.Column() + used.Columns().Count(); ++column)
    if (!IsEmptyText(CellValue(sheet, row, column))) return false;
  return true;
}

// The rows a deletion of the selection takes: the rows it visits that hold something.
long RowsToDelete(xl::Application& host, xl::Worksheet& sheet) {
  const std::vector<long> rows = RowsFromBottom(host, sheet);
  const xl::Range used = sheet.UsedRange();
  return static_cast<long>(std::count_if(rows.begin(), rows.end(), [&](long row) { return !IsBlankRow(sheet, used, row); }));
}

// The question before a deletion. It names the rows it will delete, so that a person sees how many
// go (a filtered range: its visible rows only). On 项目明细规则 the selection plays no part.
std::string DeletionQuestion(const std::string& sheetName, long rows) {
  if (sheetName == "项目明细规则") return "将删除选定数据，确定删除吗?";
  return "将删除选定的【" + std::to_string(rows) + "】行数据，确定删除吗?";
}

// What a deletion run did: whether it went through, whether a stored row went, and the sheet rows
// that named no stored row (from the bottom up, numbered as they stand after the run), which stay
// on the sheet.
struct DeletionRun {
  bool done = false;
  bool deletedAny = false;
  std::vector<long> unmatched;
  // Rows whose column A names a stored entry that they are not (another row shows the 序号, or the
  // fields differ), with the rule's finding; they stay and are named with the cause.
  std::vector<std::pair<long, RowEntry>> refused;
};

// Deletes the stored rows of the qualifying sheet rows in one transaction, committed only once the
// sheet is known to let those rows go, and then the sheet rows, so that table and sheet stay in
// step. A row that does not qualify (no 序号 in A, say) or whose statement deletes no stored row
// stays on the sheet and is named to the user. On any failure (the protection lifted or not, the
// database, the sheet) nothing is deleted, the user is told and EventsSuspended is cleared.
DeletionRun DeleteRows(xl::Application& host, xl::Worksheet& sheet, const Branch& branch) {
  DeletionRun run;
  try {
    State().EventsSuspended = true;
    if (branch.liftProtection) LoosenSheetProtection(sheet);
    db::Connection cn(ConnectionString(branch.database));
    const TableNames names(cn, branch.table);
    db::Transaction tx(cn);
    std::vector<long> deleted;
    std::optional<SheetEntries> entries;
    if (branch.byStoredEntry)
      entries.emplace(cn, branch.table, SheetRowsOf(sheet, static_cast<long>(db::Catalog(cn).Columns(branch.table).size())));
    const xl::Range used = sheet.UsedRange();
    for (long row : RowsFromBottom(host, sheet)) {
      RowStatement st(cn, names);
      if (branch.byStoredEntry) {
        const RowEntry entry = entries->Of(row, true);
        if (entry.fault == EntryFault::None) {
          if (branch.match) branch.match(st, sheet, row);
          else st.Match("序号", vb::Variant(static_cast<double>(entry.number)));
          if (st.DeleteMatches() > 0) deleted.push_back(row);
        } else if (entry.fault != EntryFault::NoEntry) {
          run.refused.emplace_back(row, entry);
        } else if (!IsBlankRow(sheet, used, row)) {
          run.unmatched.push_back(row);
        }
        continue;
      }
      if (branch.match(st, sheet, row) && st.DeleteMatches() > 0) deleted.push_back(row);
      else if (!IsBlankRow(sheet, used, row)) run.unmatched.push_back(row);
    }
    CheckRowsDeletable(sheet, deleted);
    tx.Commit();
    DeleteSheetRows(sheet, deleted);
    run.deletedAny = !deleted.empty();
    // The rows kept are named where they stand now, below the rows that went.
    // (deleted runs from the bottom up: the rows above one are the tail of the list)
    auto standing = [&deleted](long& row) {
      row -= static_cast<long>(deleted.end() - std::upper_bound(deleted.begin(), deleted.end(), row, std::greater<long>()));
    };
    for (long& row : run.unmatched) standing(row);
    for (auto& [row, entry] : run.refused) {
      standing(row);
      standing(entry.otherRow);
    }
  } catch (const std::exception&) {
    State().EventsSuspended = false;
    TimedMsgBox(kFailure, "提示", 0, 2500);
    return {};
  }
  State().EventsSuspended = false;
  run.done = true;
  return run;
}

Branch ByStoredEntry(const std::string& database, const std::string& table) { return {database, table, true, nullptr, true}; }

// The end of a run that went through: what was deleted, and the rows that had no stored entry.
void Finish(const DeletionRun& run) {
  if (!run.done) return;
  if (run.unmatched.empty() && run.refused.empty()) return TimedMsgBox("数据已删除", "提示", 0, 2500);
  std::string text = run.deletedAny ? "数据已删除" : "";
  if (!run.unmatched.empty()) {
    const std::vector<long> rows(run.unmatched.rbegin(), run.unmatched.rend());
    text += (text.empty() ? "" : "\r") + SheetRowNames(rows) + "没有对应的已保存数据，未删除";
  }
  for (auto at = run.refused.rbegin(); at != run.refused.rend(); ++at)
    text += (text.empty() ? "" : "\r") + EntryFaultText(at->first, at->second) + "，未删除";
  TimedMsgBox(text, "提示", 0, 3000);
}

// A multi-column base-data sheet: every column compared as text with the table's fields in order
// (a number, Yes/No or date cell by the text the save stored for it), an empty cell matching a
// stored empty text or no value; the sheet keeps its protection.
void DeleteBaseDataRows(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& n) {
  const TableColumns cols = ReadTableColumns(system, n);
  if (cols.Empty()) return TimedMsgBox("该工作表不支持删除数据", "提示", 64, 2500);
  Branch b{system, n, false, [cols](RowStatement& st, xl::Worksheet& sheet, long row) {
             for (std::size_t j = 0; j < cols.names.size(); ++j) {
               st.Match(cols.names[j], CellText(sheet, row, static_cast<long>(j) + 1), true);
             }
             return true;
           }};
  Finish(DeleteRows(host, sheet, b));
}

// The record sheet of a key (kinds 6, 7) or a group (kinds 3, 4): rows whose key cell is filled,
// matched on the key item's column; afterwards the key column is locked and the sheet protected.
void DeleteRecordRows(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& n,
                      SheetKind kind) {
  const RecordSheetTable sheetTable = RecordTableOfSheet(system, n, kind);
  if (sheetTable.key.empty()) return;
  const std::string& table = sheetTable.table;
  const vb::Variant items = ReadItemRows(system, sheetTable.key);
  const std::optional<long> i = items.IsArray() ? KeyItemPosition(items) : std::nullopt;
  if (!i) return TimedMsgBox("没有设置主键，无法删除数据", "提示", 64, 2500);
  const std::string record = GetRecordDatabasePath();
  // Without the record database the rows would go from the sheet while the records stay.
  if (record.empty() || !std::filesystem::exists(record) || ReadTableColumns(record, table).Empty())
    return TimedMsgBox("请不要更改程序设置", "提示", 64, 2500);
  const long column = *i + 1;
  Branch b{record, table, true, [column](RowStatement& st, xl::Worksheet& sheet, long row) {
             const vb::Variant c = CellValue(sheet, row, column);
             if (IsEmptyText(c)) return false;
             st.MatchKey("主键" + std::to_string(column - 1), vb::CStr(c));
             return true;
           }};
  const DeletionRun run = DeleteRows(host, sheet, b);
  if (!run.done) return;
  RestoreSheetProtection(sheet, column);
  Finish(run);
}

void DeleteSheetRecords(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& n) {
  if (!CheckDeleteRight()) return;
  const SheetKind kind = GetSheetKind(system, n);
  switch (kind) {
    case BaseDataSheet:
      return DeleteBaseDataRows(host, sheet, system, n);
    case GroupInputSheet:
    case KeyInputSheet:
      return TimedMsgBox("请在【" + n + "记录】表中执行【查询→选中→删除】操作", "提示", 0, 2500);
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
      return DeleteRecordRows(host, sheet, system, n, kind);
    default:  // not a record sheet, or one whose key or group is not shown
      return TimedMsgBox("本工作表不支持删除数据", "提示", 0, 2500);
  }
}

}  // namespace

void DeleteRecords(std::int16_t& /*operationCode*/, std::string& sheetName) {
  if (sheetName.empty()) return;
  const std::string system = GetSystemDatabasePath();
  if (system.empty()) return;
  xl::Worksheet* sheet = ActiveRecordSheet();
  xl::Application* host = State().HostApplication;
  if (sheet == nullptr) return TimedMsgBox(kFailure, "提示", 0, 2500);
  if (host->Selection().AreasCount() > 1) return TimedMsgBox("不支持多个选择区域删除数据操作", "提示", 64, 2500);
  if (!SheetDataFilesWritable(sheet->Name())) return;
  long rows = 0;
  try {
    if (sheet->Name() != "项目明细规则") rows = RowsToDelete(*host, *sheet);
  } catch (const std::exception&) {
    return TimedMsgBox(kFailure, "提示", 0, 2500);
  }
  // A selection of blank rows names nothing to delete: no question is asked and nothing is said to
  // have been deleted.
  if (rows == 0 && sheet->Name() != "项目明细规则") return TimedMsgBox("选择区域没有数据", "提示", 0, 2500);
  const std::string question = DeletionQuestion(sheet->Name(), rows);
  if (forms::MsgBox(question, forms::vbYesNo + forms::vbInformation, "提示") == forms::vbNo) return;
  const std::string n = sheet->Name();

  if (n == "看板") {
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return;
    Branch b{local, n, true, [](RowStatement& st, xl::Worksheet& sheet, long row) {
               if (!NumberedRow(sheet, row)) return false;
               st.Match("工作薄", CellText(sheet, row, 20));
               st.Match("工作表", CellText(sheet, row, 21));
               return true;
             }};
    return Finish(DeleteRows(*host, *sheet, b));
  }
  if (n == "通讯录" || n == "发件箱") {
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return;
    return Finish(DeleteRows(*host, *sheet, ByStoredEntry(local, n)));
  }
  if (n == "批量打印") return TimedMsgBox("批量打印表不删除数据", "提示", 0, 2000);
  if (n == "动态下拉列表") {
    if (!CheckDeleteRight()) return;
    Branch b{system, n, true, [](RowStatement& st, xl::Worksheet& sheet, long row) {
               st.Match("要填写工作表", CellText(sheet, row, 3));
               st.Match("要填写区域", CellText(sheet, row, 4));
               return true;
             }, true};
    return Finish(DeleteRows(*host, *sheet, b));
  }
  if (IsOneOf(n, {"单列录入规则设置", "单列录入基础数据", "多列录入规则设置"})) {
    if (!CheckDeleteRight()) return;
    return Finish(DeleteRows(*host, *sheet, ByStoredEntry(system, n)));
  }
  if (n == "收藏夹") {
    // The sheet and the ribbon's favourites come from the program folder's system database.
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return;
    Branch b{local, n, true, [](RowStatement& st, xl::Worksheet& sheet, long row) {
               st.Match("分组", CellText(sheet, row, 1));
               st.Match("标题", CellText(sheet, row, 2));
               st.Match("路径", CellText(sheet, row, 3));
               return true;
             }};
    return Finish(DeleteRows(*host, *sheet, b));
  }
  if (n == "项目明细规则") return RemoveKeyDefinition(*sheet, system, GetRecordDatabasePath());
  if (n == "录入规则设置" || n == "输出规则设置") {
    if (!CheckDeleteRight()) return;
    Branch b{system, n, true, [](RowStatement& st, xl::Worksheet& sheet, long row) {
               if (!NumberedRow(sheet, row)) return false;
               st.Match("序号", CellValue(sheet, row, 1));
               st.Match("模板", CellText(sheet, row, 2));
               st.Match("主键", CellText(sheet, row, 3));
               return true;
             }};
    return Finish(DeleteRows(*host, *sheet, b));
  }
  if (IsOneOf(n, {"录入模板清单", "输出模板清单", "目录清单"}))
    return TimedMsgBox("数据由【项目明细规则】表生成\r\r请删除【项目明细规则】对应数据后再执行【配置→列表字段设置】", "提示", 64, 2000);
  DeleteSheetRecords(*host, *sheet, system, n);
}

}  // namespace qor
