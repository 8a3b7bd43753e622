#include "addin/records/editing/record_modification.h"

#include <functional>
#include <map>
#include <memory>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/item_rule_modification.h"
#include "addin/records/editing/record_sheet_modification.h"
#include "addin/records/editing/selected_rows_update.h"
#include "addin/records/editing/sheet_row_walk.h"
#include "addin/records/store/sheet_data_files.h"
#include "addin/records/store/stored_entry.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/timed_msgbox.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// A family of system tables: the database, the row test and the match and written fields of one row.
struct Family {
  std::string database;
  // True when the row is written; false skips it.
  bool (*rowTest)(xl::Worksheet& sheet, long row) = nullptr;
  // Fills the match and the written fields of the row.
  std::function<void(RowStatement&, xl::Worksheet&, long, const TableColumns&)> fill;
  // Rows taken for the stored entries they are by the stored-entry rule (and written to them by 序号).
  bool byStoredEntry = false;
};

// The selected rows of a family matched by the stored-entry rule: the entry each row is, or the
// rows refused, each named with the cause. A row is refused when it is no stored entry (never saved,
// or naming one the table no longer holds), when it changes a mail already sent, when its 序号 is shown by another row too or names an
// entry another row shows, when it repeats another row's entry, and when the keys it gives its entry
// are another stored entry's. Blank rows are passed over.
struct SelectedEntries {
  std::map<long, long long> entries;  // sheet row -> the 序号 of the stored entry it is
  std::string refused;
};

SelectedEntries EntriesOfSelectedRows(xl::Application& host, xl::Worksheet& sheet, const std::string& database,
                                      const std::string& name, const TableColumns& cols) {
  SelectedEntries found;
  if (host.Selection().Count() == 0) return found;
  db::Connection cn(ConnectionString(database));
  const SheetEntries entries(cn, name, SheetRowsOf(sheet, static_cast<long>(cols.names.size())));
  std::vector<std::pair<long, long long>> changed;
  auto refuse = [&found](const std::string& text) {
    if (found.refused.find(text) == std::string::npos) found.refused += (found.refused.empty() ? "" : "\r") + text;
  };
  const long lastRow = static_cast<long>(entries.Rows().size()) + 1;
  for (long row : SelectedDataRows(host)) {
    if (row > lastRow) continue;
    if (entries.IsBlankRow(row) && !ShownNumber(entries.Rows()[row - 2])) continue;
    const RowEntry entry = entries.Of(row, true);
    // A mail marked as sent keeps what went out: a change of it is a new mail, not a correction.
    if (entry.fault == EntryFault::FieldsDiffer && entries.IsSent(entry.number)) {
      refuse("第" + std::to_string(row) + "行所指的邮件已发送，改动请先保存为新邮件");
      continue;
    }
    if (entry.fault == EntryFault::None || entry.fault == EntryFault::FieldsDiffer) {
      found.entries[row] = entry.number;
      changed.emplace_back(row, entry.number);
    } else {
      refuse(EntryFaultText(row, entry));
    }
  }
  for (const SheetEntries::KeyClash& clash : entries.KeyClashes(changed)) refuse(entries.KeyClashText(clash));
  return found;
}

bool EveryRow(xl::Worksheet&, long) { return true; }

// Names 1..ub from C(2)..C(ub+1) by the family's rule, each as the save stores it (a value a column
// refuses ends the run in the save's words, naming the record and the column).
void SetFieldsFromSecond(RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols, ValueRule rule) {
  for (long j = 1; j <= cols.Ub(); ++j)
    st.SetAsSaved(cols.names[j], WrittenValue(CellValue(sheet, row, j + 1), rule, cols.types[j]), row - 1);
}

// Walks the selected rows as one transaction; any failure writes nothing and tells the user.
void RunFamily(xl::Application& host, xl::Worksheet& sheet, const std::string& name, const Family& family) {
  const TableColumns cols = ReadTableColumns(family.database, name);
  if (cols.Empty()) return TimedMsgBox("请不要更改程序设置", "提示", 64, 2500);
  SelectedEntries selected;
  if (family.byStoredEntry) {
    try {
      selected = EntriesOfSelectedRows(host, sheet, family.database, name, cols);
    } catch (const std::exception&) {
      return TimedMsgBox(kModifyFailure, "提示", 0, 2500);
    }
    if (!selected.refused.empty()) return TimedMsgBox(selected.refused + "\r数据未修改", "提示", 0, 3000);
  }
  const bool done = UpdateSelectedRows(host, sheet, family.database, [&](db::Connection& cn) -> RowWriter {
    auto names = std::make_shared<TableNames>(cn, name);
    return [&, names, cn = &cn](long row) {
      RowStatement st(*cn, *names);
      if (family.byStoredEntry) {
        const auto entry = selected.entries.find(row);
        if (entry == selected.entries.end()) return;
        st.Match(cols.names[0], vb::Variant(static_cast<double>(entry->second)));
        SetFieldsFromSecond(st, sheet, row, cols, ValueRule::AsRead);
      } else {
        if (!family.rowTest(sheet, row)) return;
        family.fill(st, sheet, row, cols);
      }
      st.UpdateFirstMatch();
    };
  });
  if (!done) return;
  RestoreSheetProtection(sheet, "A:A");
  ShowRecordsModified();
}

