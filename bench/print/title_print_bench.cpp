// Title-row printing of a sheet of 5,000 data rows between two title rows at the top and two at
// the bottom (fifty data rows a printout: about 100 print jobs, each with its page-number footer)
// against one PrintOut of the same sheet in the same run (compare the medians); goal: at most 3
// times the peer.
#include <benchmark/benchmark.h>

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/print/title_row_print_run.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/pagination.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr long kDataRows = 5000;
constexpr long kLastRow = kDataRows + 4;

// A host whose sheet holds the titles in rows 1–2, the data rows and the bottom titles after them.
struct TitledSheet {
  TitledSheet() {
    qor::State().HostApplication = &host;
    sheet = host.Workbooks().Add().Worksheets().front().get();
    auto rows = std::make_shared<vb::Array>(1, kLastRow, 1, 3);
    for (long r = 1; r <= kLastRow; ++r) {
      (*rows)(r, 1) = vb::Variant(static_cast<double>(r));
      (*rows)(r, 2) = vb::Variant("记录" + std::to_string(r));
      (*rows)(r, 3) = vb::Variant(r * 1.5);
    }
    sheet->Range("A1:C" + std::to_string(kLastRow)).SetValue(vb::Variant(rows));
    settings.titleBegin = 1;
    settings.titleEnd = 2;
    settings.pageBreak = xl::HPageBreaks(*sheet).front().at - 1;
    settings.footerBegin = kLastRow - 1;
    settings.footerEnd = kLastRow;
    settings.footerPlace = 2;
    settings.footerWithTotal = true;
  }
  ~TitledSheet() { qor::State().HostApplication = nullptr; }
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Worksheet* sheet = nullptr;
  qor::TitleRowSettings settings;
};

void TitleRowPrintingOf5000Rows(benchmark::State& state) {
  TitledSheet titled;
  for (auto _ : state) {
    long total = vb::CLng(titled.host.ExecuteExcel4Macro("GET.DOCUMENT(50)"));
    qor::PrintWithTitleRows(titled.host, titled.settings, true, false, total);
  }
  state.SetItemsProcessed(state.iterations() * kDataRows);
}

void PrintOutOfTheSameSheet(benchmark::State& state) {
  TitledSheet titled;
  for (auto _ : state) xl::PrintOut(*titled.sheet);
  state.SetItemsProcessed(state.iterations() * kDataRows);
}

BENCHMARK(TitleRowPrintingOf5000Rows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PrintOutOfTheSameSheet)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
