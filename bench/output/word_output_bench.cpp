// Word reports: 100 groups of 20 records from a template with ten letter placeholders and a record
// column of 25 rows, next to python-docx doing the same replacements and saves (goal: at least 5
// times faster). The same 100 reports with PDF, LibreOffice Writer started once for the run, next to
// LibreOffice converting the 100 documents as the run saved them in one process (goal: at most 1.3
// times the time). One group of 200 to 6,400 records into the record column of a
// table as long, next to python-docx filling the same cells: the time grows with the records, not
// with their square. A report of 400 and of 1,600 pictures (a picture item's placeholder in as many
// table cells), next to python-docx putting the same picture into the same cells: the time and the
// peak memory grow with the pictures, not with their square (1,600 at most 8 times 400).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "addin/records/output/word_fill.h"
#include "addin/records/output/word_reports.h"
#include "addin/records/store/sheet_kind.h"
#include "bench/peak_memory.h"
#include "bench/output/report_machine.h"
#include "platform/db/connection.h"
#include "common/settings_file.h"
#include "platform/word/word_application.h"
#include "platform/word/writer_process.h"

namespace {
namespace fs = std::filesystem;

constexpr long kGroups = 100, kRecords = 20;

const fs::path kScript = fs::path(__FILE__).parent_path() / "python_docx_reports.py";

bool Python(const std::string& arguments) {
  return std::system(("/usr/bin/python3 '" + kScript.string() + "' " + arguments).c_str()) == 0;
}

// Key K of five items on one line each (a key with multi-row items fills no letter placeholders).
struct WordMachine : bench::ReportMachine {
  WordMachine() : bench::ReportMachine(false) {
    ok = Python("template '" + Template().string() + "'");
    qor::SetWordGroupFill(&qor::FillWordGroup);
  }
  ~WordMachine() { qor::SetWordGroupFill(nullptr); }
  fs::path Template() const { return machine.Program() / "输出模板" / "报告.docx"; }
  bool ok = false;
};

vb::Variant Records() { return bench::GroupRecords(kGroups, kRecords); }

void WordReports(benchmark::State& state) {
  WordMachine m;
  if (!m.ok) state.SkipWithError("python-docx is not available to make the template");
  const vb::Variant records = Records();
  for (auto _ : state) qor::WriteWordReports("报告.docx", records, qor::KeyDirectRecordSheet, "K", vb::Variant());
  // the last group's document holds its first record and its last record's value in the column
  const std::string last = word::ReadableText((m.out / ("G" + std::to_string(kGroups - 1) + ".docx")).string());
  if (last.find(std::to_string(kGroups - 1) + "-0") == std::string::npos || last.find("\t10.5") == std::string::npos)
    state.SkipWithError(("the documents were not filled: " + last).c_str());
  state.counters["groups"] = kGroups;
}
BENCHMARK(WordReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

void PythonDocxReports(benchmark::State& state) {
  WordMachine m;
  const std::string arguments = "fill '" + m.Template().string() + "' '" + m.out.string() + "' " +
                                std::to_string(kGroups) + " " + std::to_string(kRecords);
  for (auto _ : state)
    if (!Python(arguments)) state.SkipWithError("python-docx is not available");
}
BENCHMARK(PythonDocxReports)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

// One group of state.range(0) records: the template's table as long as the group, the record column
// filled, the document saved.
struct ColumnMachine : WordMachine {
  explicit ColumnMachine(long records) {
    ok = ok && Python("column '" + Template().string() + "' " + std::to_string(records));
  }
};

void WordRecordColumn(benchmark::State& state) {
  const long records = state.range(0);
  ColumnMachine m(records);
  if (!m.ok) state.SkipWithError("python-docx is not available to make the template");
  const vb::Variant rows = bench::GroupRecords(1, records);
  bench::ResetPeak();
  const double before = bench::PeakMegabytes();
  for (auto _ : state) qor::WriteWordReports("报告.docx", rows, qor::KeyDirectRecordSheet, "K", vb::Variant());
  state.counters["peak_growth_MB"] = bench::PeakMegabytes() - before;
  const std::string text = word::ReadableText((m.out / "G0.docx").string());
  if (text.find("\t10.5") == std::string::npos) state.SkipWithError(("the column was not filled: " + text.substr(0, 200)).c_str());
}
BENCHMARK(WordRecordColumn)->Arg(200)->Arg(800)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void PythonDocxRecordColumn(benchmark::State& state) {
  const long records = state.range(0);
  ColumnMachine m(records);
  const std::string arguments =
      "fill-column '" + m.Template().string() + "' '" + m.out.string() + "' " + std::to_string(records);
  for (auto _ : state)
    if (!Python(arguments)) state.SkipWithError("python-docx is not available");
  state.counters["child_peak_MB"] = bench::ChildPeakMegabytes();
}
BENCHMARK(PythonDocxRecordColumn)->Arg(200)->Arg(800)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A group whose 外观 is a picture item naming one record picture (40 × 30 pixels, a JPEG as cameras
// write), the template's table holding its placeholder 【C】 in state.range(0) cells.
struct PictureMachine : WordMachine {
  explicit PictureMachine(long pictures) {
    db::Connection cn(qor::ConnectionString(qor::GetLocalSystemDatabasePath()));
    cn.ExecuteScript("UPDATE 项目明细规则 SET 备注 = '图片' WHERE 项目 = '外观';");
    fs::create_directories(machine.Program() / "picture");
    ok = ok && Python("picture-cells '" + Template().string() + "' " + std::to_string(pictures) + " '" +
                      (machine.Program() / "picture" / "photo.jpg").string() + "'");
  }
  static vb::Variant Rows() {
    vb::Variant rows = bench::GroupRecords(1, 1);
    rows.AsArray()(1, 3) = vb::Variant("photo.jpg");
    return rows;
  }
};

void WordPictures(benchmark::State& state) {
  const long pictures = state.range(0);
  PictureMachine m(pictures);
  if (!m.ok) state.SkipWithError("python-docx is not available to make the template");
  const vb::Variant rows = PictureMachine::Rows();
  bench::ResetPeak();
  const double before = bench::PeakMegabytes();
  for (auto _ : state) qor::WriteWordReports("报告.docx", rows, qor::KeyDirectRecordSheet, "K", vb::Variant());
  state.counters["peak_growth_MB"] = bench::PeakMegabytes() - before;
  const std::string text = word::ReadableText((m.out / "G0.docx").string());
  std::size_t placed = 0;
  for (std::size_t at = text.find("[图片"); at != std::string::npos; at = text.find("[图片", at + 1)) ++placed;
  if (placed != static_cast<std::size_t>(pictures)) state.SkipWithError(("not every picture was placed: " + text.substr(0, 200)).c_str());
}
BENCHMARK(WordPictures)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void PythonDocxPictures(benchmark::State& state) {
  const long pictures = state.range(0);
  PictureMachine m(pictures);
  const std::string arguments = "fill-pictures '" + m.Template().string() + "' '" + m.out.string() + "' '" +
                                (m.machine.Program() / "picture" / "photo.jpg").string() + "'";
  for (auto _ : state)
    if (!Python(arguments)) state.SkipWithError("python-docx is not available");
  state.counters["child_peak_MB"] = bench::ChildPeakMegabytes();
}
BENCHMARK(PythonDocxPictures)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The documents of the 100 groups as the run saves them, made once with PDF off, and PDF on from then
// on: QORWriter as the build laid it.
struct PdfMachine : WordMachine {
  PdfMachine() {
    word::SetWriterProgram(qortest::BuiltProgramFolder() / "QORWriter");
    qor::WriteWordReports("报告.docx", Records(), qor::KeyDirectRecordSheet, "K", vb::Variant());
    fs::create_directories(saved);
    for (long g = 0; g < kGroups; ++g) {
      const std::string name = "G" + std::to_string(g) + ".docx";
      std::error_code ec;
      ok = ok && fs::copy_file(out / name, saved / name, ec);
      files += " '" + (saved / name).string() + "'";
    }
    qor::AccessIniFile("write", machine.Program() / "TimeData.db", "DataInputSet", "outputPDF", "1");
  }
  ~PdfMachine() { word::SetWriterProgram({}); }
  fs::path saved = machine.Root() / "saved";
  std::string files;
};

// LibreOffice alone: the same 100 documents, as the run saved them, turned into PDF files by one
// soffice process with a profile of its own, made anew each time as the run's is. Registered before
// the run, so that the peak of the children it reports is soffice's own.
void WriterConvertsTheSavedDocuments(benchmark::State& state) {
  PdfMachine m;
  const fs::path pdfs = m.machine.Root() / "pdfs";
  int run = 0;
  for (auto _ : state) {
    const fs::path profile = m.machine.Root() / ("profile" + std::to_string(run++));
    const std::string command = "soffice -env:UserInstallation=file://" + profile.string() +
                                " --headless --norestore --nolockcheck --convert-to pdf --outdir '" + pdfs.string() +
                                "'" + m.files + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(pdfs / ("G" + std::to_string(kGroups - 1) + ".pdf")))
      state.SkipWithError("LibreOffice did not convert the documents");
  }
  state.counters["child_peak_MB"] = bench::ChildPeakMegabytes();
}
BENCHMARK(WriterConvertsTheSavedDocuments)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

// The whole run with PDF: every group's document filled, saved and drawn by the one Writer the run
// starts, only the PDFs left.
void WordReportsToPdf(benchmark::State& state) {
  PdfMachine m;
  if (!m.ok) state.SkipWithError("python-docx is not available to make the template");
  const vb::Variant records = Records();
  bench::ResetPeak();
  const double before = bench::PeakMegabytes();
  for (auto _ : state) qor::WriteWordReports("报告.docx", records, qor::KeyDirectRecordSheet, "K", vb::Variant());
  state.counters["peak_growth_MB"] = bench::PeakMegabytes() - before;
  // the largest child so far: the run's Writer, unless soffice above was larger
  state.counters["writer_peak_MB"] = bench::ChildPeakMegabytes();
  for (long g = 0; g < kGroups; ++g)
    if (!fs::exists(m.out / ("G" + std::to_string(g) + ".pdf")) || fs::exists(m.out / ("G" + std::to_string(g) + ".docx")))
      state.SkipWithError(("group " + std::to_string(g) + " has no PDF").c_str());
}
BENCHMARK(WordReportsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);


}  // namespace
