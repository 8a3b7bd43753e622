// Workbook reports: 100 groups of 50 records into a template with a title column, a record column
// and a record block, next to openpyxl doing the same fills and saves (goal: at least 5 times
// faster), and the same with the group workbooks merged into one. A sheet of 2,000 rows drawn to PDF, next to pango drawing the same texts into a PDF
// (goal: at most 2 times the time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/records/output/workbook_reports.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/xl/model/application.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/temp_machine.h"
#include "bench/output/pango_pdf.h"
#include "bench/output/report_machine.h"

namespace {
namespace fs = std::filesystem;

constexpr long kGroups = 100, kRecords = 50;

struct ReportMachine : bench::ReportMachine {
  ReportMachine() : bench::ReportMachine(true) {}
};

vb::Variant Rules() {
  const char* rules[][3] = {{"项目", "A3:A8", "标题4"}, {"编号", "B10:B70", "记录1"}, {"长度", "C10:C70", "记录2"},
                            {"", "E3:BD8", "记录更多"}};
  vb::Array a(0, 6, 0, 3);
  for (long r = 0; r < 4; ++r) {
    a(0, r) = vb::Variant(r + 1);
    a(1, r) = vb::Variant("T.xlsx");
    a(2, r) = vb::Variant("K");
    a(3, r) = vb::Variant(rules[r][0]);
    a(4, r) = vb::Variant(rules[r][1]);
    a(5, r) = vb::Variant("");
    a(6, r) = vb::Variant(rules[r][2]);
  }
  return vb::Variant(std::move(a));
}

vb::Variant Records() { return bench::GroupRecords(kGroups, kRecords); }

void WorkbookReports(benchmark::State& state) {
  ReportMachine m;
  const vb::Variant rules = Rules(), records = Records();
  for (auto _ : state) qor::WriteWorkbookReports(rules, records, qor::KeyDirectRecordSheet, "K");
  state.counters["groups"] = kGroups;
}
BENCHMARK(WorkbookReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

// A peer script of this folder run with the template, the output folder and the counts.
void RunOpenpyxl(benchmark::State& state, const char* scriptName) {
  ReportMachine m;
  const fs::path script = fs::path(__FILE__).parent_path() / scriptName;
  const std::string cmd = "/usr/bin/python3 '" + script.string() + "' '" +
                          (m.machine.Program() / "输出模板" / "T.xlsx").string() + "' '" + m.out.string() + "' " +
                          std::to_string(kGroups) + " " + std::to_string(kRecords);
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("openpyxl is not available");
}

void OpenpyxlReports(benchmark::State& state) { RunOpenpyxl(state, "openpyxl_reports.py"); }
BENCHMARK(OpenpyxlReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

// The same 5,000 records in 100 groups with merging on: the group workbooks are gathered into the
// first group's workbook; openpyxl fills the groups alike and gathers their sheets into one workbook.
void MergedWorkbookReports(benchmark::State& state) {
  ReportMachine m;
  qor::AccessIniFile("write", m.machine.Program() / "TimeData.db", "DataInputSet", "outputcheck", "1");
  const vb::Variant rules = Rules(), records = Records();
  for (auto _ : state) qor::WriteWorkbookReports(rules, records, qor::KeyDirectRecordSheet, "K");
  state.counters["groups"] = kGroups;
}
BENCHMARK(MergedWorkbookReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

void OpenpyxlMergedReports(benchmark::State& state) { RunOpenpyxl(state, "openpyxl_merged_reports.py"); }
BENCHMARK(OpenpyxlMergedReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

constexpr long kPdfRows = 2000;

std::string CellText(long r, long c) { return c == 1 ? "第" + std::to_string(r) + "行" : std::to_string(r * 10 + c) + ".5"; }

void SheetToPdf(benchmark::State& state) {
  qortest::TempMachine machine;
  xl::Application app;
  xl::Workbook& wb = app.Workbooks().Add();
  xl::Worksheet& sheet = wb.WorksheetAt(1);
  for (long r = 1; r <= kPdfRows; ++r)
    for (long c = 1; c <= 5; ++c) sheet.Cells(r, c).SetValue(vb::Variant(CellText(r, c)));
  const fs::path file = machine.Root() / "sheet.pdf";
  for (auto _ : state) xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, file);
}
BENCHMARK(SheetToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5);

// pango alone: the same texts at the same places, one layout reused, pages of 50 rows.
void PangoSameTexts(benchmark::State& state) {
  qortest::TempMachine machine;
  const fs::path file = machine.Root() / "pango.pdf";
  for (auto _ : state) {
    bench::PangoPdf pdf(file, 595.3, 841.9, "Noto Serif CJK SC 11");
    for (long r = 1; r <= kPdfRows; ++r) {
      for (long c = 1; c <= 5; ++c) pdf.Show(CellText(r, c), 50 + (c - 1) * 64, 54 + ((r - 1) % 50) * 13.5);
      if (r % 50 == 0) pdf.EndPage();
    }
  }
}
BENCHMARK(PangoSameTexts)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
