// Emptying a filled record sheet, as a person does before entering again: 清除数据 over the rows of
// key 量具's own sheet, and 查询 run again over a sheet its last query filled (the old rows cleared,
// the new written), at 2,000, 20,000 and 200,000 records. Beside them their peers: one block write of
// the same rows onto an empty sheet (what 清除数据 undoes) and the first query onto an empty sheet.
// Clearing goes once over the sheet's rows, so each should grow in step with the rows: 20,000 within
// 15 times 2,000, and 查询 again within 3 times the first query. Each time is given with the peak
// resident memory of the process while it ran (peak_MB).
#include <benchmark/benchmark.h>

#include <string>

#include "addin/records/editing/sheet_data_clear.h"
#include "addin/records/query/frm_query.h"
#include "bench/records/gauge_machine.h"
#include "platform/xl/model/range.h"

namespace {

using qorbench::kGaugeColumns;
using qorbench::StartPeak;

// Key 量具 without template, its record table holding `rows` records and its own sheet, the active
// sheet of the host; the same records as one block of sheet values.
struct ClearingMachine : qorbench::GaugeMachine {
  explicit ClearingMachine(long rows) : rows(rows), block(qorbench::GaugeRecords(rows)) {
    qorbench::StoreGaugeRecords(block, rows);
  }
  xl::Range Rows() { return sheet->Range(sheet->Cells(2, 1), sheet->Cells(rows + 1, kGaugeColumns)); }
  void Fill() {
    sheet->Unprotect("");
    Rows().SetValue(vb::Variant(block));
  }
  void Empty() { sheet->Cells().Clear(); }

  long rows;
  vb::Array block;
};

void ClearSheetData(benchmark::State& state) {
  ClearingMachine m(state.range(0));
  StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    m.Fill();
    state.ResumeTiming();
    qor::ClearSheetData();
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  if (!m.sheet->Cells(2, 1).Text().empty() || !m.sheet->Cells(m.rows + 1, 1).Text().empty()) state.SkipWithError("rows left");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer of 清除数据: the same rows written as one block onto the emptied sheet.
void BlockWriteOfTheRows(benchmark::State& state) {
  ClearingMachine m(state.range(0));
  StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    m.Empty();
    state.ResumeTiming();
    m.Fill();
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 查询 of every record; again: over the sheet the previous query filled, else onto an empty sheet.
void Query(benchmark::State& state, bool again) {
  ClearingMachine m(state.range(0));
  qor::Frm_Query form;
  form.Load();
  form.Command1.Value = true;
  StartPeak();
  for (auto _ : state) {
    if (!again) {
      state.PauseTiming();
      m.Empty();
      state.ResumeTiming();
    }
    form.Command1.Value = true;
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  if (m.sheet->Cells(m.rows + 1, 1).Text().empty()) state.SkipWithError("rows missing");
  form.Unload();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void QueryAgain(benchmark::State& state) { Query(state, true); }
void FirstQuery(benchmark::State& state) { Query(state, false); }

}  // namespace

BENCHMARK(ClearSheetData)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BlockWriteOfTheRows)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryAgain)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstQuery)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
