// One bottom status bar shown: its load, the layout with its 78 reads of [ScrollBar] and the bar
// drawn into a PNG picture, next to the same 78 reads of the settings file and the same surface,
// boxes and texts drawn with cairo and pango directly. The bar should cost at most 1.5 times that.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "bench/kanban/bar_peer_drawing.h"
#include "common/settings_file.h"
#include "platform/forms/render_form.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/application.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

const char* const kFontKeys[] = {"FontName", "colour", "FontItalic", "FontWeight", "FontCharset", "size"};

// A machine whose settings file holds every key of [ScrollBar], and the board's texts.
struct BarMachine {
  BarMachine() {
    for (int n = 0; n <= 5; ++n) {
      const std::string i = std::to_string(n);
      Write("pictureleft" + i, std::to_string(1000 + 4000 * n));
      Write("picturetop" + i, "150");
      Write("FontName" + i, "宋体");
      Write("colour" + i, "16777215");
      Write("FontItalic" + i, "False");
      Write("FontWeight" + i, "700");
      Write("FontCharset" + i, "134");
      Write("size" + i, "18");
    }
    qor::KanbanState& s = qor::BoardState();
    s = qor::KanbanState{};
    s.KanbanBarFlags = "11000000";
    s.TitleText3 = "生产车间看板";
    s.DateTimeFormat1 = "0\\yyyy年mm月dd日";
    s.DateTimeFormat2 = "3\\hh:mm:ss";
    s.WeekdayFormat = "0\\星期";
    s.PageNumberFormat = "1\\页码";
    s.ScrollRows = 10;
    s.BodyRows = 45;
    s.MarqueeText = "安全生产 质量第一";
    s.MarqueeWidth = 6000;
    s.BottomBarHeight = 1000;
    s.BarBackground = "8421376\\";
    qor::State().HostApplication = &app;
  }
  ~BarMachine() { qor::State().HostApplication = nullptr; }
  void Write(const std::string& key, const std::string& value) {
    qor::AccessIniFile("write", qor::SettingsFile(), "ScrollBar", key, value);
  }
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
  const fs::path file = qor::SettingsFile();
  const fs::path png = m.machine.Root() / "peer.png";
  for (auto _ : state) {
    std::string read;
    for (int n = 0; n <= 5; ++n) {
      const std::string i = std::to_string(n);
      read = qor::AccessIniFile("readpart", file, "ScrollBar", "pictureleft" + i, "-100").AsString();
      read = qor::AccessIniFile("readpart", file, "ScrollBar", "picturetop" + i, "-100").AsString();
      for (int twice = 0; twice < (n < 5 ? 2 : 1); ++twice)
        for (const char* key : kFontKeys)
          read = qor::AccessIniFile("readpart", file, "ScrollBar", key + i, "").AsString();
    }
    benchmark::DoNotOptimize(read);
    DrawBarPeer(png);
  }
}

BENCHMARK(BottomBarShown)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadsAndCairoPeer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
