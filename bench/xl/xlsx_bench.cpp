// Writing and reading a workbook of 1,000,000 numeric and text cells, the memory a sheet of
// 1,000,000 numeric cells takes, and openpyxl doing the same work for comparison. Opening and
// saving the workbooks of make_book.py (200,000 and 2,000,000 cells, as a spreadsheet program
// saves them), with the peak memory of opening beside the size of the model it makes;
// compare_peers.py measures the same files opened by the host program and by other readers. Open
// and save of a workbook that carries charts and tables, against the same without them. Opening
// workbooks that show one large picture many times, and a catalogue of many small ones; saving a
// catalogue of one small picture on 2,000 anchors.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/peak_memory.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

constexpr long kRows = 100000, kCols = 10;  // 1,000,000 cells

std::filesystem::path BenchFile() {
  return std::filesystem::temp_directory_path() / ("qor-bench-xl-" + std::to_string(getpid()) + ".xlsx");
}

// Row r, column c: r * c + 0.5 in even columns, "文本" + r in odd ones.
std::unique_ptr<xl::Workbook> MakeBook() {
  auto wb = std::make_unique<xl::Workbook>();
  auto ws = std::make_shared<xl::Worksheet>(wb->StyleTablePtr());
  ws->SetNameUnchecked("Sheet1");
  for (long r = 1; r <= kRows; ++r) {
    std::string text = "文本" + std::to_string(r);
    for (long c = 1; c <= kCols; ++c) {
      if (c % 2 == 0) ws->Store().SetValue(r, c, static_cast<double>(r * c) + 0.5);
      else ws->Store().SetValue(r, c, text);
    }
  }
  wb->AppendSheet(ws);
  return wb;
}

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Mean seconds per iteration of the last runs, for the comparison printed at the end.
double writeSeconds = 0, readSeconds = 0;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_NumericSheetMemory(benchmark::State& state) {
  for (auto _ : state) {
    double before = ResidentMegabytes();
    auto ws = std::make_shared<xl::Worksheet>();
    for (long r = 1; r <= kRows; ++r)
      for (long c = 1; c <= kCols; ++c) ws->Store().SetValue(r, c, static_cast<double>(r + c));
    state.counters["rss_growth_MB"] = ResidentMegabytes() - before;
    state.counters["cells"] = static_cast<double>(ws->Store().CellCount());
  }
}
BENCHMARK(BM_NumericSheetMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WriteXlsx(benchmark::State& state) {
  auto wb = MakeBook();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!xl::WriteXlsx(*wb, BenchFile(), xl::xlOpenXMLWorkbook, error)) state.SkipWithError(error.c_str());
    total += Seconds(start);
  }
  writeSeconds = total / static_cast<double>(state.iterations());
  state.counters["cells"] = static_cast<double>(kRows * kCols);
}
BENCHMARK(BM_WriteXlsx)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReadXlsx(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    xl::Workbook wb;
    std::string error;
    if (!xl::ReadXlsx(BenchFile(), wb, error)) state.SkipWithError(error.c_str());
    total += Seconds(start);
    state.counters["cells"] = static_cast<double>(
        dynamic_cast<const xl::Worksheet&>(wb.SheetAt(1)).Store().CellCount());
  }
  readSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadXlsx)->Iterations(3)->Unit(benchmark::kMillisecond);

// A workbook of make_book.py with rows rows of five cells, made once into the temporary folder.
std::filesystem::path Book(long rows) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("qor-bench-book-" + std::to_string(rows) + ".xlsx");
  if (!std::filesystem::exists(file)) {
    std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "make_book.py";
    std::string cmd = "/usr/bin/python3 '" + script.string() + "' " + std::to_string(rows) + " '" + file.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::filesystem::remove(file);
  }
  return file;
}