// The address book, the outbox and the list tables: each selected row written to the stored entry it
// is, all fields but 序号 as read.
Family ByStoredEntry(const std::string& database) { return Family{database, nullptr, nullptr, true}; }

// The rule tables: matched on 序号 and the text fields up to name ub−4 (序号, 模板, 主键 for the
// seven-field rows), all fields but 序号 written with the empty cell as empty text.
Family RuleTable(const std::string& database) {
  Family f{database, &NumberedRow, nullptr};
  f.fill = [](RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols) {
    for (long j = 0; j <= cols.Ub() - 4; ++j) {
      const vb::Variant c = CellValue(sheet, row, j + 1);
      st.Match(cols.names[j], j == 0 ? c : vb::Variant(vb::CStr(c)));
    }
    SetFieldsFromSecond(st, sheet, row, cols, ValueRule::EmptyAsText);
  };
  return f;
}

// The template lists: every walked row, matched on C(3) and C(4), only name 1 written.
Family TemplateList(const std::string& database) {
  Family f{database, &EveryRow, nullptr};
  f.fill = [](RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols) {
    st.Match(cols.names[2], vb::Variant(vb::CStr(CellValue(sheet, row, 3))));
    st.Match(cols.names[3], vb::Variant(vb::CStr(CellValue(sheet, row, 4))));
    st.Set(cols.names[1], WrittenValue(CellValue(sheet, row, 2), ValueRule::EmptyAsText, cols.types[1]));
  };
  return f;
}

}  // namespace

void ModifyRecords(std::int16_t& /*operationCode*/, std::string& sheetName) {
  if (sheetName.empty()) return;
  const std::string system = GetSystemDatabasePath();
  if (system.empty()) return;
  xl::Worksheet* sheet = ActiveRecordSheet();
  xl::Application* host = State().HostApplication;
  if (sheet == nullptr) return TimedMsgBox(kModifyFailure, "提示", 0, 2500);
  const std::string n = sheet->Name();
  // The item-detail table's own rows are changed; its keys' record tables stay as they are.
  if (!SheetDataFilesWritable(n, false)) return;

  if (n == "看板" || n == "动态下拉列表") return TimedMsgBox("【" + n + "】请先删除，再添加数据进行修改", "提示", 0, 2500);
  if (n == "批量打印") return TimedMsgBox("批量打印表不修改数据", "提示", 0, 2000);
  if (n == "收藏夹") return TimedMsgBox(n + "请更新数据后执行保存操作完成修改", "提示", 64, 2500);
  if (n == "目录清单") return TimedMsgBox("数据由项目明细规则表自动生成，不能保存", "提示", 64, 2000);
  if (n == "通讯录" || n == "发件箱") {
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return;
    return RunFamily(*host, *sheet, n, ByStoredEntry(local));
  }
  if (IsOneOf(n, {"单列录入规则设置", "单列录入基础数据", "多列录入规则设置"})) {
    if (!CheckModifyRight()) return;
    return RunFamily(*host, *sheet, n, ByStoredEntry(system));
  }
  if (n == "录入规则设置" || n == "输出规则设置") {
    if (!CheckModifyRight()) return;
    return RunFamily(*host, *sheet, n, RuleTable(system));
  }
  if (n == "录入模板清单" || n == "输出模板清单") {
    if (!CheckModifyRight()) return;
    return RunFamily(*host, *sheet, n, TemplateList(system));
  }
  if (n == "项目明细规则") {
    if (!CheckModifyRight()) return;
    return ModifyItemRules(*host, *sheet, system, GetRecordDatabasePath());
  }
  // Any other sheet is a record or base-data sheet, written to the record database's tables or
  // the system database's base-data tables. No record database yet holds no record table: the
  // record tables say so as they do for a missing table.
  const std::string record = GetRecordDatabasePath();
  if (!CheckModifyRight()) return;
  ModifyRecordSheet(*host, *sheet, system, record, n);
}

}  // namespace qor
