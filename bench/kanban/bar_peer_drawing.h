// The bottom bar drawn with cairo and pango directly, as the benchmarks' peer of a bar drawn by
// RenderForm: a surface of 1920 × 67 pixels, five boxes with their texts and the marquee box, as PNG.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <filesystem>

inline void DrawBarPeer(const std::filesystem::path& png) {
  const char* texts[] = {"生产车间看板", "日期：2024年03月05日", "时间：08:05:09", "星期二", "页码：1/5"};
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
