// A page row appended to a sheet 看板 of 100,000 rows, as "保存" of the settings dialog appends it
// (below the last used row of all 22 columns), next to the same 22 cells written below the row
// that one End(xlUp) on column A finds. The page row should cost at most twice that.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "addin/kanban/page_rows.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

constexpr long kRows = 100000;

std::array<vb::Variant, qor::kPageRowColumns> PageCells() {
  std::array<vb::Variant, qor::kPageRowColumns> cells;
  for (int c = 0; c < qor::kPageRowColumns; ++c) cells[static_cast<std::size_t>(c)] = vb::Variant("值" + std::to_string(c));
  return cells;
}

// A sheet of kRows rows: the header and page rows filled in every one of the 22 columns.
xl::Worksheet& PageSheet(xl::Application& app) {
  xl::Worksheet& sheet = app.Workbooks().Add().WorksheetAt(1);
  sheet.Range("A1:V" + std::to_string(kRows)).SetValue(vb::Variant(std::string("x")));
  return sheet;
}

void PageRowAppended(benchmark::State& state) {
  xl::Application app;
  xl::Worksheet& sheet = PageSheet(app);
  const auto cells = PageCells();
  for (auto _ : state) benchmark::DoNotOptimize(qor::AppendPageRow(sheet, cells, 0));
}

void CellsBelowColumnA(benchmark::State& state) {
  xl::Application app;
  xl::Worksheet& sheet = PageSheet(app);
  const auto cells = PageCells();
  for (auto _ : state) {
    const long row = sheet.Cells(xl::kMaxRows, 1).End(xl::xlUp).Row() + 1;
    for (int c = 0; c < qor::kPageRowColumns; ++c) sheet.Cells(row, c + 1).SetValue(cells[static_cast<std::size_t>(c)]);
    benchmark::DoNotOptimize(row);
  }
}

}  // namespace

BENCHMARK(PageRowAppended)->Unit(benchmark::kMicrosecond);
BENCHMARK(CellsBelowColumnA)->Unit(benchmark::kMicrosecond);
