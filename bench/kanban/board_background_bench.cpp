// Ten seconds of the board on the virtual clock over a background picture: both status bars shown
// (their load and layout), the clocks ticking, a marquee at speed 3 stepping and laying the bottom
// bar out at every step, every box repainted over the picture. The background is a BMP of the wall
// screen's size (1920 × 1080, 6.2 MB) or of twice it (3840 × 2160, 25 MB), beside the same board
// over a small BMP of the same colour (100 × 67) in the same run, turn about. The board reads its
// picture once when a bar is shown, so a large picture should cost at most 2 (3) times the small
// one. Reported: the median time of each and their ratio, and the peak resident memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "bench/kanban/board_texts.h"
#include "bench/peak_memory.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/xl/model/application.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of one colour.
void WriteBmp(const fs::path& file, std::uint32_t width, std::uint32_t height) {
  const std::uint32_t stride = (width * 3 + 3) / 4 * 4, pixels = stride * height;
  std::string b(54, '\0');
  auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, 54 + pixels, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, pixels, 4);
  std::string row(stride, '\0');
  for (std::uint32_t x = 0; x < width; ++x) row.replace(x * 3, 3, "\x80\x80\x00", 3);
  std::ofstream out(file, std::ios::binary);
  out << b;
  for (std::uint32_t y = 0; y < height; ++y) out << row;
}

// The board's settings: both bars with a title, a clock, a weekday, the page number and a marquee.
struct BoardMachine {
  BoardMachine() {
    fs::create_directories(machine.Program() / "picture");
    WriteBmp(machine.Program() / "picture" / "small.bmp", 100, 67);
    WriteBmp(machine.Program() / "picture" / "screen.bmp", 1920, 1080);
    WriteBmp(machine.Program() / "picture" / "twice.bmp", 3840, 2160);
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    sys::Clock::Instance().UseVirtual(45000.5);
  }
  ~BoardMachine() {
    qor::UnloadStatusBars();
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  // Ten seconds of the board over the picture file of the picture folder.
  double Run(const std::string& picture) {
    qor::KanbanState& s = qor::BoardState();
    SetBoardTexts(s);
    s.KanbanBarFlags = "11100011";
    s.TitleText1 = "生产车间看板";
    s.TitleText3 = "第一车间";
    s.MarqueeSpeed = 3;
    s.MarqueeMode = 1;
    s.TopBarHeight = 1000;
    s.BarBackground = "0\\" + picture;
    const auto start = std::chrono::steady_clock::now();
    qor::UnloadStatusBars();
    qor::Frm_ScrollBar_up::Instance().Show(forms::vbModeless);
    qor::Frm_ScrollBar::Instance().Show(forms::vbModeless);
    for (int second = 0; second < 10; ++second) sys::Clock::Instance().Advance(1000);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  qortest::TempMachine machine{false};
  forms::ScriptDriver driver;
  xl::Application app;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The board over the small picture and over the large one, turn about; the time given is the large
// one's.
void BoardOverBackground(benchmark::State& state, const std::string& large) {
  BoardMachine m;
  m.Run("small.bmp");  // the first show of each window warms the forms layer
  bench::ResetPeak();
  std::vector<double> small, big, ratio;
  for (auto _ : state) {
    const double a = m.Run("small.bmp");
    const double b = m.Run(large);
    small.push_back(a);
    big.push_back(b);
    ratio.push_back(b / a);
    state.SetIterationTime(b);
  }
  state.counters["small_ms"] = Median(small) * 1000;
  state.counters["large_ms"] = Median(big) * 1000;
  state.counters["per_small"] = Median(ratio);
  state.counters["peak_MB"] = bench::PeakMegabytes();
}

void BM_BoardOver1920x1080(benchmark::State& state) { BoardOverBackground(state, "screen.bmp"); }
void BM_BoardOver3840x2160(benchmark::State& state) { BoardOverBackground(state, "twice.bmp"); }

BENCHMARK(BM_BoardOver1920x1080)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardOver3840x2160)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
