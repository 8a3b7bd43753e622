// 修改 and 删除 of the selected rows of a key's record sheet holding 50,000 records: the rows written
// back to (or deleted from) the record table in one transaction, each matched on its key cell, next
// to raw prepared SQLite UPDATEs or DELETEs of the same keys in one transaction (the modified values
// read from the sheet as one block; for deletion the same sheet rows deleted through the host
// layer). Each should cost at most 1.5 times the raw time and grow linearly with the selected rows.
// Also 修改 and 删除 of a whole record sheet (every row of a table of 2,000 and 20,000 records: 20,000
// within 15 times 2,000) and of the last 2,500 rows of the 50,000 (the newest records, which a
// person corrects, within twice the first 2,500), each with the peak resident memory (peak_MB).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "addin/records/editing/record_deletion.h"
#include "addin/records/editing/record_modification.h"
#include "bench/records/gauge_machine.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/range.h"

namespace {

using qorbench::kGaugeColumns;
using qorbench::StartPeak;

constexpr long kSheetRows = 50000;

// Key 量具 without template, its record table and its own sheet holding the same 50,000 records,
// the sheet active.
struct EditMachine : qorbench::GaugeMachine {
  explicit EditMachine(long rows = kSheetRows) : rows(rows), block(qorbench::GaugeRecords(rows)) { Restore(rows); }
  // Table and sheet hold the first `rows` records again (after a deletion of those).
  void Restore(long count) {
    qorbench::StoreGaugeRecords(block, count);
    sheet->Unprotect("");
    sheet->Rows("1:" + std::to_string(rows + 1)).Delete();
    sheet->Range(sheet->Cells(2, 1), sheet->Cells(rows + 1, kGaugeColumns)).SetValue(vb::Variant(block));
  }
  xl::Range Selected(long count) { return sheet->Range(sheet->Cells(2, 1), sheet->Cells(count + 1, kGaugeColumns)); }
  // The last `count` rows of the sheet.
  xl::Range LastRows(long count) {
    return sheet->Range(sheet->Cells(rows - count + 2, 1), sheet->Cells(rows + 1, kGaugeColumns));
  }

  long rows;
  vb::Array block;
};

void Bind(sqlite3_stmt* stmt, int index, const vb::Variant& v) {
  if (v.IsString()) sqlite3_bind_text(stmt, index, v.AsString().c_str(), -1, SQLITE_TRANSIENT);
  else sqlite3_bind_double(stmt, index, vb::CDbl(v));
}

// Runs one prepared statement per key of the selected block in one transaction.
void RawStatements(const char* sql, const vb::Array& values, long columns) {
  sqlite3* db = nullptr;
  sqlite3_open(qor::GetRecordDatabasePath().c_str(), &db);
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  for (long r = values.LBound(1); r <= values.UBound(1); ++r) {
    for (long c = 2; c <= columns; ++c) Bind(stmt, static_cast<int>(c - 1), values(r, c));
    Bind(stmt, static_cast<int>(columns), values(r, 1));
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void ModifySelectedRows(benchmark::State& state) {
  EditMachine m;
  m.Selected(state.range(0)).Select();
  for (auto _ : state) {
    std::int16_t code = 4;
    std::string name = "量具";
    qor::ModifyRecords(code, name);
  }
  if (m.driver.TimedBoxes().back().text != "数据修改完成") state.SkipWithError(m.driver.TimedBoxes().back().text.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RawUpdates(benchmark::State& state) {
  EditMachine m;
  for (auto _ : state) {
    const vb::Variant values = m.Selected(state.range(0)).Value();
    RawStatements("UPDATE 量具 SET 文本1 = ?, 数字2 = ?, 数字3 = ?, 整数4 = ?, 文本5 = ? WHERE 主键0 = ?", values.AsArray(),
                  kGaugeColumns);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void DeleteSelectedRows(benchmark::State& state) {
  EditMachine m;
  for (auto _ : state) {
    state.PauseTiming();
    m.Restore(state.range(0));
    m.Selected(state.range(0)).Select();
    m.driver.QueueAnswer(forms::vbYes);
    state.ResumeTiming();
    std::int16_t code = 4;
    std::string name = "量具";
    qor::DeleteRecords(code, name);
  }
  if (vb::CStr(m.sheet->Cells(2, 1).Value()) != "Q-" + std::to_string(state.range(0) + 1)) state.SkipWithError("rows left");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer of the deletion; with closingProtection also the closing step the deletion must take on
// a record sheet (every cell unlocked, the key column locked, the sheet protected), whose cost
// follows the sheet's size, not the selection's.
void RawDeletesAndSheetRows(benchmark::State& state, bool closingProtection) {
  EditMachine m;
  for (auto _ : state) {
    state.PauseTiming();
    m.Restore(state.range(0));
    state.ResumeTiming();
    const vb::Variant keys = m.sheet->Range(m.sheet->Cells(2, 1), m.sheet->Cells(state.range(0) + 1, 1)).Value();
    RawStatements("DELETE FROM 量具 WHERE 主键0 = ?", keys.AsArray(), 1);
    m.sheet->Rows("2:" + std::to_string(state.range(0) + 1)).Delete();
    if (closingProtection) {
      m.sheet->Cells().SetLocked(false);
      m.sheet->Columns(1).SetLocked(true);
      m.sheet->Protect("");
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 修改 of the selection: every row of a sheet of `range(0)` records, or the last range(1) rows of it.
void Modify(benchmark::State& state, bool lastRows) {
  EditMachine m(state.range(0));
  const long selected = lastRows ? state.range(1) : state.range(0);
  (lastRows ? m.LastRows(selected) : m.Selected(selected)).Select();
  StartPeak();
  for (auto _ : state) {
    std::int16_t code = 4;
    std::string name = "量具";
    qor::ModifyRecords(code, name);
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  if (m.driver.TimedBoxes().back().text != "数据修改完成") state.SkipWithError(m.driver.TimedBoxes().back().text.c_str());
  state.SetItemsProcessed(state.iterations() * selected);
}

// 删除 of the same selections; the sheet and the table hold every record again before each run.
void Delete(benchmark::State& state, bool lastRows) {
  EditMachine m(state.range(0));
  const long selected = lastRows ? state.range(1) : state.range(0);
  StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    m.Restore(m.rows);
    (lastRows ? m.LastRows(selected) : m.Selected(selected)).Select();
    m.driver.QueueAnswer(forms::vbYes);
    state.ResumeTiming();
    std::int16_t code = 4;
    std::string name = "量具";
    qor::DeleteRecords(code, name);
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  if (!vb::CStr(m.sheet->Cells(m.rows - selected + 2, 1).Value()).empty()) state.SkipWithError("rows left");
  state.SetItemsProcessed(state.iterations() * selected);
}

void ModifyWholeSheet(benchmark::State& state) { Modify(state, false); }
void DeleteWholeSheet(benchmark::State& state) { Delete(state, false); }
void ModifyLastRows(benchmark::State& state) { Modify(state, true); }
void DeleteLastRows(benchmark::State& state) { Delete(state, true); }

}  // namespace

BENCHMARK(ModifySelectedRows)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawUpdates)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteSelectedRows)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RawDeletesAndSheetRows, peer, false)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RawDeletesAndSheetRows, with_protection, true)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(ModifyWholeSheet)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteWholeSheet)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ModifyLastRows)->Args({kSheetRows, 2500})->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteLastRows)->Args({kSheetRows, 2500})->Unit(benchmark::kMillisecond)->Iterations(5);
