// The sheet split of 100,000 rows × 10 columns by 50 categories into 50 workbook files, the
// merge of 200 workbooks of 500 rows × 8 columns onto one sheet, saved, the workbook split of 50
// sheets × 2,000 rows × 10 columns into 50 files, and the template fill of 200 categories from
// 20,000 rows with 10 pairs into 200 files; openpyxl doing the same on the same files for
// comparison.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_book_merges.h"
#include "addin/tools/frm_book_split.h"
#include "addin/tools/frm_datamail_merges.h"
#include "addin/tools/frm_sheet_split.h"
#include "platform/forms/script_driver.h"
#include "platform/system/shell.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / ("qor-bench-tools-" + std::to_string(getpid()));
  return folder;
}

double splitSeconds = 0, mergeSeconds = 0, bookSplitSeconds = 0, fillSeconds = 0;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The host the dialogs work on, with a driver that takes every box's default answer.
struct Host {
  Host() {
    qor::State().HostApplication = &app;
    sys::SetShellRecording(true);
  }
  ~Host() { qor::State().HostApplication = nullptr; }
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application app;
};

fs::path SplitSource() {
  const fs::path file = Folder() / "split-source.xlsx";
  if (fs::exists(file)) return file;
  xl::Workbook book;
  auto ws = std::make_shared<xl::Worksheet>(book.StyleTablePtr());
  ws->SetNameUnchecked("Data");
  for (long c = 1; c <= 10; ++c) ws->Store().SetValue(1, c, "列" + std::to_string(c));
  for (long r = 2; r <= 100001; ++r) {
    ws->Store().SetValue(r, 1, static_cast<double>(r));
    ws->Store().SetValue(r, 2, "类" + std::to_string(r % 50));
    for (long c = 3; c <= 10; ++c) ws->Store().SetValue(r, c, static_cast<double>(r * c) + 0.5);
  }
  book.AppendSheet(ws);
  fs::create_directories(Folder());
  book.SaveAs(file);
  return file;
}

void BM_SplitIntoWorkbooks(benchmark::State& state) {
  const fs::path source = SplitSource();
  Host host;
  host.app.Workbooks().Open(source);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    qor::Frm_sheet_split dialog;
    dialog.Load();
    dialog.Combo1.ListIndex = 1;  // column B
    dialog.Command2[2].Value = true;
    dialog.Combo4.ListIndex = 1;
    dialog.Text1.Text = (Folder() / "split-out").string();
    dialog.Command1[0].Value = true;
    total += Seconds(start);
  }
  state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(Folder() / "split-out"), {}));
  splitSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SplitIntoWorkbooks)->Iterations(3)->Unit(benchmark::kMillisecond);

fs::path MergeSources() {
  const fs::path folder = Folder() / "merge-in";
  if (fs::exists(folder)) return folder;
  fs::create_directories(folder);
  for (int i = 0; i < 200; ++i) {
    xl::Workbook book;
    auto ws = std::make_shared<xl::Worksheet>(book.StyleTablePtr());
    ws->SetNameUnchecked("Data");
    for (long c = 1; c <= 8; ++c) ws->Store().SetValue(1, c, "列" + std::to_string(c));
    for (long r = 2; r <= 500; ++r)
      for (long c = 1; c <= 8; ++c)
        ws->Store().SetValue(r, c, c == 1 ? vb::Variant("文" + std::to_string(r)) : vb::Variant(r * c + 0.25));
    book.AppendSheet(ws);
    char name[32];
    std::snprintf(name, sizeof name, "book%03d.xlsx", i);
    book.SaveAs(folder / name);
  }
  return folder;
}

void BM_MergeOntoOneSheet(benchmark::State& state) {
  const fs::path folder = MergeSources();
  Host host;
  double total = 0;
  long rows = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    xl::Workbook& target = host.app.Workbooks().Add();
    qor::Frm_book_Merges dialog;
    dialog.Load();
    dialog.Combo3.ListIndex = 1;
    dialog.Text3.Text = folder.string();
    for (int i = 0; i < 200; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "book%03d.xlsx", i);
      dialog.List2.AddItem(name);
    }
    dialog.Command1[2].Value = true;
    rows = host.app.ActiveWorksheet()->UsedRange().Rows().Count();
    target.SaveAs(Folder() / "merged.xlsx");
    target.Close(false);
    total += Seconds(start);
  }
  state.counters["rows"] = static_cast<double>(rows);
  mergeSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MergeOntoOneSheet)->Iterations(3)->Unit(benchmark::kMillisecond);

fs::path BookSplitSource() {
  const fs::path file = Folder() / "book-split-source.xlsx";
  if (fs::exists(file)) return file;
  xl::Workbook book;
  for (int s = 1; s <= 50; ++s) {
    auto ws = std::make_shared<xl::Worksheet>(book.StyleTablePtr());
    ws->SetNameUnchecked("表" + std::to_string(s));
    for (long c = 1; c <= 10; ++c) ws->Store().SetValue(1, c, "列" + std::to_string(c));
    for (long r = 2; r <= 2000; ++r)
      for (long c = 1; c <= 10; ++c)
        ws->Store().SetValue(r, c, c == 2 ? vb::Variant("文" + std::to_string(r)) : vb::Variant(r * c + 0.5));
    book.AppendSheet(ws);
  }
  fs::create_directories(Folder());
  book.SaveAs(file);
  return file;
}

