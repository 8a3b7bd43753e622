#include "addin/records/editing/key_definition_removal.h"

#include <filesystem>
#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/sheet_row_walk.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kCR = "\r";
constexpr const char* kRecordSchema = "记录库";
constexpr const char* kLocalSchema = "本机库";

// The tables that hold the key's rows in the system database, with the column compared with the key.
struct KeyRows {
  const char* table;
  const char* column;
};
constexpr KeyRows kKeyRows[] = {{"项目明细规则", "主键"}, {"目录清单", "主键"},     {"录入模板清单", "主键"},
                                {"输出模板清单", "主键"}, {"录入规则设置", "主键"}, {"输出规则设置", "主键"}};
// The saved column widths live in the program folder's system database, where the width commands keep them.
constexpr KeyRows kColumnWidths = {"字段宽度", "工作表名称"};

bool IsGroupKind(SheetKind kind) {
  return kind == GroupInputSheet || kind == GroupRecordSheet || kind == GroupDirectRecordSheet || kind == GroupNotShown;
}

// The key's stored table: its base-data table in the system database, else the record table of its
// group or its own in the record database; none when it was never generated. A database that exists
// and cannot be read raises: a table it may hold is never taken for one that was never generated.
struct StoredTable {
  std::string name;
  bool inRecordDatabase = false;
};
std::optional<StoredTable> StoredTableOf(SheetKind kind, const std::string& key, const std::string& group,
                                         const std::string& system, const std::string& record) {
  const bool inRecord = kind != BaseDataSheet;
  const std::string name = IsGroupKind(kind) ? group : key;
  if (inRecord && (record.empty() || !std::filesystem::exists(record))) return std::nullopt;
  db::Connection cn(ConnectionString(inRecord ? record : system));
  if (!db::Catalog(cn).HasTable(name)) return std::nullopt;
  return StoredTable{name, inRecord};
}

bool ConfirmDrop(SheetKind kind, const std::string& table) {
  const std::string tail = IsGroupKind(kind) ? "】对应【项目明细规则/输出(录入)模板(规则)/记录】对应记录"
                                             : "】对应【项目明细规则/输出模板/录入模板/记录】对应记录";
  const std::string text = "【" + table + "】记录表已正式生成，将清空全部记录，有数据需先导出" + kCR + kCR + "重新设置将删除【" +
                           table + tail + kCR + kCR + "确认全部删除吗";
  return forms::MsgBox(text, forms::vbYesNo + forms::vbInformation, "提示") == forms::vbYes;
}

void DeleteKeyRows(db::Connection& cn, const KeyRows& rows, const std::string& key, const std::string& schema = {}) {
  TableNames names(cn, rows.table, schema);
  RowStatement st(cn, names);
  st.Match(rows.column, vb::Variant(key));
  st.DeleteMatches();
}

// Drops the stored table and deletes the key's rows in one transaction over the system database
// and, attached to it, the record database and the program folder's copy; raises on any failure,
// which leaves every file as it was.
void RemoveStoredDefinition(const std::string& system, const std::string& record, const std::optional<StoredTable>& drop,
                            const std::string& key) {
  db::Connection cn(ConnectionString(system));
  const bool recordDrop = drop && drop->inRecordDatabase;
  if (recordDrop) cn.Attach(record, kRecordSchema);
  const std::string local = GetLocalSystemDatabasePath();
  const bool widthsElsewhere = !local.empty() && !std::filesystem::equivalent(local, system);
  if (widthsElsewhere) cn.Attach(local, kLocalSchema);
  db::Transaction tx(cn);
  if (drop) {
    db::Catalog catalog = recordDrop ? db::Catalog(cn, kRecordSchema) : db::Catalog(cn);
    catalog.DropTable(drop->name);
  }
  for (const KeyRows& rows : kKeyRows) DeleteKeyRows(cn, rows, key);
  DeleteKeyRows(cn, kColumnWidths, key, widthsElsewhere ? kLocalSchema : "");
  tx.Commit();
}

}  // namespace

void RemoveKeyDefinition(xl::Worksheet& sheet, const std::string& system, const std::string& record) {
  if (!CheckDeleteRight()) return;
  const xl::Range used = sheet.UsedRange();
  const long n = used.Row() + used.Rows().Count() - 1;
  const std::string key = vb::CStr(sheet.Cells(2, 3).Value());
  if (key.empty()) return;
  // Only the rows of one key may stand on the sheet.
  for (long r = 3; r <= n; ++r) {
    const std::string other = vb::CStr(sheet.Cells(r, 3).Value());
    if (!other.empty() && other != key)
      return TimedMsgBox(std::string("【C】列数据必须一致才能删除") + kCR + kCR + "请选择选项卡" + FieldCaption("主键") + "对应选项",
                         "取消操作提示", 48, 2500);
  }
  const SheetKind kind = GetSheetKind(system, key);
  if (kind == NotRecordSheet) return TimedMsgBox("未查询到【" + key + "】表", "提示", 0, 2500);
  try {
    const std::optional<StoredTable> drop = StoredTableOf(kind, key, vb::CStr(sheet.Cells(2, 2).Value()), system, record);
    if (drop && !ConfirmDrop(kind, drop->name)) return;
    // The sheet is opened before the tables change: one the add-in cannot open (a password it does
    // not know) leaves every table as it was.
    State().EventsSuspended = true;
    sheet.Unprotect("");
    RemoveStoredDefinition(system, record, drop, key);
    // The item rows stay on the sheet for editing, without their 序号; the sheet is left open.
    if (n > 1) sheet.Range("A2:A" + std::to_string(n)).Clear();
    sheet.Cells().SetLocked(false);
  } catch (const std::exception&) {
    State().EventsSuspended = false;
    return TimedMsgBox("操作未完成，请先查询，再删除数据", "提示", 0, 2500);
  }
  State().EventsSuspended = false;
  TimedMsgBox("【" + key + "】数据初始化完成", "提示", 0, 2500);
}

}  // namespace qor
