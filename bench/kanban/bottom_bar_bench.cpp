// One bottom status bar shown: its load, the layout with its 78 reads of [ScrollBar] and the bar
// drawn into a PNG picture, next to the same 78 reads of the settings file and the same surface,
// boxes and texts drawn with cairo and pango directly. The bar should cost at most 1.5 times that.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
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
  const char* texts[] = {"生产车间看板", "日期：2024年03月05日", "时间：08:05:09", "星期二", "页码：1/5"};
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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 67);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0.5, 0.5);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Serif CJK SC Bold 24px");
    pango_layout_set_font_description(layout, font);
    for (int n = 0; n < 5; ++n) {
      const double x = (1000 + 4000 * n) / 15.0, y = 10;
      cairo_set_source_rgb(cr, 0, 0.5, 0.5);
      cairo_rectangle(cr, x, y, 300, 32);
      cairo_fill(cr);
      cairo_save(cr);
      cairo_rectangle(cr, x, y, 300, 32);
      cairo_clip(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_move_to(cr, x, y);
      pango_layout_set_text(layout, texts[n], -1);
      pango_cairo_show_layout(cr, layout);
      cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0, 0.5, 0.5);
    cairo_rectangle(cr, 21000 / 15.0, 10, 400, 32);
    cairo_fill(cr);
    cairo_move_to(cr, 21240 / 15.0, 11);
    cairo_set_source_rgb(cr, 1, 1, 1);
    pango_layout_set_text(layout, "安全生产 质量第一", -1);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, png.c_str());
    cairo_surface_destroy(surface);
  }
}

BENCHMARK(BottomBarShown)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadsAndCairoPeer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
