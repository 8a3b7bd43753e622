// The batch print, each beside its peer in the same run (compare the medians):
// - a run over 200 listed two-page workbooks (its pauses pass on the virtual clock) against opening,
//   printing and closing the same files directly; goal: at most 1.3 times the peer;
// - listing a tree of 5,000 files on the print list against a std::filesystem walk of the same tree
//   plus one Range.Value write of the same rows; goal: at most 3 times the peer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/print/batch_print_run.h"
#include "addin/print/print_list.h"
#include "addin/records/record_store_calls.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr long kWorkbooks = 200;
constexpr long kTreeFiles = 5000;

// 200 workbooks whose sheet prints on two pages.
struct PrintFiles {
  PrintFiles() {
    qor::InstallRecordStoreCalls();
    folder = machine.Root() / "books";
    fs::create_directories(folder);
    xl::Application maker;
    for (long i = 0; i < kWorkbooks; ++i) {
      xl::Workbook& book = maker.Workbooks().Add();
      xl::Worksheet& sheet = *book.Worksheets().front();
      sheet.Range("A1").SetValue("first page");
      sheet.Range("A80").SetValue("second page");
      const fs::path file = folder / ("book" + std::to_string(i) + ".xlsx");
      book.SaveAs(file);
      book.Close(false);
      files.push_back(file.string());
    }
    // One pass, the whole workbook at once.
    qor::AccessIniFile("write", qor::SettingsFile(), "printset", "checkvalue", "011111000");
  }
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  fs::path folder;
  std::vector<std::string> files;
};

// A host of its own with the print list opened on its workbook, handed to the add-in meanwhile.
struct ListOnFreshHost {
  ListOnFreshHost() {
    qor::State().HostApplication = &host;
    host.Workbooks().Add();
    list = qor::OpenPrintListSheet();
  }
  ~ListOnFreshHost() { qor::State().HostApplication = nullptr; }
  xl::Application host;
  xl::Worksheet* list = nullptr;
};

PrintFiles& Files() {
  static PrintFiles files;
  return files;
}

void BatchRunOfListedWorkbooks(benchmark::State& state) {
  PrintFiles& files = Files();
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<ListOnFreshHost>();
    xl::Worksheet& list = *fresh->list;
    for (long i = 0; i < kWorkbooks; ++i) {
      list.Cells(i + 2, 1).SetValue(files.files[i]);
      list.Cells(i + 2, 2).SetValue(qor::kWaitingState);
      list.Cells(i + 2, 3).SetValue(1.0);
    }
    qor::State().BatchPrintOn = true;
    state.ResumeTiming();
    qor::RunBatchPrint();
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWorkbooks);
}

void OpenPrintAndCloseEachWorkbook(benchmark::State& state) {
  PrintFiles& files = Files();
  for (auto _ : state) {
    xl::Application host;
    for (const std::string& file : files.files) {
      xl::Workbook& book = host.Workbooks().Open(file);
      xl::PrintOut(book);
      book.Close(false);
    }
  }
  state.SetItemsProcessed(state.iterations() * kWorkbooks);
}

// A tree of 5,000 files: 20 folders of 10 subfolders.
struct Tree {
  Tree() {
    qor::InstallRecordStoreCalls();
    root = machine.Root() / "tree";
    for (long i = 0; i < kTreeFiles; ++i) {
      const fs::path dir = root / ("d" + std::to_string(i % 20)) / ("s" + std::to_string(i % 10));
      fs::create_directories(dir);
      std::ofstream(dir / ("f" + std::to_string(i) + ".pdf")) << "x";
    }
    // Both sides are measured on a settled tree: the new files written out and their folder
    // entries read once. Otherwise whichever side runs first pays for the write-back of 5,000 fresh
    // files (which once made the listing look nine times slower than it is).
    if (const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY); fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) benchmark::DoNotOptimize(entry.is_regular_file());
  }
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  fs::path root;
};

Tree& TreeOfFiles() {
  static Tree tree;
  return tree;
}

void AddFolderTreeToList(benchmark::State& state) {
  Tree& tree = TreeOfFiles();
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<ListOnFreshHost>();
    std::unordered_set<std::string> listed;
    state.ResumeTiming();
    qor::AddFolderFilesToPrintList(*fresh->list, tree.root.string(), listed);
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTreeFiles);
}

void WalkAndWriteOnce(benchmark::State& state) {
  Tree& tree = TreeOfFiles();
  for (auto _ : state) {
    state.PauseTiming();
    xl::Application host;
    xl::Worksheet& sheet = *host.Workbooks().Add().Worksheets().front();
    state.ResumeTiming();
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(tree.root))
      if (entry.is_regular_file()) paths.push_back(entry.path().string());
    auto rows = std::make_shared<vb::Array>(1, static_cast<long>(paths.size()), 1, 3);
    for (long i = 0; i < static_cast<long>(paths.size()); ++i) {
      (*rows)(i + 1, 1) = vb::Variant(paths[i]);
      (*rows)(i + 1, 2) = vb::Variant(qor::kWaitingState);
      (*rows)(i + 1, 3) = vb::Variant(1.0);
    }
    sheet.Range("A2:C" + std::to_string(paths.size() + 1)).SetValue(vb::Variant(rows));
  }
  state.SetItemsProcessed(state.iterations() * kTreeFiles);
}

BENCHMARK(BatchRunOfListedWorkbooks)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OpenPrintAndCloseEachWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AddFolderTreeToList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WalkAndWriteOnce)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
