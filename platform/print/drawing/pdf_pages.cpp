#include "platform/print/drawing/pdf_pages.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>

namespace print {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PdfPagePng(const std::string& path, int page) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (uri == nullptr) {
    g_clear_error(&error);
    return {};
  }
  PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &error);
  g_free(uri);
  if (document == nullptr) {
    g_clear_error(&error);
    return {};
  }
  std::string png;
  if (PopplerPage* shown = page >= 1 ? poppler_document_get_page(document, page - 1) : nullptr) {
    double width = 0, height = 0;  // points
    poppler_page_get_size(shown, &width, &height);
    constexpr double kPixelsPerPoint = 96.0 / 72.0;
    const int w = std::max(1, static_cast<int>(std::lround(width * kPixelsPerPoint)));
    const int h = std::max(1, static_cast<int>(std::lround(height * kPixelsPerPoint)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);
    poppler_page_render(shown, cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png_stream(surface, Append, &png);
    cairo_surface_destroy(surface);
    g_object_unref(shown);
  }
  g_object_unref(document);
  return png;
}

}  // namespace print
