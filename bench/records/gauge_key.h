// The key 量具 the record benchmarks work on: six items (编号 主键, 规格 文本, 长度 数字, 宽度 数字,
// 件数 整数, 备注 文本) in 项目明细规则 and its empty record table in the record database.
#pragma once

#include <string>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/db/connection.h"
#include "tests/addin/records/item_detail_table_sql.h"

namespace qorbench {

// With `tolerances`, 长度 is 10 ±0.05 (control limits ±0.03) and 宽度 5 ±0.1 (control limits ±0.05);
// without, neither has limits. An item without
// limits holds "/" in its four limit fields, as the item rules saved through the ribbon must.
inline void DefineGaugeKey(bool tolerances) {
  const std::string length = tolerances ? "'10', '0.05', '0.03', '-0.03', '-0.05'" : "'', '/', '/', '/', '/'";
  const std::string width = tolerances ? "'5', '0.1', '0.05', '-0.05', '-0.1'" : "'', '/', '/', '/', '/'";
  db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
  cn.ExecuteScript(
      std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (10001, '质检', '量具', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (10002, '质检', '量具', '规格', '', '', '/', '/', '/', '/', '', '规格', '', 0, 0, '文本');"
      "INSERT INTO 项目明细规则 VALUES (10003, '质检', '量具', '长度', '', " + length + ", '', '长度', '', 0, 0, '数字');"
      "INSERT INTO 项目明细规则 VALUES (10004, '质检', '量具', '宽度', '', " + width + ", '', '宽度', '', 0, 0, '数字');"
      "INSERT INTO 项目明细规则 VALUES (10005, '质检', '量具', '件数', '', '', '/', '/', '/', '/', '', '件数', '', 0, 0, '整数');"
      "INSERT INTO 项目明细规则 VALUES (10006, '质检', '量具', '备注', '', '', '/', '/', '/', '/', '', '备注', '', 0, 0, '文本');");
  const auto layout = qor::RecordTableLayoutOf(qor::ReadItemRows(qor::GetSystemDatabasePath(), "量具"));
  qor::CreateTableInTransaction(qor::GetRecordDatabasePath(), "量具", layout.columns, layout.primaryKey, false);
}

}  // namespace qorbench
