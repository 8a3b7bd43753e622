/*
 * Turns names and sizes into column definitions and has CreateTableInTransaction replace the table
 * with them. Types follow from position and table name, never from the field name, so adding or
 * reordering fields changes types.
 */
#include "addin/records/store/table_from_field_list.h"

#include "addin/records/store/table_creation.h"
#include "common/timed_msgbox.h"
#include "platform/db/types.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

enum class FieldKind { Integer, Text, YesNo };

// last is the final index, not the count: for 启动打开文件 with four fields it is 3, so positions 1 and
// 2 are text and 3 is Yes/No. Position 0 is tested first and stays Integer even when it equals
// last - 2.
FieldKind KindAt(const std::string& table, long position, long last) {
  if (position == 0) return FieldKind::Integer;
  const bool beforeLast = position == last - 2 || position == last - 1;
  if (table == "启动打开文件") return beforeLast ? FieldKind::Text : FieldKind::YesNo;
  if (table == "看板") return FieldKind::Text;
  return beforeLast ? FieldKind::YesNo : FieldKind::Text;
}

std::string Declaration(FieldKind kind, const std::string& size) {
  switch (kind) {
    case FieldKind::Integer: return db::DeclaredTypeOf(db::DataType::Integer);
    case FieldKind::YesNo: return db::DeclaredTypeOf(db::DataType::Boolean);
    case FieldKind::Text: break;
  }
  // Only text uses the size; the other kinds return above and ignore it.
  return db::DeclaredTypeOf(db::DataType::VarWChar, static_cast<long>(vb::Val(size)));
}

}  // namespace

bool CreateTableFromFieldList(const std::string& databasePath, const FieldList& fields,
                              const std::string& tableName) {
  std::vector<db::ColumnDef> columns;
  const long last = static_cast<long>(fields.size()) - 1;
  for (long i = 0; i <= last; ++i) {
    const FieldListEntry& field = fields[static_cast<std::size_t>(i)];
    columns.push_back({field.name, Declaration(KindAt(tableName, i, last), field.size)});
  }
  const bool created = CreateTableInTransaction(databasePath, tableName, columns, {}, true);
  if (!created) TimedMsgBox("主键名称不符合程序要求，请修改后再次设置", "Morvel工具箱", 0, 1200);
  return created;
}

}  // namespace qor
