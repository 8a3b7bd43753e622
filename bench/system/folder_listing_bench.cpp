// The temporary folder's listing on the sheet for trees of 2,000 and 20,000 files, next to a
// std::filesystem walk that collects the same relative paths. The listing should cost at most four
// times the walk and grow linearly with the tree.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/system/listed_files.h"
#include "common/runtime_state.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// A tree of files: 20 folders of 10 subfolders, files spread evenly over the 200 subfolders. Each
// size is made once, for the listing and the walk alike, and written out to the disk before either
// is timed, so that neither pays for the other's writing.
struct Tree {
  explicit Tree(long files) {
    root = machine.Root() / "tree";
    for (long i = 0; i < files; ++i) {
      const fs::path dir = root / ("d" + std::to_string(i % 20)) / ("s" + std::to_string(i / 20 % 10));
      fs::create_directories(dir);
      std::ofstream(dir / ("f" + std::to_string(i) + ".txt")) << "x";
    }
    sync();
  }
  qortest::TempMachine machine{false};
  fs::path root;
};

Tree& TreeOf(long files) {
  static std::map<long, std::unique_ptr<Tree>> trees;
  std::unique_ptr<Tree>& tree = trees[files];
  if (!tree) tree = std::make_unique<Tree>(files);
  return *tree;
}

void ListFolderTreeOnSheet(benchmark::State& state) {
  Tree& tree = TreeOf(state.range(0));
  forms::ScriptDriver driver;
  forms::SetUiDriver(&driver);
  const std::string folder = tree.root.string();
  // A new host for each run; the run before's is put away while the clock is stopped, as a host
  // outlives its listing.
  std::unique_ptr<xl::Application> app;
  for (auto _ : state) {
    state.PauseTiming();
    app = std::make_unique<xl::Application>();
    xl::Worksheet& sheet = app->Workbooks().Add().WorksheetAt(1);
    state.ResumeTiming();
    qor::ListFolderTreeOnSheet(sheet, folder, folder + "/");
  }
  app.reset();
  forms::SetUiDriver(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FilesystemWalk(benchmark::State& state) {
  Tree& tree = TreeOf(state.range(0));
  const std::string root = tree.root.string() + "/";
  for (auto _ : state) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(tree.root))
      if (entry.is_regular_file()) paths.push_back(entry.path().string().substr(root.size()));
    benchmark::DoNotOptimize(paths);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ListFolderTreeOnSheet)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(FilesystemWalk)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