using bench::PeakMegabytes;
using bench::ResetPeak;
double HeapMegabytes() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Opens a book (rows × 5 cells); with save, saves it again under another name.
void OpenBook(benchmark::State& state, long rows, bool save) {
  std::filesystem::path file = Book(rows);
  if (!std::filesystem::exists(file)) return state.SkipWithError("the book cannot be made");
  std::filesystem::path saved = BenchFile();
  malloc_trim(0);
  double baseline = ResidentMegabytes(), heapBefore = HeapMegabytes();
  ResetPeak();
  for (auto _ : state) {
    xl::Workbook wb;
    std::string error;
    if (!xl::ReadXlsx(file, wb, error)) return state.SkipWithError(error.c_str());
    state.counters["model_MB"] = HeapMegabytes() - heapBefore;
    if (save && !xl::WriteXlsx(wb, saved, xl::xlOpenXMLWorkbook, error)) return state.SkipWithError(error.c_str());
  }
  // The peak the process reached above where it stood before, and the model's own size.
  state.counters["peak_growth_MB"] = PeakMegabytes() - baseline;
  state.counters["cells"] = static_cast<double>(rows * 5);
}
void BM_OpenSave200kCells(benchmark::State& state) { OpenBook(state, 40000, true); }
void BM_Open200kCells(benchmark::State& state) { OpenBook(state, 40000, false); }
void BM_Open2MCells(benchmark::State& state) { OpenBook(state, 400000, false); }
void BM_OpenSave2MCells(benchmark::State& state) { OpenBook(state, 400000, true); }
BENCHMARK(BM_OpenSave200kCells)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open200kCells)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open2MCells)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSave2MCells)->Iterations(3)->Unit(benchmark::kMillisecond);

// Open and save of a 200,000-cell workbook that carries 20 charts and five tables, beside the same
// workbook without them: the carried parts may cost at most a tenth more.
std::filesystem::path CarriedBook(const char* kind) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / (std::string("qor-bench-carried-") + kind + ".xlsx");
  if (!std::filesystem::exists(file)) {
    std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "make_carried_book.py";
    std::string cmd = "/usr/bin/python3 '" + script.string() + "' " + kind + " '" + file.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::filesystem::remove(file);
  }
  return file;
}
double carriedSeconds[2] = {0, 0};  // plain, carried: seconds per open and save
void OpenSaveCarried(benchmark::State& state, int which) {
  std::filesystem::path file = CarriedBook(which ? "carried" : "plain");
  if (!std::filesystem::exists(file)) return state.SkipWithError("the book cannot be made");
  std::filesystem::path saved = BenchFile();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    xl::Workbook wb;
    std::string error;
    if (!xl::ReadXlsx(file, wb, error) || !xl::WriteXlsx(wb, saved, xl::xlOpenXMLWorkbook, error))
      return state.SkipWithError(error.c_str());
  }
  carriedSeconds[which] = Seconds(start) / static_cast<double>(state.iterations());
}
void BM_OpenSavePlain200k(benchmark::State& state) { OpenSaveCarried(state, 0); }
void BM_OpenSaveCharts200k(benchmark::State& state) { OpenSaveCarried(state, 1); }
BENCHMARK(BM_OpenSavePlain200k)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSaveCharts200k)->Iterations(5)->Unit(benchmark::kMillisecond);

// Opening workbooks whose drawing shows one picture of 6 MB many times (on 200 anchors, through 200
// and 2,000 relationships: files of 10 to 400 KB made to exhaust their reader) and an honest
// catalogue of 200 small pictures (make_picture_book.py): each within 2 s and 200 MB of peak growth.
std::filesystem::path PictureBook(const std::string& kind) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("qor-bench-pictures-" + kind + ".xlsx");
  if (!std::filesystem::exists(file)) {
    std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "make_picture_book.py";
    std::string cmd = "/usr/bin/python3 '" + script.string() + "' " + kind + " '" + file.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::filesystem::remove(file);
  }
  return file;
}
void OpenPictures(benchmark::State& state, const std::string& kind) {
  std::filesystem::path file = PictureBook(kind);
  if (!std::filesystem::exists(file)) return state.SkipWithError("the book cannot be made");
  malloc_trim(0);
  const double baseline = ResidentMegabytes();
  ResetPeak();
  for (auto _ : state) {
    xl::Workbook wb;
    std::string error;
    if (!xl::ReadXlsx(file, wb, error)) return state.SkipWithError(error.c_str());
  }
  state.counters["peak_growth_MB"] = PeakMegabytes() - baseline;
  state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
}
void BM_OpenOnePictureOn200Anchors(benchmark::State& state) { OpenPictures(state, "200-1-1"); }
void BM_OpenOnePictureBy200Relationships(benchmark::State& state) { OpenPictures(state, "200-200-1"); }
void BM_OpenOnePictureBy2000Relationships(benchmark::State& state) { OpenPictures(state, "2000-2000-1"); }
void BM_OpenCatalogueOf200Pictures(benchmark::State& state) { OpenPictures(state, "200-200-200-catalogue"); }
BENCHMARK(BM_OpenOnePictureOn200Anchors)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnePictureBy200Relationships)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnePictureBy2000Relationships)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCatalogueOf200Pictures)->Iterations(3)->Unit(benchmark::kMillisecond);

