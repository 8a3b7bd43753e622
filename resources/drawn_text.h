// What the build tools that draw pictures with words on them share: a picture drawn with cairo,
// its words set with pango in the CJK face the project installs, written as a 24-bit bitmap.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "resources/picture_bytes.h"

namespace qor::pictures {

inline constexpr const char* kPictureFace = "Noto Sans CJK SC";

inline void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// The text in the box (x, y, w, h), its characters `pixels` high, bold when asked: centred across,
// or from the box's left edge, and in the middle of the box's height.
inline void BoxText(cairo_t* cr, const std::string& text, double pixels, Rgb colour, double x, double y, double w,
                    double h, bool bold, bool centred) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(kPictureFace);
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  SetColour(cr, colour);
  // Placed by the ink, so that the characters stand in the middle whatever the face's line gap.
  const double left = centred ? x + (w - ink.width) / 2.0 : x;
  cairo_move_to(cr, left - ink.x, y + (h - ink.height) / 2.0 - ink.y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

// The text centred in the box (x, y, w, h), its characters `pixels` high, bold when asked.
inline void CentredText(cairo_t* cr, const std::string& text, double pixels, Rgb colour, double x, double y, double w,
                        double h, bool bold = false) {
  BoxText(cr, text, pixels, colour, x, y, w, h, bold, true);
}

// The text from the left edge of the box (x, y, w, h), in the middle of its height.
inline void LeftText(cairo_t* cr, const std::string& text, double pixels, Rgb colour, double x, double y, double w,
                     double h, bool bold = false) {
  BoxText(cr, text, pixels, colour, x, y, w, h, bold, false);
}

// A w x h picture that draw paints, as a 24-bit bitmap.
inline Bytes DrawnBitmap24(int w, int h, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Bytes bitmap = Bitmap24(w, h, [&](int x, int y) {
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
  });
  cairo_surface_destroy(surface);
  return bitmap;
}

}  // namespace qor::pictures
