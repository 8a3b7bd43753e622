#include "addin/records/editing/record_modification.h"

#include <functional>
#include <memory>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/item_rule_modification.h"
#include "addin/records/editing/record_sheet_modification.h"
#include "addin/records/editing/selected_rows_update.h"
#include "addin/records/editing/sheet_row_walk.h"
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
  // Rows matched by column A's 序号: a row whose 序号 another row of the sheet shows as well is no
  // entry of its own, and the run is refused before anything is written.
  bool byStoredEntry = false;
};

// The selected rows that fail the stored-entry rule, each named with the cause; empty when none.
std::string RefusedRows(xl::Application& host, xl::Worksheet& sheet, const std::string& database,
                        const std::string& name, const TableColumns& cols) {
  if (host.Selection().Count() == 0) return {};
  db::Connection cn(ConnectionString(database));
  const std::vector<SheetRowCells> shown = SheetRowsOf(sheet, static_cast<long>(cols.names.size()));
  std::string text;
  for (long row : SelectedDataRows(host)) {
    if (!NumberedRow(sheet, row)) continue;
    const RowEntry entry = EntryOfRow(cn, name, shown, row, false);
    if (entry.fault == EntryFault::SharedNumber && text.find(EntryFaultText(row, entry)) == std::string::npos)
      text += (text.empty() ? "" : "\r") + EntryFaultText(row, entry);
  }
  return text;
}

bool EveryRow(xl::Worksheet&, long) { return true; }

// Names 1..ub from C(2)..C(ub+1) by the family's rule.
void SetFieldsFromSecond(RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols, ValueRule rule) {
  for (long j = 1; j <= cols.Ub(); ++j) st.Set(cols.names[j], WrittenValue(CellValue(sheet, row, j + 1), rule, cols.types[j]));
}

// Walks the selected rows as one transaction; any failure writes nothing and tells the user.
void RunFamily(xl::Application& host, xl::Worksheet& sheet, const std::string& name, const Family& family) {
  const TableColumns cols = ReadTableColumns(family.database, name);
  if (cols.Empty()) return TimedMsgBox("请不要更改程序设置", "提示", 64, 2500);
  if (family.byStoredEntry) {
    std::string refused;
    try {
      refused = RefusedRows(host, sheet, family.database, name, cols);
    } catch (const std::exception&) {
      return TimedMsgBox(kModifyFailure, "提示", 0, 2500);
    }
    if (!refused.empty()) return TimedMsgBox(refused + "\r数据未修改", "提示", 0, 3000);
  }
  const bool done = UpdateSelectedRows(host, sheet, family.database, [&](db::Connection& cn) -> RowWriter {
    auto names = std::make_shared<TableNames>(cn, name);
    return [&, names, cn = &cn](long row) {
      if (!family.rowTest(sheet, row)) return;
      RowStatement st(*cn, *names);
      family.fill(st, sheet, row, cols);
      st.UpdateFirstMatch();
    };
  });
  if (!done) return;
  RestoreSheetProtection(sheet, "A:A");
  ShowRecordsModified();
}

Family ByNumber(const std::string& database) {
  Family f{database, &NumberedRow, nullptr, true};
  f.fill = [](RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols) {
    st.Match(cols.names[0], CellValue(sheet, row, 1));
    SetFieldsFromSecond(st, sheet, row, cols, ValueRule::AsRead);
  };
  return f;
}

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

  if (n == "看板" || n == "动态下拉列表") return TimedMsgBox("【" + n + "】请先删除，再添加数据进行修改", "提示", 0, 2500);
  if (n == "批量打印") return TimedMsgBox("批量打印表不修改数据", "提示", 0, 2000);
  if (n == "收藏夹") return TimedMsgBox(n + "请更新数据后执行保存操作完成修改", "提示", 64, 2500);
  if (n == "目录清单") return TimedMsgBox("数据由项目明细规则表自动生成，不能保存", "提示", 64, 2000);
  if (n == "通讯录" || n == "发件箱") {
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return;
    return RunFamily(*host, *sheet, n, ByNumber(local));
  }
  if (IsOneOf(n, {"单列录入规则设置", "单列录入基础数据", "多列录入规则设置"})) {
    if (!CheckModifyRight()) return;
    return RunFamily(*host, *sheet, n, ByNumber(system));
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
