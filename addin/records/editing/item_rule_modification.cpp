#include "addin/records/editing/item_rule_modification.h"

#include <map>
#include <memory>

#include "addin/records/editing/selected_rows_update.h"
#include "addin/records/editing/sheet_row_walk.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "common/timed_msgbox.h"
#include "platform/db/error.h"
#include "platform/db/identifier.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// The tables that hold one row per key beside its item rules.
constexpr const char* kItemListTables[] = {"目录清单", "录入模板清单", "输出模板清单"};


// A text that names a data type (备注 of an item row holds its type, not a remark of the key).
bool IsDataTypeWord(const std::string& text) { return ItemDataTypeText(ItemDataTypeOf(text)) == text; }

long PositionOf(const TableColumns& cols, const std::string& name) {
  for (long j = 0; j <= cols.Ub(); ++j)
    if (db::SameName(cols.names[j], name)) return j;
  return -1;
}

// Whether the record table built from the key's (or its group's) types exists: its types are then
// fixed. A base-data key has none to look for.
bool RecordTableExists(SheetKind kind, const std::string& record, const std::string& key, const std::string& group) {
  switch (kind) {
    case GroupInputSheet:
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case GroupNotShown:
      return !record.empty() && !ReadTableColumns(record, group).Empty();
    case KeyInputSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
    case KeyNotShown:
      return !record.empty() && !ReadTableColumns(record, key).Empty();
    default:
      return false;
  }
}

class ItemRuleRows {
 public:
  ItemRuleRows(xl::Worksheet& sheet, const TableColumns& cols, bool typeWritten)
      : sheet_(sheet), cols_(cols), typeWritten_(typeWritten) {}

  RowWriter Writer(db::Connection& cn) {
    cn_ = &cn;
    rules_ = std::make_unique<TableNames>(cn, "项目明细规则");
    return [this](long row) { Write(row); };
  }

 private:
  // 分组 and 主键 are never written; 多行 and 按分组 as flags; the type only while it is not fixed.
  void Write(long row) {
    const vb::Variant serial = CellValue(sheet_, row, 1);
    const long ub = cols_.Ub();
    if (NumberedRow(sheet_, row)) {
      RowStatement st(*cn_, *rules_);
      st.Match("序号", serial);
      st.Match("主键", vb::Variant(vb::CStr(CellValue(sheet_, row, 3))));
      for (long j = 3; j <= ub - 3; ++j)
        st.SetAsSaved(cols_.names[j], WrittenValue(CellValue(sheet_, row, j + 1), ValueRule::EmptyAsText, cols_.types[j]), row - 1);
      for (long j : {ub - 2, ub - 1}) st.Set(cols_.names[j], WrittenValue(CellValue(sheet_, row, j + 1), ValueRule::Flag, cols_.types[j]));
      if (typeWritten_)
        st.SetAsSaved(cols_.names[ub], WrittenValue(CellValue(sheet_, row, ub + 1), ValueRule::EmptyAsText, cols_.types[ub]), row - 1);
      st.UpdateFirstMatch();
    }
    const std::string text = vb::CStr(serial);
    if (vb::Len(text) >= 4 && vb::Val(vb::Right(text, 4)) == 1) UpdateListRows(row, text);
  }

  // The key's row in each list table (序号 the key number, 主键 the row's key) takes 按分组 from the
  // row's 按分组 cell and 备注 from its 备注 cell unless that holds a data type, by name, as the save
  // writes a new key's list rows.
  void UpdateListRows(long row, const std::string& serial) {
    const vb::Variant keyNumber(vb::Val(vb::Left(serial, vb::Len(serial) - 4)));
    const vb::Variant key(vb::CStr(CellValue(sheet_, row, 3)));
    const long byGroup = PositionOf(cols_, "按分组");
    const long remark = PositionOf(cols_, "备注");
    for (const char* table : kItemListTables) {
      RowStatement st(*cn_, ListNames(table));
      st.Match("序号", keyNumber);
      st.Match("主键", key);
      if (byGroup >= 0) st.Set("按分组", WrittenValue(CellValue(sheet_, row, byGroup + 1), ValueRule::Flag, "adBoolean"));
      if (remark >= 0) {
        const vb::Variant text = CellValue(sheet_, row, remark + 1);
        if (!IsDataTypeWord(vb::CStr(text))) st.Set("备注", WrittenValue(text, ValueRule::EmptyAsText, "adVarWChar"));
      }
      st.UpdateFirstMatch();
    }
  }

  // A list table that cannot be read ends the run with "请不要更改系统设置".
  const TableNames& ListNames(const std::string& table) {
    auto it = lists_.find(table);
    if (it != lists_.end()) return *it->second;
    try {
      return *lists_.emplace(table, std::make_unique<TableNames>(*cn_, table)).first->second;
    } catch (const db::Error&) {
      throw SystemSettingsChanged();
    }
  }

  xl::Worksheet& sheet_;
  const TableColumns& cols_;
  bool typeWritten_;
  db::Connection* cn_ = nullptr;
  std::unique_ptr<TableNames> rules_;
  std::map<std::string, std::unique_ptr<TableNames>> lists_;
};

}  // namespace

void ModifyItemRules(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& record) {
  const TableColumns cols = ReadTableColumns(system, "项目明细规则");
  if (cols.Empty()) return;
  // The first data row decides for the whole run.
  const std::string key0 = vb::CStr(sheet.Cells(2, 3).Value());
  const std::string group0 = vb::CStr(sheet.Cells(2, 2).Value());
  const SheetKind kind = GetSheetKind(system, key0);
  if (kind == NotRecordSheet) return TimedMsgBox("未查询到【" + key0 + "】表", "提示", 0, 2500);
  const bool typeWritten = kind != BaseDataSheet && !RecordTableExists(kind, record, key0, group0);
  ItemRuleRows rows(sheet, cols, typeWritten);
  if (!UpdateSelectedRows(host, sheet, system, [&](db::Connection& cn) { return rows.Writer(cn); }, false)) return;
  RestoreSheetProtection(sheet, "A:A");
  ShowRecordsModified();
}

}  // namespace qor
