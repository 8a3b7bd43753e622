// 删除 of the rows an autofilter shows on a record sheet of key 量具: the sheet holds 20,000, 50,000 or
// 100,000 records and its autofilter shows every other row; the whole list is selected, so the
// visible half goes from the record table and from the sheet (runs of one row each, the sheet's rows
// moved once for all of them). Next to it, the sqlite3 command line deleting the same records by
// their keys in one transaction (a script of one DELETE a key). The deletion should grow linearly
// with the rows: 100,000 rows within 6 times 20,000. Each time is given with the peak resident
// memory of the process while it ran (the command line's own for the peer) (peak_MB).
// The same sheet of 2,000 and 20,000 records beside a person's own formula column and a logo
// picture (DeleteFilteredRowsBesideFormulasAndALogo): formulas, the picture and the rule over the
// column move once for all runs, so 20,000 rows take at most 6 times 2,000, and at most 3 times the
// same sheet without them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "addin/records/editing/record_deletion.h"
#include "bench/records/gauge_machine.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "tests/support/png_pixels.h"

namespace {

using qorbench::GaugeKey;
using qorbench::kGaugeColumns;

// Key 量具, its record table and its sheet holding the same `rows` records, filtered to the odd rows
// of the list (every other record shown), the whole list selected.
struct FilteredSheet : qorbench::GaugeMachine {
  // beside: a formula column G (=C-D of its row), a rule over it and a logo over row 1.
  explicit FilteredSheet(long rows, bool beside = false) : rows(rows), beside(beside) {}
  void Fill() {
    vb::Array block = qorbench::GaugeRecords(rows);
    db::Connection(qor::ConnectionString(qor::GetRecordDatabasePath())).Execute("DELETE FROM 量具");
    qorbench::StoreGaugeRecords(block, rows);
    sheet->Unprotect("");
    sheet->AutoFilterState().reset();
    sheet->Rows("1:" + std::to_string(rows + 1)).Delete();
    sheet->Range(sheet->Cells(2, 1), sheet->Cells(rows + 1, kGaugeColumns)).SetValue(vb::Variant(std::move(block)));
    if (beside) {
      const std::string last = std::to_string(rows + 1);
      sheet->Range("G2:G" + last).SetFormula("=C2-D2");
      sheet->Range("G2:G" + last).FormatConditions().Add(xl::xlExpression, 0, "=G2>G3");
      xl::AddPicture(*sheet, Logo().string(), xl::msoFalse, xl::msoTrue, 400, 1, 60, 12);
    }
    sheet->AutoFilterState() = xl::AutoFilterData{xl::Area{1, 1, rows + 1, kGaugeColumns}, {xl::FilterColumn{1, ""}}};
    for (long r = 3; r <= rows + 1; r += 2) sheet->Rows(r).SetHidden(true);
    sheet->Range(sheet->Cells(2, 1), sheet->Cells(rows + 1, kGaugeColumns)).Select();
  }
  // A logo of 200 × 40 pixels.
  std::filesystem::path Logo() {
    const std::filesystem::path png = machine.Root() / "logo.png";
    if (!std::filesystem::exists(png)) qortest::WriteOneColourPng(png, 200, 40);
    return png;
  }
  long rows;
  bool beside;
};

void DeleteFilteredRowsOf(benchmark::State& state, bool beside) {
  FilteredSheet m(state.range(0), beside);
  bench::ResetPeak();
  for (auto _ : state) {
    state.PauseTiming();
    m.Fill();
    m.driver.QueueAnswer(forms::vbYes);
    state.ResumeTiming();
    std::int16_t code = 4;
    std::string name = "量具";
    qor::DeleteRecords(code, name);
  }
  // The hidden half stays, … from row 2.
  if (vb::CStr(m.sheet->Cells(2, 1).Value()) != GaugeKey(2) || !m.sheet->Cells(state.range(0) / 2 + 2, 1).Text().empty())
    state.SkipWithError("the sheet does not hold the hidden half");
  state.counters["peak_MB"] = bench::PeakMegabytes();
  state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}

void DeleteFilteredRows(benchmark::State& state) { DeleteFilteredRowsOf(state, false); }
void DeleteFilteredRowsBesideFormulasAndALogo(benchmark::State& state) { DeleteFilteredRowsOf(state, true); }

// The sqlite3 command line deleting the same records (the shown half, Q-1, Q-3, …) in one transaction.
void Sqlite3CommandLineDeletes(benchmark::State& state) {
  FilteredSheet m(state.range(0));
  bench::ResetPeak();
  const std::filesystem::path script = m.machine.Root() / "deletes.sql";
  {
    std::ofstream out(script);
    out << "BEGIN IMMEDIATE;\n";
    for (long r = 1; r <= state.range(0); r += 2) out << "DELETE FROM 量具 WHERE 主键0 = '" << GaugeKey(r) << "';\n";
    out << "COMMIT;\n";
  }
  const std::string command = "sqlite3 '" + qor::GetRecordDatabasePath() + "' < '" + script.string() + "'";
  for (auto _ : state) {
    state.PauseTiming();
    m.Fill();
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  }
  // The command line's own peak (the largest of the children waited for).
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["peak_MB"] = static_cast<double>(children.ru_maxrss) / 1024.0;
  state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}

}  // namespace

BENCHMARK(DeleteFilteredRows)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DeleteFilteredRowsBesideFormulasAndALogo)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3CommandLineDeletes)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
