#include "addin/records/editing/record_sheet_modification.h"

#include <memory>
#include <optional>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/selected_rows_update.h"
#include "addin/records/editing/sheet_row_walk.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_kind.h"
#include "common/timed_msgbox.h"
#include "platform/db/error.h"
#include "platform/db/identifier.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {


// The key item of a key's item rows: its position, or none (also for a key without item rows).
std::optional<long> KeyItemOf(const vb::Variant& items) {
  return items.IsArray() ? KeyItemPosition(items) : std::nullopt;
}

// How a record-table column takes its cell, by the data type of its item: every type the value as
// the column takes it, as the save stores it (数字, 整数 and 货币 a number, 日期 a date, 逻辑 True for 1
// and TRUE, False for 0 and FALSE: a text that is none is refused as the save refuses it). An empty
// cell stores No in a Yes/No column, no value in a number or date column and the empty text in a
// text column.
ValueRule RuleOfItemType(ItemDataType type) {
  return type == ItemDataType::ItemTypeBoolean ? ValueRule::Logical : ValueRule::EmptyAsText;
}

// One row of a base-data or record sheet: skipped when its key cell is empty, else the stored row
// whose key column holds the cell's text gets every other column of the sheet row. A value a column
// refuses ends the run as it ends the save, naming the record (the sheet row less the caption row)
// and the column: the stored value stays.
struct KeyedRows {
  xl::Worksheet& sheet;
  std::string table;
  std::string keyColumn;
  long keyItem = 0;
  // The rule and ADO type of each table column, in table order; the key column is not written.
  std::vector<std::string> names;
  std::vector<ValueRule> rules;
  std::vector<std::string> types;

  RowWriterMaker Maker() const {
    return [this](db::Connection& cn) -> RowWriter {
      auto checked = std::make_shared<TableNames>(cn, table);
      return [this, checked, cn = &cn](long row) {
        const vb::Variant key = CellValue(sheet, row, keyItem + 1);
        if (IsEmptyText(key)) return;
        RowStatement st(*cn, *checked);
        st.MatchKey(keyColumn, vb::CStr(key));
        for (std::size_t j = 0; j < names.size(); ++j) {
          if (db::SameName(names[j], keyColumn)) continue;
          const vb::Variant value = WrittenValue(CellValue(sheet, row, static_cast<long>(j) + 1), rules[j], types[j]);
          st.SetAsSaved(names[j], value, row - 1);
        }
        st.UpdateFirstMatch();
      };
    };
  }
};

// Kind 1: table N of the system database, columns named by the items' 别名; afterwards every cell
// is unlocked and the sheet stays as loosened.
void ModifyBaseData(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& n) {
  const std::optional<long> k = KeyItemOf(ReadItemRows(system, n));
  if (!k) return TimedMsgBox("没有设置主键，无法修改数据，可请删除后再添加", "提示", 0, 2500);
  const TableColumns cols = ReadTableColumns(system, n);
  if (cols.Empty()) return TimedMsgBox("请不要更改程序设置", "提示", 64, 2500);
  if (*k > cols.Ub()) return TimedMsgBox(kModifyFailure, "提示", 0, 2500);
  KeyedRows rows{sheet, n, cols.names[*k], *k, cols.names, std::vector<ValueRule>(cols.names.size(), ValueRule::Text),
                 cols.types};
  if (!UpdateSelectedRows(host, sheet, system, rows.Maker())) return;
  State().EventsSuspended = false;
  sheet.Cells().SetLocked(false);
  ShowRecordsModified();
}

// Kinds 3, 4, 6, 7: the record table of a group (named after the group, items of its first key
// entered by group) or of a key, columns named by type and position.
void ModifyRecordTable(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& record,
                       const std::string& n, SheetKind kind) {
  const RecordSheetTable sheetTable = RecordTableOfSheet(system, n, kind);
  if (sheetTable.key.empty()) return;
  const std::string& table = sheetTable.table;
  const vb::Variant items = ReadItemRows(system, sheetTable.key);
  // A key without any item row has no key item to look for: the run's failure.
  if (!items.IsArray()) return TimedMsgBox(kModifyFailure, "提示", 0, 2500);
  const std::optional<long> k = KeyItemPosition(items);
  if (!k) return TimedMsgBox("没有设置主键，无法修改数据", "提示", 64, 2500);
  const TableColumns cols = ReadTableColumns(record, table);
  if (cols.Empty()) return TimedMsgBox("请不要更改程序设置", "提示", 64, 2500);
  // A column the items do not describe cannot be written.
  if (cols.Ub() >= RowCount(items)) return TimedMsgBox(kModifyFailure, "提示", 0, 2500);
  const long typeField = items.AsArray().UBound(1);
  std::vector<ValueRule> rules;
  for (long j = 0; j <= cols.Ub(); ++j) rules.push_back(RuleOfItemType(ItemDataTypeOf(FieldText(FieldAt(items, typeField, j)))));
  KeyedRows rows{sheet, table, "主键" + std::to_string(*k), *k, cols.names, rules, cols.types};
  if (!UpdateSelectedRows(host, sheet, record, rows.Maker())) return;
  // A group's record sheet ends with its key column locked and protected; a key's stays as loosened.
  if (sheetTable.group) RestoreSheetProtection(sheet, *k + 1);
  else State().EventsSuspended = false;
  ShowRecordsModified();
}

}  // namespace

void ModifyRecordSheet(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& record,
                       const std::string& name) {
  const SheetKind kind = GetSheetKind(system, name);
  switch (kind) {
    case BaseDataSheet:
      return ModifyBaseData(host, sheet, system, name);
    case GroupInputSheet:
    case KeyInputSheet:
      return TimedMsgBox("请在【" + name + "记录】表中查询后修改", "提示", 0, 2500);
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
      return ModifyRecordTable(host, sheet, system, record, name, kind);
    default:  // no record sheet, or one whose key or group is not shown: nothing is written
      return TimedMsgBox("1.没有设置规则\r2.没有打开对应录入或记录工作表\r3.本工作表不支持保存数据", "提示", 0, 5000);
  }
}

}  // namespace qor
