// Keyword marking of 100,000 cells with three matches each, then saving the workbook, against
// libxlsxwriter writing the same texts with the same three formatted pieces as rich strings.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <string>

#include "addin/tools/keyword_marking.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

namespace fs = std::filesystem;

constexpr long kCells = 100000;
// Three runs of digits in every text.
const char* const kText = "ab12cd345ef6";

fs::path File(const char* name) {
  // The static initialiser runs on the first call only, so the folder is created once and later
  // calls just append the name.
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("qor-bench-highlight-" + std::to_string(getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder / name;
}

void KeywordMarkingAndSave(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    xl::Workbook book;
    auto ws = std::make_shared<xl::Worksheet>(book.StyleTablePtr());
    ws->SetNameUnchecked("Data");
    book.AppendSheet(ws);
    // The texts go straight into the cell store while the clock is stopped, in rows 1 to 100,000
    // of column 1, the same area that is marked below.
    for (long r = 1; r <= kCells; ++r) ws->Store().SetValue(r, 1, std::string(kText));
    state.ResumeTiming();

    qor::tools::KeywordMarks marks;
    marks.pattern = "[0-9]+";
    const long found = qor::tools::MarkKeywords(xl::Range(ws, xl::Area{1, 1, kCells, 1}), marks);
    std::string error;
    // The count returned is of cells, not matches: each text matches at 12, 345 and 6, yet the
    // expected result is 100,000, not 300,000.
    if (found != kCells || !xl::WriteXlsx(book, File("marked.xlsx"), xl::xlOpenXMLWorkbook, error))
      state.SkipWithError(("marking or saving failed: " + error).c_str());
  }
}

void LibxlsxwriterRichStrings(benchmark::State& state) {
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(File("peer.xlsx").c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
    lxw_format* mark = workbook_add_format(book);
    format_set_font_color(mark, 0xFF0000);
    format_set_bold(mark);
    format_set_italic(mark);
    format_set_underline(mark, LXW_UNDERLINE_SINGLE);
    format_set_font_size(mark, 10);
    // The pieces spell out kText by hand, letters plain and digit runs marked, so a change to
    // kText must be repeated here.
    lxw_rich_string_tuple pieces[] = {{nullptr, const_cast<char*>("ab")}, {mark, const_cast<char*>("12")},
                                      {nullptr, const_cast<char*>("cd")}, {mark, const_cast<char*>("345")},
                                      {nullptr, const_cast<char*>("ef")}, {mark, const_cast<char*>("6")}};
    // The library finds the end of the pieces by the closing null pointer.
    lxw_rich_string_tuple* text[] = {&pieces[0], &pieces[1], &pieces[2], &pieces[3], &pieces[4], &pieces[5], nullptr};
    // Rows and columns count from 0 here, so this fills A1 to A100000.
    for (lxw_row_t r = 0; r < kCells; ++r) worksheet_write_rich_string(sheet, r, 0, text, nullptr);
    // Closing is what writes the file and frees the workbook, so saving is part of the measured
    // time.
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
  }
}

}  // namespace

// Each repetition is one full run reported by its own wall-clock time, which includes waiting on
// the disk.
BENCHMARK(KeywordMarkingAndSave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(LibxlsxwriterRichStrings)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

BENCHMARK_MAIN();
