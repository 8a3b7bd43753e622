// One clock pass of the shown top bar (six box refreshes and the layout pass with its 84 reads of
// [ScrollBarup]) on a settings file of 2,000 keys, next to the same 84 reads of the settings file
// alone. The pass should cost at most 1.5 times the reads, and well under its 980 ms tick.
#include <benchmark/benchmark.h>

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "bench/kanban/bar_box_settings.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/xl/model/application.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr int kSettingsKeys = 2000;
constexpr const char* kSection = "ScrollBarup";

// A machine whose settings file holds 2,000 keys: other sections first, then every key of
// [ScrollBarup]; and the board's texts with all six boxes on the top bar.
struct TopBarMachine {
  TopBarMachine() {
    const auto file = qor::SettingsFile();
    int keys = 0;
    for (; keys < kSettingsKeys - 48; ++keys)
      qor::AccessIniFile("write", file, "section" + std::to_string(keys / 100), "key" + std::to_string(keys),
                         "value " + std::to_string(keys));
    WriteBarBoxSettings(kSection);
    qor::KanbanState& s = qor::BoardState();
    s = qor::KanbanState{};
    s.KanbanBarFlags = "11111101";
    s.TitleText1 = "生产看板";
    s.TitleText2 = "一车间";
    s.TitleText3 = "二号线";
    s.DateTimeFormat1 = "0\\日期:yyyy年mm月dd日";
    s.DateTimeFormat2 = "3\\时间:hh:mm:ss";
    s.WeekdayFormat = "0\\星期";
    s.TopBarHeight = 600;
    s.BarBackground = "8421376\\";
    qor::State().HostApplication = &app;
  }
  ~TopBarMachine() { qor::State().HostApplication = nullptr; }
  qortest::TempMachine machine{false};
  xl::Application app;
};

void TopBarClockPass(benchmark::State& state) {
  TopBarMachine m;
  forms::ScriptDriver driver;
  forms::SetUiDriver(&driver);
  qor::Frm_ScrollBar_up& bar = qor::Frm_ScrollBar_up::Instance();
  bar.Show(forms::vbModeless);
  sys::Clock::Instance().Advance(1000);  // the one-shot topmost timer is done
  for (auto _ : state) sys::Clock::Instance().Advance(980);
  bar.Unload();
  forms::SetUiDriver(nullptr);
}

void SettingsReadsPeer(benchmark::State& state) {
  TopBarMachine m;
  for (auto _ : state) {
    const std::string read = ReadBarBoxSettings(kSection, 6);
    benchmark::DoNotOptimize(read);
  }
}

BENCHMARK(TopBarClockPass)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsReadsPeer)->Unit(benchmark::kMillisecond);

}  // namespace
