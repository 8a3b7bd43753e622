// Inserting and reading back 100,000 rows through the database layer, next to the same work done
// with raw prepared SQLite statements on a table of the same declaration. The layer should cost at
// most 1.3 times the raw time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/catalog.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRows = 100000;

fs::path FreshDatabase() {
  // The process id in the name keeps benchmark processes running at the same time off each other's
  // file.
  fs::path file = fs::temp_directory_path() / ("qor-bench-db-" + std::to_string(getpid()) + ".db");
  // A file left by the previous pass or a broken run would still hold table t and its rows, so it
  // goes first.
  fs::remove(file);
  db::CreateDatabase(file);
  db::Connection cn = db::Connection::OpenFile(file);
  db::Catalog(cn).CreateTable("t", {{"序号", "INTEGER"}, {"名称", "VARCHAR(50)"}, {"数值", "DOUBLE"}});
  return file;
}

// Both sides build their names here inside the timed part, so the cost of the string falls on each
// alike; 7 gives 名称7.
std::string NameOf(int i) { return "名称" + std::to_string(i); }

struct Row {
  long long number;
  std::string name;
  double value;
};

void ThroughLayer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::path file = FreshDatabase();
    state.ResumeTiming();
    db::Connection cn = db::Connection::OpenFile(file);
    {
      // One transaction spans all the inserts, as BEGIN and COMMIT do on the raw side; without it
      // SQLite would commit each row separately and the commits would swamp the measurement.
      db::Transaction tr(cn);
      for (int i = 0; i < kRows; ++i) cn.Execute("INSERT INTO t VALUES (?, ?, ?)", {i, NameOf(i), i * 0.5});
      tr.Commit();
    }
    // The recordset holds the rows read back as values of their own, as the raw side's vector does.
    db::Recordset rs = cn.Open("SELECT 序号, 名称, 数值 FROM t ORDER BY 序号");
    long long read = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      benchmark::DoNotOptimize(rs.Value(1).AsString().data());
      // Numbers run from 0 and values are i * 0.5, so both tests hold for every row written and
      // read ends at kRows. The tests also make the loop fetch and convert both columns.
      read += rs.Value(0).AsLong() >= 0 && rs.Value(2).AsDouble() >= 0;
    }
    if (read != kRows) state.SkipWithError("rows lost");
    // Closing is timed here as on the raw side; only deleting the file is left out.
    cn.Close();
    state.PauseTiming();
    fs::remove(file);
    state.ResumeTiming();
  }
}

void RawSqlite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::path file = FreshDatabase();
    state.ResumeTiming();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
      const std::string name = NameOf(i);
      sqlite3_bind_int64(insert, 1, i);
      // SQLITE_TRANSIENT makes SQLite take its own copy, since name is destroyed at the end of
      // each pass. The length is in bytes, not characters.
      sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 3, i * 0.5);
      sqlite3_step(insert);
      // A stepped statement must be reset before its parameters can be bound again for the next
      // row.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    std::vector<Row> rows;
    // Reserving up front keeps regrowth of the vector out of the raw time.
    rows.reserve(kRows);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT 序号, 名称, 数值 FROM t ORDER BY 序号", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
      rows.push_back({sqlite3_column_int64(select, 0),
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(select, 1))),
                      sqlite3_column_double(select, 2)});
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(rows.data());
    if (rows.size() != kRows) state.SkipWithError("rows lost");
    sqlite3_close_v2(db);
    state.PauseTiming();
    fs::remove(file);
    state.ResumeTiming();
  }
}

// The iteration count is fixed at five because each one creates, fills and deletes a whole
// database.
BENCHMARK(ThroughLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
