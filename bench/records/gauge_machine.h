// The key 量具 the record benchmarks work on, six items (编号 主键, 规格 文本, 长度 数字, 宽度 数字, 件数
// 整数, 备注 文本) in 项目明细规则 with its record table in the record database, the records they fill
// it with, and the machine they run on: the record system in use and a host whose active sheet is
// the key's own sheet.
#pragma once

#include <malloc.h>

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/records/record_store_calls.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "bench/peak_memory.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace qorbench {

inline constexpr long kGaugeColumns = 6;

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

// The key of record r (from 1): Q-r.
inline std::string GaugeKey(long r) { return "Q-" + std::to_string(r); }

// Records 1 to rows of the key without limits as one block of sheet values (rows and columns from 1).
inline vb::Array GaugeRecords(long rows) {
  vb::Array block(1, rows, 1, kGaugeColumns);
  for (long r = 1; r <= rows; ++r) {
    block(r, 1) = vb::Variant(GaugeKey(r));
    block(r, 2) = vb::Variant("规格" + std::to_string(r % 9));
    block(r, 3) = vb::Variant(10 + (r % 7) * 0.125);
    block(r, 4) = vb::Variant(5 + (r % 5) * 0.5);
    block(r, 5) = vb::Variant(static_cast<double>(r % 100));
    block(r, 6) = vb::Variant("批次" + std::to_string(r % 100));
  }
  return block;
}

// Stores the first count rows of block in the record table in one transaction; a key stored already
// is passed over.
inline void StoreGaugeRecords(const vb::Array& block, long count) {
  db::Connection cn(qor::ConnectionString(qor::GetRecordDatabasePath()));
  db::Transaction t(cn);
  for (long r = 1; r <= count; ++r) {
    db::Params p;
    for (long c = 1; c <= kGaugeColumns; ++c) p.push_back(block(r, c));
    cn.Execute("INSERT OR IGNORE INTO 量具 VALUES (?, ?, ?, ?, ?, ?)", p);
  }
  t.Commit();
}

// A machine with the record system in use (its record database written as the add-in writes it, the
// record store's calls installed as the add-in does when it starts, the validation switch off), key
// 量具 defined, and a host whose active sheet is the key's own sheet, empty.
struct GaugeMachine {
  explicit GaugeMachine(bool tolerances = false) {
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    qor::InstallRecordStoreCalls();
    DefineGaugeKey(tolerances);
    sheet = &app.Workbooks().Add().WorksheetAt(1);
    sheet->SetName("量具");
    sheet->Activate();
    qor::State().HostApplication = &app;
    qor::State().ValidationOn = false;
  }
  ~GaugeMachine() {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  GaugeMachine(const GaugeMachine&) = delete;
  GaugeMachine& operator=(const GaugeMachine&) = delete;

  qortest::TempMachine machine{true};
  std::filesystem::path recordDatabase = qortest::MakeRecordDatabase(machine);
  forms::ScriptDriver driver;
  xl::Application app;
  xl::Worksheet* sheet = nullptr;
};

// A new peak of resident memory, the memory a previous run gave back returned to the system first.
inline void StartPeak() {
  malloc_trim(0);
  bench::ResetPeak();
}

}  // namespace qorbench
