// One bottom status bar shown: its load, the layout with its 78 reads of [ScrollBar] and the bar
// drawn into a PNG picture, next to the same 78 reads of the settings file and the same surface,
// boxes and texts drawn with cairo and pango directly. The bar should cost at most 1.5 times that.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "bench/kanban/bar_box_settings.h"
#include "bench/kanban/bar_peer_drawing.h"
#include "bench/kanban/board_texts.h"
#include "common/settings_file.h"
#include "platform/forms/render_form.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// A machine whose settings file holds every key of [ScrollBar], and the board's texts.
struct BarMachine {
  BarMachine() {
    WriteBarBoxSettings("ScrollBar");
    qor::KanbanState& s = qor::BoardState();
    SetBoardTexts(s);
    s.KanbanBarFlags = "11000000";
    s.BarBackground = "8421376\\";
    qor::State().HostApplication = &app;
  }
  ~BarMachine() { qor::State().HostApplication = nullptr; }
  qortest::TempMachine machine{false};
  xl::Application app;
};

void BottomBarShown(benchmark::State& state) {
  BarMachine m;
  forms::ScriptDriver driver;
  forms::SetUiDriver(&driver);
  qor::Frm_ScrollBar& bar = qor::Frm_ScrollBar::Instance();
  const fs::path png = m.machine.Root() / "bar.png";
  for (auto _ : state) {
    bar.Unload();
    bar.Show(forms::vbModeless);
    forms::RenderForm(bar, png);
  }
  bar.Unload();
  forms::SetUiDriver(nullptr);
}

// The same: 78 reads, then a surface of 1920 × 67 pixels with five boxes and a marquee box, their
// texts set by pango, written as PNG.
void ReadsAndCairoPeer(benchmark::State& state) {
  BarMachine m;
  const fs::path png = m.machine.Root() / "peer.png";
  for (auto _ : state) {
    const std::string read = ReadBarBoxSettings("ScrollBar", 5);
    benchmark::DoNotOptimize(read);
    DrawBarPeer(png);
  }
}

BENCHMARK(BottomBarShown)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadsAndCairoPeer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
