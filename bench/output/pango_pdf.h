// The peer of the PDF benchmarks: pango drawing texts straight into a PDF with cairo, one layout in
// one font reused for every text.
#pragma once

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <string>

namespace bench {

class PangoPdf {
 public:
  // font: a pango font description ("Noto Sans CJK SC 11px"); width > 0 wraps the texts there.
  PangoPdf(const std::filesystem::path& file, double pageWidth, double pageHeight, const char* font, double width = 0)
      : surface_(cairo_pdf_surface_create(file.c_str(), pageWidth, pageHeight)),
        cr_(cairo_create(surface_)),
        layout_(pango_cairo_create_layout(cr_)) {
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);
    if (width > 0) {
      pango_layout_set_width(layout_, static_cast<int>(width * PANGO_SCALE));
      pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
  }
  ~PangoPdf() {
    g_object_unref(layout_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // Draws text with its top left corner at (x, y); its height.
  double Show(const std::string& text, double x, double y) {
    pango_layout_set_text(layout_, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_size(layout_, &w, &h);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout_);
    return static_cast<double>(h) / PANGO_SCALE;
  }
  void EndPage() { cairo_show_page(cr_); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  PangoLayout* layout_;
};

}  // namespace bench
