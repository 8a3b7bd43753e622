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

#include "addin/frame/addin_state.h"
#include "addin/records/editing/record_deletion.h"
#include "bench/records/gauge_key.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/png_pixels.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"
#include "bench/peak_memory.h"

namespace {

constexpr long kColumns = 6;

std::string Key(long r) { return "Q-" + std::to_string(r); }

// Key 量具, its record table and its sheet holding the same `rows` records, filtered to the odd rows
// of the list (every other record shown), the whole list selected.
struct FilteredSheet {
  // beside: a formula column G (=C-D of its row), a rule over it and a logo over row 1.
  explicit FilteredSheet(long rows, bool beside = false) : rows(rows), beside(beside) {
    qor::RuntimeState() = qor::RuntimeFields{};
    forms::SetUiDriver(&driver);
    qorbench::DefineGaugeKey(false);
    sheet = &app.Workbooks().Add().WorksheetAt(1);
    sheet->SetName("量具");
    sheet->Activate();
    qor::State().HostApplication = &app;
  }
  ~FilteredSheet() {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  void Fill() {
    vb::Array block(1, rows, 1, kColumns);
    db::Connection cn(qor::ConnectionString(qor::GetRecordDatabasePath()));
    cn.Execute("DELETE FROM 量具");
    db::Transaction t(cn);
    for (long r = 1; r <= rows; ++r) {
      block(r, 1) = vb::Variant(Key(r));
      block(r, 2) = vb::Variant("规格" + std::to_string(r % 9));
      block(r, 3) = vb::Variant(10 + (r % 7) * 0.125);
      block(r, 4) = vb::Variant(5 + (r % 5) * 0.5);
      block(r, 5) = vb::Variant(static_cast<double>(r % 100));
      block(r, 6) = vb::Variant("批次" + std::to_string(r % 100));
      db::Params p;
      for (long c = 1; c <= kColumns; ++c) p.push_back(block(r, c));
      cn.Execute("INSERT INTO 量具 VALUES (?, ?, ?, ?, ?, ?)", p);
    }
    t.Commit();
    sheet->Unprotect("");
    sheet->AutoFilterState().reset();
    sheet->Rows("1:" + std::to_string(rows + 1)).Delete();
    sheet->Range(sheet->Cells(2, 1), sheet->Cells(rows + 1, kColumns)).SetValue(vb::Variant(std::move(block)));
    if (beside) {
      const std::string last = std::to_string(rows + 1);
      sheet->Range("G2:G" + last).SetFormula("=C2-D2");
      sheet->Range("G2:G" + last).FormatConditions().Add(xl::xlExpression, 0, "=G2>G3");
      xl::AddPicture(*sheet, Logo().string(), xl::msoFalse, xl::msoTrue, 400, 1, 60, 12);
    }
    sheet->AutoFilterState() = xl::AutoFilterData{xl::Area{1, 1, rows + 1, kColumns}, {xl::FilterColumn{1, ""}}};
    for (long r = 3; r <= rows + 1; r += 2) sheet->Rows(r).SetHidden(true);
    sheet->Range(sheet->Cells(2, 1), sheet->Cells(rows + 1, kColumns)).Select();
  }
  // A logo of 200 × 40 pixels.
  std::filesystem::path Logo() {
    const std::filesystem::path png = machine.Root() / "logo.png";
    if (!std::filesystem::exists(png)) qortest::WriteOneColourPng(png, 200, 40);
    return png;
  }
  long rows;
  bool beside;
  qortest::TempMachine machine{true};
  std::filesystem::path recordDatabase = qortest::MakeRecordDatabase(machine);
  forms::ScriptDriver driver;
  xl::Application app;
  xl::Worksheet* sheet = nullptr;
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
  if (vb::CStr(m.sheet->Cells(2, 1).Value()) != Key(2) || !m.sheet->Cells(state.range(0) / 2 + 2, 1).Text().empty())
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
    for (long r = 1; r <= state.range(0); r += 2) out << "DELETE FROM 量具 WHERE 主键0 = '" << Key(r) << "';\n";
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
