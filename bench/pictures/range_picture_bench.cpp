// The picture of the largest range 导出选区至图片 takes (A1:CV100, columns and rows wide and tall
// enough for 28,003 × 8,000 pixels), against the same picture drawn and saved with cairo alone, in
// the same run:
// - the export as the command makes it: the range copied as a picture, pasted into a chart of its
//   size and the chart exported, as PNG and as JPEG (the command's default);
// - cairo alone: an image surface of the same size, the gridlines and each cell's text set by pango
//   in the sheet's face, written by cairo's PNG writer.
// Goal: the export within twice the time and the peak memory of cairo alone. Every time has the peak
// resident memory of the run beside it (peak_MB).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench/peak_memory.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr long kSide = 100;              // rows and columns: A1:CV100
constexpr double kColumnCharacters = 39.29;  // 280.03 pixels a column
constexpr double kRowPoints = 60;            // 80 pixels a row

struct RangeBook {
  RangeBook() {
    xl::Workbook& book = host.Workbooks().Add();
    sheet = &book.WorksheetAt(1);
    for (long r = 1; r <= kSide; ++r)
      for (long c = 1; c <= kSide; ++c) sheet->Cells(r, c).SetValue(vb::Variant(Text(r, c)));
    sheet->Range("A1:CV100").Columns().SetColumnWidth(kColumnCharacters);
    sheet->Range("A1:CV100").Rows().SetRowHeight(kRowPoints);
  }
  static std::string Text(long r, long c) { return "项目 " + std::to_string(r) + "-" + std::to_string(c); }
  qortest::TempMachine machine{true};
  xl::Application host;
  xl::Worksheet* sheet = nullptr;
};

RangeBook& Book() {
  static RangeBook book;
  return book;
}

long Pixels(double points) { return std::lround(points * 4.0 / 3.0); }

void BM_RangePictureExport(benchmark::State& state, const char* filter) {
  RangeBook& book = Book();
  const xl::Range range = book.sheet->Range("A1:CV100");
  const fs::path file = book.machine.Root() / (std::string("MyPic.") + filter);
  bench::ResetPeak();
  for (auto _ : state) {
    xl::CopyPicture(range);
    xl::Workbook& temporary = book.host.Workbooks().Add();
    xl::ChartObject& chart = xl::AddChartObject(temporary.WorksheetAt(1), 0, 0, range.Width(), range.Height());
    xl::Picture& pasted = xl::PasteIntoChart(book.host, chart);
    pasted.left = pasted.top = -xl::kChartAreaInset;
    xl::ExportChart(chart, file, filter);
    temporary.Close(false);
    xl::ForgetClipboardPicture(book.host);
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
  state.counters["pixels_wide"] = static_cast<double>(Pixels(range.Width()));
  state.counters["pixels_high"] = static_cast<double>(Pixels(range.Height()));
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / (1 << 20);
}
BENCHMARK_CAPTURE(BM_RangePictureExport, PNG, "PNG")->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RangePictureExport, JPG, "JPG")->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_CairoAlone(benchmark::State& state) {
  RangeBook& book = Book();
  const xl::Range range = book.sheet->Range("A1:CV100");
  const int width = static_cast<int>(Pixels(range.Width())), height = static_cast<int>(Pixels(range.Height()));
  const double column = (kColumnCharacters * 7 + 5) * 0.75, row = kRowPoints;
  const fs::path file = book.machine.Root() / "cairo.png";
  bench::ResetPeak();
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 96.0 / 72.0, 96.0 / 72.0);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 0.75);
    for (long k = 0; k <= kSide; ++k) {
      cairo_move_to(cr, k * column, 0);
      cairo_line_to(cr, k * column, kSide * row);
      cairo_move_to(cr, 0, k * row);
      cairo_line_to(cr, kSide * column, k * row);
    }
    cairo_stroke(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC 11");
    pango_layout_set_font_description(layout, font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (long r = 1; r <= kSide; ++r)
      for (long c = 1; c <= kSide; ++c) {
        const std::string text = RangeBook::Text(r, c);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        cairo_move_to(cr, (c - 1) * column + 2, r * row - 16);
        pango_cairo_show_layout(cr, layout);
      }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
  }
  state.counters["peak_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_CairoAlone)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
