// Saving the rows of a record sheet into its record table of Data.db (the stored-key check and insert
// of every row, one transaction), next to inserting the same rows with raw prepared SQLite statements. The save
// should cost at most 1.5 times the raw time and grow linearly with the row count.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr const char* kKey = "零件A";

// A machine with key 零件A (编号 主键, 长度 数字, 备注 文本) and its empty record table.
struct RecordMachine {
  RecordMachine() {
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    cn.ExecuteScript(
        std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', '零件A', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', '零件A', '长度', '', '10', '0.5', '0.3', '-0.3', '-0.5', '', '长度', '', 0, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10003, '质检', '零件A', '备注', '', '', '', '', '', '', '', '备注', '', 0, 0, '文本');");
    const auto layout = qor::RecordTableLayoutOf(qor::ReadItemRows(qor::GetSystemDatabasePath(), kKey));
    qor::CreateTableInTransaction(qor::GetRecordDatabasePath(), kKey, layout.columns, layout.primaryKey, false);
  }
  ~RecordMachine() { forms::SetUiDriver(nullptr); }
  void Empty() {
    db::Connection cn(qor::ConnectionString(qor::GetRecordDatabasePath()));
    cn.Execute("DELETE FROM 零件A");
  }
  qortest::TempMachine machine{true};
  // The record system in use: its record database written as the add-in writes it.
  std::filesystem::path recordDatabase = qortest::MakeRecordDatabase(machine);
  forms::ScriptDriver driver;
};

vb::Variant SheetRows(long rows) {
  vb::Array a(1, rows, 1, 3);
  for (long r = 1; r <= rows; ++r) {
    a(r, 1) = vb::Variant("A-" + std::to_string(r));
    a(r, 2) = vb::Variant(10 + (r % 7) * 0.1);
    a(r, 3) = vb::Variant("批次" + std::to_string(r % 100));
  }
  return vb::Variant(std::move(a));
}

void SaveRecordRows(benchmark::State& state) {
  RecordMachine m;
  const vb::Variant rows = SheetRows(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    m.Empty();
    vb::Variant values(std::make_shared<vb::Array>(rows.AsArray()));
    state.ResumeTiming();
    if (!qor::WriteRecordRows(values, kKey, false, qor::KeyRecordSheet)) state.SkipWithError("not saved");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer: the same rows with raw prepared SQLite statements, one transaction. Kept out of line so
// that an instruction profiler can count it apart from the benchmark's set-up.
[[gnu::noinline]] void InsertRaw(const vb::Array& a) {
  sqlite3* db = nullptr;
  sqlite3_open(qor::GetRecordDatabasePath().c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO 零件A VALUES (?, ?, ?)", -1, &insert, nullptr);
  for (long r = 1; r <= a.UBound(1); ++r) {
    const std::string& key = a(r, 1).AsString();
    const std::string& note = a(r, 3).AsString();
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_double(insert, 2, a(r, 2).AsDouble());
    sqlite3_bind_text(insert, 3, note.data(), static_cast<int>(note.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void RawPreparedInserts(benchmark::State& state) {
  RecordMachine m;
  const vb::Variant rows = SheetRows(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    m.Empty();
    state.ResumeTiming();
    InsertRaw(rows.AsArray());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(SaveRecordRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPreparedInserts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
