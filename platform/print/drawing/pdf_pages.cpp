/*
 * Opens a PDF with poppler for each call, then either counts its pages or renders one onto a cairo
 * image and collects the PNG bytes in a string. Nothing is kept between calls, so asking for ten
 * pages parses the file ten times.
 */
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

// The document at path; nullptr when it is no readable PDF document. The caller releases it.
PopplerDocument* OpenDocument(const std::string& path) {
  GError* error = nullptr;
  // Poppler opens a URI, not a path. GLib makes one only from an absolute path, so a relative one
  // ends here as an unreadable document.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (uri == nullptr) {
    g_clear_error(&error);
    return nullptr;
  }
  PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &error);
  g_free(uri);
  g_clear_error(&error);
  return document;
}

}  // namespace

int PdfPageCount(const std::string& path) {
  PopplerDocument* document = OpenDocument(path);
  if (document == nullptr) return 0;
  const int pages = poppler_document_get_n_pages(document);
  g_object_unref(document);
  return pages;
}

std::string PdfPagePng(const std::string& path, int page, int boxWidth, int boxHeight) {
  PopplerDocument* document = OpenDocument(path);
  if (document == nullptr) return {};
  std::string png;
  // Poppler counts pages from 0. A number past the end gives nullptr and leaves png empty.
  if (PopplerPage* shown = page >= 1 ? poppler_document_get_page(document, page - 1) : nullptr) {
    double width = 0, height = 0;  // points
    poppler_page_get_size(shown, &width, &height);
    double pixelsPerPoint = 96.0 / 72.0;
    // A4 at 595 × 842 points in a 200 × 200 box takes the smaller of 0.336 and 0.238, giving 141 ×
    // 200 pixels. Unless both box sides are positive, 96 DPI stands.
    if (boxWidth > 0 && boxHeight > 0 && width > 0 && height > 0)
      pixelsPerPoint = std::min(boxWidth / width, boxHeight / height);
    const int w = std::max(1, static_cast<int>(std::lround(width * pixelsPerPoint)));
    const int h = std::max(1, static_cast<int>(std::lround(height * pixelsPerPoint)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    // A new surface starts black and a page draws only its own marks, so the paper is painted
    // first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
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
