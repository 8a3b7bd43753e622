// Opening the multi-column pop-up on a base-data table of 100,000 records (no record limit) and
// running one search in it, next to reading the same rows (all of them, then those the search
// finds) as texts with raw prepared SQLite statements. The pop-up should cost at most twice the
// raw time. The raw reads run the same statements as the pop-up (the opening orders by 序号).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/input/frm_input_manydata.h"
#include "addin/records/record_store_calls.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr long kRecords = 100000;
constexpr const char* kSearch = "名1";

// A machine whose system database holds the base-data table 物料 (序号, 名称, 规格) of group
// 多列基础数据 with kRecords records.
struct BaseDataMachine {
  BaseDataMachine() {
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    qor::InstallRecordStoreCalls();
    qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "checkvalue", "01001000");
    // The search column 名称, as the last pop-up left it.
    qor::AccessIniFile("write", machine.Program() / "TimeData.db", "input_manydata", "inputlist", "1");
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    std::string script = std::string(qortest::kCreateItemDetailTable) + "CREATE TABLE 物料 (序号 VARCHAR(20), 名称 VARCHAR(50), 规格 VARCHAR(50));";
    const char* names[] = {"序号", "名称", "规格"};
    for (int i = 0; i < 3; ++i)
      script += "INSERT INTO 项目明细规则 VALUES (" + std::to_string(i + 1) + ", '多列基础数据', '物料', '" + names[i] +
                "', '', '', '', '', '', '', '', '" + names[i] + "', '', 0, 0, '');";
    cn.ExecuteScript(script);
    db::Transaction t(cn);
    for (long r = 1; r <= kRecords; ++r)
      cn.Execute("INSERT INTO 物料 VALUES (?, ?, ?)",
                 {vb::Variant(std::to_string(r)), vb::Variant("名" + std::to_string(r)), vb::Variant("M" + std::to_string(r % 20))});
    t.Commit();
    app.Workbooks().Add();
    qor::State().HostApplication = &app;
    qor::State().HostName = "Excel";
    qor::State().ManyDataTableName = "物料";
  }
  ~BaseDataMachine() {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  xl::Application app;
};

void PopupOpenAndSearch(benchmark::State& state) {
  BaseDataMachine m;
  auto& popup = forms::DefaultInstance<qor::Frm_input_manydata>();
  for (auto _ : state) {
    popup.Load();
    popup.Text1.Text = kSearch;
    benchmark::DoNotOptimize(popup.List1.ListCount());
    state.PauseTiming();
    popup.Unload();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// Every row of a statement as texts.
std::size_t ReadRows(sqlite3* db, const char* sql, const char* like) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (like != nullptr) sqlite3_bind_text(stmt, 1, like, -1, SQLITE_STATIC);
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rows.size();
}

void RawPreparedReads(benchmark::State& state) {
  BaseDataMachine m;
  const std::string path = qor::GetLocalSystemDatabasePath();
  const std::string like = std::string("%") + kSearch + "%";
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The statement the pop-up's opening runs: a table that starts with 序号 is read in its order.
    benchmark::DoNotOptimize(ReadRows(db, "SELECT * FROM 物料 ORDER BY 序号 ASC", nullptr));
    benchmark::DoNotOptimize(ReadRows(db, "SELECT * FROM 物料 WHERE 名称 LIKE ?", like.c_str()));
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

}  // namespace

BENCHMARK(PopupOpenAndSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPreparedReads)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