// Saving a catalogue that shows one picture of 20 KB on 2,000 anchors (opened once before): the
// image is written once, as one part every anchor names, so that the save's time and peak growth
// follow the anchors and not 2,000 copies of the image.
void BM_SaveOnePictureOn2000Anchors(benchmark::State& state) {
  const std::filesystem::path file = PictureBook("2000-1-1-catalogue");
  if (!std::filesystem::exists(file)) return state.SkipWithError("the book cannot be made");
  xl::Workbook wb;
  std::string error;
  if (!xl::ReadXlsx(file, wb, error)) return state.SkipWithError(error.c_str());
  const std::filesystem::path saved = BenchFile();
  malloc_trim(0);
  const double baseline = ResidentMegabytes();
  ResetPeak();
  for (auto _ : state)
    if (!xl::WriteXlsx(wb, saved, xl::xlOpenXMLWorkbook, error)) return state.SkipWithError(error.c_str());
  state.counters["peak_growth_MB"] = PeakMegabytes() - baseline;
  state.counters["saved_KB"] = static_cast<double>(std::filesystem::file_size(saved)) / 1024.0;
  std::error_code ec;
  std::filesystem::remove(saved, ec);
}
BENCHMARK(BM_SaveOnePictureOn2000Anchors)->Iterations(3)->Unit(benchmark::kMillisecond);

// openpyxl writing and reading the same workbook (Debian's Python, which has python3-openpyxl).
void CompareWithOpenpyxl() {
  std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "openpyxl_book.py";
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("qor-bench-openpyxl-" + std::to_string(getpid()) + ".xlsx");
  std::string cmd = "/usr/bin/python3 '" + script.string() + "' " + std::to_string(kRows) + " " +
                    std::to_string(kCols) + " '" + file.string() + "' 2>&1";
  std::printf("\nopenpyxl doing the same (%ld cells)...\n", kRows * kCols);
  std::fflush(stdout);
  FILE* p = popen(cmd.c_str(), "r");
  char line[512] = {0};
  double pyWrite = 0, pyRead = 0;
  bool ok = p && std::fgets(line, sizeof line, p) && std::sscanf(line, "write=%lf read=%lf", &pyWrite, &pyRead) == 2;
  if (p) pclose(p);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (!ok) {
    std::printf("openpyxl comparison skipped: %s\n", line);
    return;
  }
  std::printf("%-10s %12s %12s\n", "", "write (s)", "read (s)");
  std::printf("%-10s %12.2f %12.2f\n", "xlsx layer", writeSeconds, readSeconds);
  std::printf("%-10s %12.2f %12.2f\n", "openpyxl", pyWrite, pyRead);
  if (writeSeconds > 0 && readSeconds > 0)
    std::printf("%-10s %11.1fx %11.1fx\n", "speed-up", pyWrite / writeSeconds, pyRead / readSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (carriedSeconds[0] > 0 && carriedSeconds[1] > 0)
    std::printf("\ncarried charts and tables: %.3f s against %.3f s per open and save (%+.1f %%, at most +10 %%)\n",
                carriedSeconds[1], carriedSeconds[0], (carriedSeconds[1] / carriedSeconds[0] - 1) * 100);
  if (writeSeconds > 0 && readSeconds > 0) CompareWithOpenpyxl();
  std::filesystem::remove(BenchFile(), ec);
  return 0;
}
