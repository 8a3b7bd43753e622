// The picture import placing photos of 12 megapixels one per cell and saving the workbook (40 and
// 200 photos), and a scanned page of 12000 × 9000 pixels placed over one cell, against openpyxl
// placing the same pictures and saving (bench/pictures/openpyxl_pictures.py). Every run, ours and
// openpyxl's, is a process of its own taken in turn with the other, so that each reports its own
// peak resident memory: ours a child forked from this program (which holds little), openpyxl a
// /usr/bin/python3 process. Reported: the median time and peak of each, and the median of the
// run-by-run ratio of ours to openpyxl's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/pictures/frm_picture_insert.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/system/machine.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;

const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / ("qor-bench-pictures-" + std::to_string(getpid()));
  return folder;
}

std::string Script() { return (fs::path(QOR_BENCH_DIR) / "openpyxl_pictures.py").string(); }

void Make(const std::vector<std::string>& args) {
  fs::create_directories(Folder());
  std::string cmd = "/usr/bin/python3 '" + Script() + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "making the pictures failed: %s\n", cmd.c_str());
}

// The photos folder/photo000.jpg … of count photos, made once.
std::vector<std::string> Photos(int count) {
  const fs::path folder = Folder() / "photos";
  if (!fs::exists(folder / ("photo" + std::string(count < 10 ? "00" : count < 100 ? "0" : "") +
                            std::to_string(count - 1) + ".jpg")))
    Make({"photos", folder.string(), std::to_string(count)});
  std::vector<std::string> files;
  for (int k = 0; k < count; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "photo%03d.jpg", k);
    files.push_back((folder / name).string());
  }
  return files;
}

std::string Scan() {
  const fs::path file = Folder() / "scan.jpg";
  if (!fs::exists(file)) Make({"scan", file.string()});
  return file.string();
}

struct Figure {
  double seconds = 0, peakMB = 0;
};

// Waits for the child; its wall time from start and its peak resident memory.
Figure Reap(pid_t child, std::chrono::steady_clock::time_point start) {
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "a run failed\n");
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// The import dialog places the files one per cell of B2 down (one file: over B2), keeping their
// aspect ratio (so each is embedded, as openpyxl embeds it), and the workbook is saved; in a child
// process.
Figure Ours(const std::vector<std::string>& files, const fs::path& out) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // The pictures' private copies go to a machine of the benchmark's own.
    sys::SetMachineFolder(Folder() / "machine");
    forms::ScriptDriver driver;
    forms::ScopedUiDriver scope(driver);
    xl::Application host;
    qor::State().HostApplication = &host;
    host.SetInputBoxHook([&](const xl::InputBoxRequest& r) {
      return driver.InputBox(forms::InputBoxRequest{r.prompt, r.title, r.defaultText});
    });
    xl::Workbook& book = host.Workbooks().Add();
    qor::Frm_Picture_Insert dialog;
    dialog.Load();
    dialog.Check2.Value = forms::vbChecked;  // 保留原始比例: each picture embedded at its own size, then scaled
    for (const std::string& file : files) {
      dialog.List1.AddItem(fs::path(file).filename().string());
      dialog.List2.AddItem(fs::path(file).parent_path().string() + "/");
    }
    driver.QueueInput("Sheet1!$B$2:$B$" + std::to_string(files.size() + 1));
    dialog.Command2.Value = true;
    long placed = 0;
    for (const auto& shape : book.WorksheetAt(1).Shapes()) placed += shape->type == xl::msoPicture;
    book.SaveAs(out.string());
    _exit(placed == static_cast<long>(files.size()) ? 0 : 1);
  }
  return Reap(child, start);
}

Figure Openpyxl(const std::vector<std::string>& files, const fs::path& out) {
  std::vector<std::string> args = {"/usr/bin/python3", Script(), "add", out.string()};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  return Reap(child, start);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// kRuns rounds, each ours then openpyxl's, after one warm-up round.
void Compare(benchmark::State& state, const std::vector<std::string>& files) {
  fs::create_directories(Folder());
  std::vector<double> ours, oursPeak, theirs, theirsPeak, ratio;
  for (auto _ : state) {
    for (int round = 0; round <= kRuns; ++round) {
      const Figure a = Ours(files, Folder() / "ours.xlsx");
      const Figure b = Openpyxl(files, Folder() / "openpyxl.xlsx");
      if (round == 0) continue;
      ours.push_back(a.seconds);
      oursPeak.push_back(a.peakMB);
      theirs.push_back(b.seconds);
      theirsPeak.push_back(b.peakMB);
      ratio.push_back(a.seconds / b.seconds);
    }
  }
  state.counters["ours_s"] = Median(ours);
  state.counters["ours_peak_MB"] = Median(oursPeak);
  state.counters["openpyxl_s"] = Median(theirs);
  state.counters["openpyxl_peak_MB"] = Median(theirsPeak);
  state.counters["ours_per_openpyxl"] = Median(ratio);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(Folder() / "ours.xlsx")) / (1024.0 * 1024.0);
}

void BM_Import40Photos(benchmark::State& state) { Compare(state, Photos(40)); }
BENCHMARK(BM_Import40Photos)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Import200Photos(benchmark::State& state) { Compare(state, Photos(200)); }
BENCHMARK(BM_Import200Photos)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportOneScanOf12000x9000(benchmark::State& state) { Compare(state, {Scan()}); }
BENCHMARK(BM_ImportOneScanOf12000x9000)->Iterations(1)->Unit(benchmark::kMillisecond);

// This program's own peak before any run: what every forked run starts from.
void BM_ForkedRunDoingNothing(benchmark::State& state) {
  std::vector<double> peak;
  for (auto _ : state)
    for (int round = 0; round < kRuns; ++round) {
      const auto start = std::chrono::steady_clock::now();
      const pid_t child = fork();
      if (child == 0) _exit(0);
      peak.push_back(Reap(child, start).peakMB);
    }
  state.counters["peak_MB"] = Median(peak);
}
BENCHMARK(BM_ForkedRunDoingNothing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