void BM_WorkbookSplit(benchmark::State& state) {
  const fs::path source = BookSplitSource();
  Host host;
  host.app.Workbooks().Open(source);
  const fs::path out = Folder() / "book-split-out";
  double total = 0;
  for (auto _ : state) {
    fs::remove_all(out);
    const auto start = std::chrono::steady_clock::now();
    qor::Frm_book_split dialog;
    dialog.Load();
    dialog.Command2[2].Value = true;  // every sheet
    dialog.Text1.Text = out.string();
    dialog.Command1[0].Value = true;
    total += Seconds(start);
  }
  state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(out), {}));
  bookSplitSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorkbookSplit)->Iterations(3)->Unit(benchmark::kMillisecond);

// A data sheet of 20,000 rows × 10 columns in 200 categories (column A) and a template sheet.
fs::path FillSource() {
  const fs::path file = Folder() / "fill-source.xlsx";
  if (fs::exists(file)) return file;
  xl::Workbook book;
  auto data = std::make_shared<xl::Worksheet>(book.StyleTablePtr());
  data->SetNameUnchecked("Data");
  for (long c = 1; c <= 10; ++c) data->Store().SetValue(1, c, "字段" + std::to_string(c));
  for (long r = 2; r <= 20001; ++r) {
    data->Store().SetValue(r, 1, "类" + std::to_string(r % 200));
    for (long c = 2; c <= 10; ++c) data->Store().SetValue(r, c, static_cast<double>(r * c));
  }
  book.AppendSheet(data);
  auto templ = std::make_shared<xl::Worksheet>(book.StyleTablePtr());
  templ->SetNameUnchecked("模板");
  templ->Store().SetValue(1, 1, "模板标题");
  book.AppendSheet(templ);
  fs::create_directories(Folder());
  book.SaveAs(file);
  return file;
}

void BM_TemplateFill(benchmark::State& state) {
  const fs::path source = FillSource();
  Host host;
  const fs::path out = Folder() / "fill-out";
  double total = 0;
  for (auto _ : state) {
    fs::remove_all(out);
    fs::create_directories(out);
    xl::Workbook& book = host.app.Workbooks().Open(source);
    const auto start = std::chrono::steady_clock::now();
    qor::Frm_DataMail_Merges dialog;
    dialog.Load();
    dialog.Combo7.ListIndex = 0;
    dialog.Text1[0].Text = out.string() + "/";
    // Ten pairs: five single cells, five ranges filled downward.
    for (long c = 1; c <= 10; ++c) {
      const std::string letter(1, static_cast<char>('A' + c - 1));
      dialog.List1.AddItem(dialog.Combo4.List(c - 1) + "→" +
                           (c <= 5 ? "$" + letter + "$2" : "$" + letter + "$4:$" + letter + "$8"));
    }
    dialog.Command6.Value = true;
    total += Seconds(start);
    dialog.Unload();
    book.Close(false);
  }
  state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(out), {}));
  fillSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TemplateFill)->Iterations(3)->Unit(benchmark::kMillisecond);

double Openpyxl(const std::string& args) {
  const fs::path script = fs::path(QOR_BENCH_DIR) / "openpyxl_tools.py";
  const std::string cmd = "/usr/bin/python3 '" + script.string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char line[512] = {0};
  double seconds = 0;
  const bool ok = p && std::fgets(line, sizeof line, p) && std::sscanf(line, "seconds=%lf", &seconds) == 1;
  if (p) pclose(p);
  if (!ok) std::printf("openpyxl failed: %s\n", line);
  return ok ? seconds : 0;
}

void CompareSplitAndMerge();
void CompareBookSplitAndFill();

void CompareWithOpenpyxl() {
  std::printf("\nopenpyxl doing the same on the same files...\n");
  std::fflush(stdout);
  if (splitSeconds > 0 && mergeSeconds > 0) CompareSplitAndMerge();
  if (bookSplitSeconds > 0 && fillSeconds > 0) CompareBookSplitAndFill();
}

void CompareSplitAndMerge() {
  const double pySplit = Openpyxl("split '" + SplitSource().string() + "' '" + (Folder() / "py-split").string() + "'");
  const double pyMerge = Openpyxl("merge '" + MergeSources().string() + "' '" + (Folder() / "py-merged.xlsx").string() + "'");
  std::printf("%-10s %12s %12s\n", "", "split (s)", "merge (s)");
  std::printf("%-10s %12.2f %12.2f\n", "tools", splitSeconds, mergeSeconds);
  std::printf("%-10s %12.2f %12.2f\n", "openpyxl", pySplit, pyMerge);
  std::printf("%-10s %11.1fx %11.1fx\n", "speed-up", pySplit / splitSeconds, pyMerge / mergeSeconds);
}

void CompareBookSplitAndFill() {
  const double pyBookSplit =
      Openpyxl("booksplit '" + BookSplitSource().string() + "' '" + (Folder() / "py-book-split").string() + "'");
  const double pyFill = Openpyxl("fill '" + FillSource().string() + "' '" + (Folder() / "py-fill").string() + "'");
  std::printf("\n%-10s %14s %14s\n", "", "book split (s)", "fill (s)");
  std::printf("%-10s %14.2f %14.2f\n", "tools", bookSplitSeconds, fillSeconds);
  std::printf("%-10s %14.2f %14.2f\n", "openpyxl", pyBookSplit, pyFill);
  std::printf("%-10s %13.1fx %13.1fx\n", "speed-up", pyBookSplit / bookSplitSeconds, pyFill / fillSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (splitSeconds > 0 || bookSplitSeconds > 0) CompareWithOpenpyxl();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
