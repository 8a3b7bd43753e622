#include "addin/records/editing/record_modification.h"

#include <array>
#include <functional>
#include <string_view>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/sheet_row_walk.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/timed_msgbox.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "platform/xl/application.h"
#include "platform/xl/range.h"
#include "platform/xl/worksheet.h"

namespace qor {
namespace {

constexpr const char* kFailure = "操作未完成，请先查询，再修改数据";

// A run of one family: the database, the column list and the statement of one sheet row.
struct Family {
  std::string database;
  ValueRule rule = ValueRule::AsRead;
  // True when the row is written; false skips it.
  bool (*rowTest)(xl::Worksheet& sheet, long row) = nullptr;
  // Fills the match and the written fields of the row.
  std::function<void(RowStatement&, xl::Worksheet&, long, const TableColumns&)> fill;
};

vb::Variant Cell(xl::Worksheet& sheet, long row, long column) { return sheet.Cells(row, column).Value(); }

// C(1) > 0: a number above 0 (an empty cell or a text fails).
bool NumberedRow(xl::Worksheet& sheet, long row) {
  const vb::Variant c = Cell(sheet, row, 1);
  return c.IsNumber() && vb::CDbl(c) > 0;
}
bool EveryRow(xl::Worksheet&, long) { return true; }

// Names 1..ub from C(2)..C(ub+1) by the family's rule.
void SetFieldsFromSecond(RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols, ValueRule rule) {
  for (long j = 1; j <= cols.Ub(); ++j) st.Set(cols.names[j], WrittenValue(Cell(sheet, row, j + 1), rule, cols.types[j]));
}

// Walks the selected rows as one transaction; any failure writes nothing and tells the user.
void RunFamily(xl::Application& host, xl::Worksheet& sheet, const std::string& name, const Family& family) {
  const TableColumns cols = ReadTableColumns(family.database, name);
  if (cols.Empty()) return TimedMsgBox("请不要更改程序设置", "提示", 64, 2500);
  LoosenSheetProtection(sheet);
  try {
    db::Connection cn(ConnectionString(family.database));
    db::Transaction tx(cn);
    if (host.Selection().Count() > 0) {
      for (long row : SelectedDataRows(host)) {
        if (!family.rowTest(sheet, row)) continue;
        RowStatement st(cn, name);
        family.fill(st, sheet, row, cols);
        st.UpdateFirstMatch();
      }
    }
    tx.Commit();
  } catch (const std::exception&) {
    State().EventsSuspended = false;
    return TimedMsgBox(kFailure, "提示", 0, 2500);
  }
  RestoreSheetProtection(sheet, "A:A");
  TimedMsgBox("数据修改完成", "提示", 0, 2500);
}

Family ByNumber(const std::string& database, ValueRule rule) {
  Family f{database, rule, &NumberedRow, nullptr};
  f.fill = [rule](RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols) {
    st.Match(cols.names[0], Cell(sheet, row, 1));
    SetFieldsFromSecond(st, sheet, row, cols, rule);
  };
  return f;
}

// The rule tables: matched on 序号 and the text fields up to name ub−4 (序号, 模板, 主键 for the
// seven-field rows), all fields but 序号 written with the empty cell as empty text.
Family RuleTable(const std::string& database) {
  Family f{database, ValueRule::EmptyAsText, &NumberedRow, nullptr};
  f.fill = [](RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols) {
    for (long j = 0; j <= cols.Ub() - 4; ++j) {
      const vb::Variant c = Cell(sheet, row, j + 1);
      st.Match(cols.names[j], j == 0 ? c : vb::Variant(vb::CStr(c)));
    }
    SetFieldsFromSecond(st, sheet, row, cols, ValueRule::EmptyAsText);
  };
  return f;
}

// The template lists: every walked row, matched on C(3) and C(4), only name 1 written.
Family TemplateList(const std::string& database) {
  Family f{database, ValueRule::EmptyAsText, &EveryRow, nullptr};
  f.fill = [](RowStatement& st, xl::Worksheet& sheet, long row, const TableColumns& cols) {
    st.Match(cols.names[2], vb::Variant(vb::CStr(Cell(sheet, row, 3))));
    st.Match(cols.names[3], vb::Variant(vb::CStr(Cell(sheet, row, 4))));
    st.Set(cols.names[1], WrittenValue(Cell(sheet, row, 2), ValueRule::EmptyAsText, cols.types[1]));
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
  if (sheet == nullptr) return TimedMsgBox(kFailure, "提示", 0, 2500);
  const std::string n = sheet->Name();

  if (n == "看板" || n == "动态下拉列表") return TimedMsgBox("【" + n + "】请先删除，再添加数据进行修改", "提示", 0, 2500);
  if (n == "批量打印") return TimedMsgBox("批量打印表不修改数据", "提示", 0, 2000);
  if (n == "收藏夹") return TimedMsgBox(n + "请更新数据后执行保存操作完成修改", "提示", 64, 2500);
  if (n == "目录清单") return TimedMsgBox("数据由项目明细规则表自动生成，不能保存", "提示", 64, 2000);
  if (n == "通讯录" || n == "发件箱") {
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return;
    return RunFamily(*host, *sheet, n, ByNumber(local, ValueRule::AsRead));
  }
  if (IsOneOf(n, {"单列录入规则设置", "单列录入基础数据", "多列录入规则设置"})) {
    if (!CheckModifyRight()) return;
    return RunFamily(*host, *sheet, n, ByNumber(system, ValueRule::AsRead));
  }
  if (n == "录入规则设置" || n == "输出规则设置") {
    if (!CheckModifyRight()) return;
    return RunFamily(*host, *sheet, n, RuleTable(system));
  }
  if (n == "录入模板清单" || n == "输出模板清单") {
    if (!CheckModifyRight()) return;
    return RunFamily(*host, *sheet, n, TemplateList(system));
  }
  // 项目明细规则 and the record and base-data sheets are written by their own steps.
}

}  // namespace qor
