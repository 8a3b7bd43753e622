// Querying the records of a key onto its record sheet through the query dialog (statement, rows,
// formats of the number columns, one block write), next to a raw prepared SQLite SELECT of the same
// rows and one block write through the host layer. The query should cost at most 1.5 times the raw
// time and grow linearly. The same query with the validation switch on also reads the rows back and
// checks every cell against its item's rule (长度 and 宽度 have limits, and some of their values lie
// outside them, so cells are marked): it should cost at most 3 times the query without the check,
// and its peak memory at most 1.5 times. Each time is given with the peak resident memory of the
// process while it ran (peak_MB).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "addin/records/query/frm_query.h"
#include "bench/records/gauge_machine.h"
#include "platform/xl/model/range.h"

namespace {

using qorbench::StartPeak;

// A machine with key 量具 (six items, two 数字 with decimals), its record table holding `rows`
// records, and a host whose active sheet is the key's own sheet. As in a record table kept for a
// while, most measures lie within their limits: every 20th 长度 lies above its upper control limit
// and every 50th 宽度 above its upper deviation (the rule check marks 7 cells in 100 rows).
struct QueryMachine : qorbench::GaugeMachine {
  explicit QueryMachine(long rows) : GaugeMachine(true) {
    db::Connection data(qor::ConnectionString(qor::GetRecordDatabasePath()));
    db::Transaction t(data);
    for (long r = 1; r <= rows; ++r)
      data.Execute("INSERT INTO 量具 VALUES (?, ?, ?, ?, ?, ?)",
                   {qorbench::GaugeKey(r), "规格" + std::to_string(r % 9),
                    r % 20 == 0 ? 10.04 : 10 + (r % 7 - 3) * 0.008, r % 50 == 0 ? 5.2 : 5 + (r % 5 - 2) * 0.02,
                    r % 100, "批次" + std::to_string(r % 100)});
    t.Commit();
  }
  void EmptySheet() { sheet->Cells().Clear(); }
};

void Query(benchmark::State& state, bool validation) {
  QueryMachine m(state.range(0));
  qor::State().ValidationOn = validation;
  qor::Frm_Query form;
  form.Load();
  StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    m.EmptySheet();
    state.ResumeTiming();
    form.Command1.Value = true;
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  if (m.sheet->Cells(state.range(0) + 1, 1).Text().empty()) state.SkipWithError("rows missing");
  bool marked = false;
  for (long r = 2; r <= 60; ++r) marked = marked || m.sheet->Cells(r, 3).Comment().has_value();
  if (validation && !marked) state.SkipWithError("the rule check marked nothing");
  form.Unload();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void QueryRecordSheet(benchmark::State& state) { Query(state, false); }

// The same query with the validation switch on: the rule check of every cell follows the write.
void QueryRecordSheetWithRuleCheck(benchmark::State& state) { Query(state, true); }

void RawSelectAndBlockWrite(benchmark::State& state) {
  QueryMachine m(state.range(0));
  StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    m.EmptySheet();
    state.ResumeTiming();
    sqlite3* db = nullptr;
    sqlite3_open(qor::GetRecordDatabasePath().c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM 量具", -1, &select, nullptr);
    const int columns = sqlite3_column_count(select);
    std::vector<std::vector<vb::Variant>> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
      std::vector<vb::Variant>& row = rows.emplace_back();
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(select, c)) {
          case SQLITE_INTEGER: row.emplace_back(static_cast<double>(sqlite3_column_int64(select, c))); break;
          case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(select, c)); break;
          case SQLITE_NULL: row.emplace_back(""); break;
          default: row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, c))));
        }
      }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    vb::Array block(0, static_cast<long>(rows.size()) - 1, 0, columns - 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int c = 0; c < columns; ++c) block(static_cast<long>(r), c) = std::move(rows[r][c]);
    m.sheet->Range(m.sheet->Cells(2, 1), m.sheet->Cells(static_cast<long>(rows.size()) + 1, columns))
        .SetValue(vb::Variant(std::move(block)));
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(QueryRecordSheet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryRecordSheetWithRuleCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSelectAndBlockWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
