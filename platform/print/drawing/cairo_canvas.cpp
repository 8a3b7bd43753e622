#include "platform/print/drawing/cairo_canvas.h"

#include <Magick++.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/print/drawing/picture_codecs.h"
#include "platform/print/drawing/picture_encoders.h"

namespace print {

namespace {

// The lines of a fixed-pitch text are a window's text lines: an em apart, as the cells of 宋体 are
// (forms::LineHeightTwips), each line its em box; the em box of the face's CJK characters reaches
// 0.88 em above the baseline.
constexpr double kFixedPitchLine = 1.0;
constexpr double kFixedPitchBaseline = 0.88;
// A window's underline lies at the bottom of its line, as 宋体 draws it, a sixteenth of an em thick
// and never thinner than a unit (a pixel of a window's picture).
constexpr double kFixedPitchUnderline = 1.0 / 16;
// A line of a CJK Windows face is its em and this many points (two pixels): the room the program
// fits a row to for each line.
constexpr double kCjkLineRoom = 1.5;

}  // namespace

namespace {

// cairo's writer onto a sink: a piece the sink refuses fails the surface.
cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  const PictureSink& sink = *static_cast<const PictureSink*>(closure);
  return sink(reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

CairoCanvas::CairoCanvas(PictureSink sink, double width, double height, bool png)
    : sink_(std::move(sink)), png_(png) {
  surface_ = png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, static_cast<int>(width + 0.5)),
                                              std::max(1, static_cast<int>(height + 0.5)))
                 : cairo_pdf_surface_create_for_stream(WriteToSink, &sink_, width, height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    Discard();
    throw std::runtime_error("无法写入文件");
  }
  cr_ = cairo_create(surface_);
  layout_ = pango_cairo_create_layout(cr_);
  if (png) Fill(0, 0, width, height, Colour{1, 1, 1});
}

CairoCanvas::CairoCanvas(long width, long height, bool recording) : pixelWidth_(width), pixelHeight_(height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
    throw std::runtime_error("图片大小无效");
  if (recording) {
    const cairo_rectangle_t extents{0, 0, static_cast<double>(width), static_cast<double>(height)};
    surface_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extents);
  } else {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
  }
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    Discard();
    throw std::runtime_error("图片大小无效");
  }
  cr_ = cairo_create(surface_);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  cairo_scale(cr_, 96.0 / 72.0, 96.0 / 72.0);
  layout_ = pango_cairo_create_layout(cr_);
  if (recording) {
    // A recording keeps glyph positions as a picture's pixels would: texts laid out in it measure as
    // on the picture it is drawn into (a recording surface's own options leave metrics unhinted).
    recordedFontOptions_ = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(recordedFontOptions_, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_), recordedFontOptions_);
    pango_layout_context_changed(layout_);
  }
}

void CairoCanvas::WritePicture(const std::string& format, const PictureSink& sink) {
  if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) throw std::runtime_error("无法生成图片");
  // Encoded from the canvas's own pixels, row by row; the canvas goes after.
  struct Done {
    CairoCanvas* canvas;
    ~Done() {
      canvas->Discard();
      canvas->finished_ = true;
    }
  } done{this};
  if (cr_) cairo_destroy(cr_);
  cr_ = nullptr;
  EncodeSurface(surface_, format, sink);
}

namespace {

// A recording surface and the size of the picture it draws.
class RecordedPicture final : public DrawnPicture {
 public:
  RecordedPicture(cairo_surface_t* recording, long width, long height) : recording_(recording) {
    pixelWidth = width;
    pixelHeight = height;
  }
  ~RecordedPicture() override { cairo_surface_destroy(recording_); }
  cairo_surface_t* Recording() const { return recording_; }

  std::string Encode(const std::string& format) const override {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(pixelWidth),
                                                        static_cast<int>(pixelHeight));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      throw std::runtime_error("图片大小无效");
    }
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, recording_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    try {
      EncodeSurface(image, format, [&bytes](const char* data, std::size_t size) {
        bytes.append(data, size);
        return true;
      });
    } catch (...) {
      cairo_surface_destroy(image);
      throw;
    }
    cairo_surface_destroy(image);
    return bytes;
  }

 private:
  cairo_surface_t* recording_;
};

}  // namespace

std::shared_ptr<const DrawnPicture> CairoCanvas::FinishDrawn() {
  if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_RECORDING) throw std::runtime_error("无法生成图片");
  // The recording holds what it drew (the decoded pictures among it too) for as long as it lives.
  auto drawn = std::make_shared<RecordedPicture>(cairo_surface_reference(surface_), pixelWidth_, pixelHeight_);
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  Discard();
  finished_ = true;
  return drawn;
}

void CairoCanvas::Replay(const DrawnPicture& picture, double x, double y, double width, double height) {
  const auto* recorded = dynamic_cast<const RecordedPicture*>(&picture);
  if (recorded == nullptr || width <= 0 || height <= 0) return;
  const bool mirrored = Unmirror(x, width, nullptr);
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, width / static_cast<double>(picture.pixelWidth), height / static_cast<double>(picture.pixelHeight));
  cairo_set_source_surface(cr_, recorded->Recording(), 0, 0);
  cairo_rectangle(cr_, 0, 0, static_cast<double>(picture.pixelWidth), static_cast<double>(picture.pixelHeight));
  cairo_fill(cr_);
  cairo_restore(cr_);
  if (mirrored) cairo_restore(cr_);
}

CairoCanvas::~CairoCanvas() {
  if (!finished_) Discard();
}

void CairoCanvas::Discard() {
  while (!decodedOrder_.empty()) Forget(decodedOrder_.begin());
  if (recordedFontOptions_) cairo_font_options_destroy(recordedFontOptions_);
  recordedFontOptions_ = nullptr;
  for (auto& [key, font] : fonts_) pango_font_description_free(font);
  fonts_.clear();
  sheetLines_.clear();
  if (metricsContext_) g_object_unref(metricsContext_);
  metricsContext_ = nullptr;
  if (layout_) g_object_unref(layout_);
  layout_ = nullptr;
  if (cr_) cairo_destroy(cr_);
  cr_ = nullptr;
  if (surface_) {
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
  surface_ = nullptr;
}

void CairoCanvas::EndPage() { cairo_show_page(cr_); }

void CairoCanvas::SetPageSize(double width, double height) {
  if (!png_) cairo_pdf_surface_set_size(surface_, width, height);
}

PangoFontDescription* CairoCanvas::Font(const TextStyle& style) {
  std::string face = style.fixedPitch ? kFixedPitchFace : FontFace(style.face);
  // A character a Latin face lacks (a CJK one) is drawn in the CJK face, never in whatever face
  // fontconfig finds first.
  if (!style.fixedPitch && !DrawnInCjkFace(style.face)) face += ", Noto Sans CJK SC";
  const std::string key = face + (style.bold ? "|b" : "|") + (style.italic ? "i|" : "|") + std::to_string(style.size);
  PangoFontDescription*& font = fonts_[key];
  if (font == nullptr) {
    font = pango_font_description_new();
    pango_font_description_set_family(font, face.c_str());
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  }
  return font;
}

PangoLayout* CairoCanvas::Layout(const std::string& text, const TextStyle& style, double width) {
  // A text measured and then drawn is laid out once.
  PangoFontDescription* font = Font(style);
  if ((style.fixedPitch || style.sheetMetrics) != exactAdvances_) {
    // Advances rounded to whole pixels would make a fixed-pitch text wider or narrower than its ems
    // at a size that is no whole number of pixels (8 pt is 10⅔ px), and a sheet's text wider or
    // narrower than the face whose metrics it has (rounded to whole points on a page, ten of Arial's
    // 10-point digits are 60 points in place of 55.6).
    exactAdvances_ = style.fixedPitch || style.sheetMetrics;
    PangoContext* context = pango_layout_get_context(layout_);
    cairo_font_options_t* options = nullptr;
    if (exactAdvances_) {
      options = cairo_font_options_create();
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    }
    // none: the surface's own again (a recording's, those of the picture it stands for)
    pango_cairo_context_set_font_options(context, options ? options : recordedFontOptions_);
    if (options) cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, !exactAdvances_);
    pango_layout_context_changed(layout_);
    lastFont_ = nullptr;
  }
  width = width > 0 && style.wrap ? width : -1;  // a text that does not wrap is laid out the same at any width
  if (font == lastFont_ && text == lastText_ && width == lastWidth_ && style.align == lastAlign_ &&
      style.wrap == lastWrap_ && style.underline == lastUnderline_ && style.sheetMetrics == lastSheetMetrics_)
    return layout_;
  lastFont_ = font, lastText_ = text, lastWidth_ = width, lastAlign_ = style.align, lastWrap_ = style.wrap;
  lastUnderline_ = style.underline, lastSheetMetrics_ = style.sheetMetrics;
  pango_layout_set_font_description(layout_, font);
  float lineSpacing = 0;  // the face's own
  if (style.fixedPitch) {
    // Baselines are the line spacing × the face's line height apart.
    PangoFontMetrics* metrics = pango_context_get_metrics(pango_layout_get_context(layout_), font, nullptr);
    const int faceLine = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    if (faceLine > 0) lineSpacing = static_cast<float>(kFixedPitchLine * style.size * PANGO_SCALE / faceLine);
  }
  pango_layout_set_line_spacing(layout_, lineSpacing);
  pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout_, style.align == Align::Center  ? PANGO_ALIGN_CENTER
                                      : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
  // A fixed-pitch text's underline is drawn with it (Show), within its lines.
  PangoAttrList* attributes = pango_attr_list_new();
  if (style.underline && !style.fixedPitch)
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  pango_layout_set_attributes(layout_, attributes);
  pango_attr_list_unref(attributes);
  // A text drawn condensed is laid out as much wider as it is drawn narrower.
  condense_ = 1;
  if (style.sheetMetrics && !style.fixedPitch && DrawnInCjkFace(style.face)) {
    const double windows = WindowsEms(text) * style.size;
    pango_layout_set_width(layout_, -1);
    int drawn = 0;
    pango_layout_get_size(layout_, &drawn, nullptr);
    if (windows > 0) condense_ = std::max(1.0, static_cast<double>(drawn) / PANGO_SCALE / windows);
  }
  pango_layout_set_width(layout_, width > 0 ? static_cast<int>(width * condense_ * PANGO_SCALE) : -1);
  return layout_;
}

double CairoCanvas::WindowsEms(std::string_view text) {
  double widest = 0, ems = 0;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') ems = 0;
    else if (byte < 0x80) ems += ch == '\r' ? 0 : 0.5;
    else if ((byte & 0xC0) != 0x80) ems += 1;  // the first byte of any other character
    widest = std::max(widest, ems);
  }
  return widest;
}

CairoCanvas::SheetLines CairoCanvas::LinesOf(const TextStyle& style) {
  if (!style.sheetMetrics || style.fixedPitch) return {};
  if (DrawnInCjkFace(style.face)) {
    // The em box of the face's CJK characters (0.88 em above the baseline) in the middle of the line.
    const double pitch = style.size + kCjkLineRoom;
    return {pitch, (pitch - style.size) / 2 + kFixedPitchBaseline * style.size};
  }
  PangoFontDescription* font = Font(style);
  const auto known = sheetLines_.find(font);
  if (known != sheetLines_.end()) return known->second;
  // The Latin face's own line, as the Windows face whose metrics it has: its ascent and descent in
  // the middle of its line height. Measured unhinted, in a context of its own: the canvas's context
  // takes the surface's scale into its metrics, and hinted ones are rounded up to whole units.
  if (metricsContext_ == nullptr) {
    metricsContext_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(metricsContext_, options);
    cairo_font_options_destroy(options);
  }
  PangoFontMetrics* metrics = pango_context_get_metrics(metricsContext_, font, nullptr);
  const double ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
  const double descent = static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
  const double pitch = std::max(ascent + descent, static_cast<double>(pango_font_metrics_get_height(metrics)) / PANGO_SCALE);
  pango_font_metrics_unref(metrics);
  return sheetLines_[font] = SheetLines{pitch, (pitch - ascent - descent) / 2 + ascent};
}

TextSize CairoCanvas::Measure(const std::string& text, const TextStyle& style, double width) {
  return Size(Layout(text, style, width), style);
}

std::vector<double> CairoCanvas::LineBottoms(const std::string& text, const TextStyle& style, double width) {
  PangoLayout* layout = Layout(text, style, width);
  std::vector<double> bottoms;
  const double pitch = style.fixedPitch ? kFixedPitchLine * style.size : LinesOf(style).pitch;
  if (pitch > 0) {
    for (int line = 1; line <= pango_layout_get_line_count(layout); ++line) bottoms.push_back(line * pitch);
    return bottoms;
  }
  PangoLayoutIter* line = pango_layout_get_iter(layout);
  do {
    int top = 0, bottom = 0;
    pango_layout_iter_get_line_yrange(line, &top, &bottom);
    bottoms.push_back(static_cast<double>(bottom) / PANGO_SCALE);
  } while (pango_layout_iter_next_line(line));
  pango_layout_iter_free(line);
  return bottoms;
}

TextSize CairoCanvas::Size(PangoLayout* layout, const TextStyle& style) {
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  const double pitch = style.fixedPitch ? kFixedPitchLine * style.size : LinesOf(style).pitch;
  const double height = pitch > 0 ? pango_layout_get_line_count(layout) * pitch : static_cast<double>(h) / PANGO_SCALE;
  return {static_cast<double>(w) / PANGO_SCALE / condense_, height};
}

double CairoCanvas::TopOffset(PangoLayout* layout, const TextStyle& style) {
  if (!style.fixedPitch) return 0;
  return kFixedPitchBaseline * style.size - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
}

void CairoCanvas::Text(const std::string& text, const TextStyle& given, double x, double y, double width) {
  TextStyle style = given;
  const bool mirrored = Mirrored() && Unmirror(x, width > 0 ? width : Measure(text, given, width).width, &style);
  PangoLayout* layout = Layout(text, style, width);
  // A line that is not wrapped is aligned within the width by its own length.
  if (!style.wrap && width > 0 && style.align != Align::Left) {
    const double room = width - Size(layout, style).width;
    x += style.align == Align::Center ? room / 2 : room;
  }
  Show(layout, style, x, y);
  if (mirrored) cairo_restore(cr_);
}

void CairoCanvas::Show(PangoLayout* layout, const TextStyle& style, double x, double y) {
  cairo_set_source_rgb(cr_, style.colour.red, style.colour.green, style.colour.blue);
  if (const SheetLines lines = LinesOf(style); lines.pitch > 0) {
    // Line by line, each baseline where its line of the Windows face has it.
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, 1 / condense_, 1);
    PangoLayoutIter* line = pango_layout_get_iter(layout);
    for (int index = 0;; ++index) {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(line, nullptr, &logical);
      cairo_move_to(cr_, static_cast<double>(logical.x) / PANGO_SCALE, index * lines.pitch + lines.baseline);
      pango_cairo_show_layout_line(cr_, pango_layout_iter_get_line_readonly(line));
      if (!pango_layout_iter_next_line(line)) break;
    }
    pango_layout_iter_free(line);
    cairo_restore(cr_);
    return;
  }
  const double top = y + TopOffset(layout, style);
  cairo_move_to(cr_, x, top);
  pango_cairo_show_layout(cr_, layout);
  if (!style.underline || !style.fixedPitch) return;
  // Under each line's characters, at the bottom of the line's em box.
  const double thickness = std::max(1.0, kFixedPitchUnderline * style.size);
  const double below = (kFixedPitchLine - kFixedPitchBaseline) * style.size - thickness;
  cairo_new_path(cr_);
  PangoLayoutIter* line = pango_layout_get_iter(layout);
  do {
    PangoRectangle extents;
    pango_layout_iter_get_line_extents(line, nullptr, &extents);
    if (extents.width <= 0) continue;
    const double baseline = top + static_cast<double>(pango_layout_iter_get_baseline(line)) / PANGO_SCALE;
    cairo_rectangle(cr_, x + static_cast<double>(extents.x) / PANGO_SCALE, baseline + below,
                    static_cast<double>(extents.width) / PANGO_SCALE, thickness);
  } while (pango_layout_iter_next_line(line));
  pango_layout_iter_free(line);
  cairo_fill(cr_);
}

void CairoCanvas::TextInBox(const std::string& text, const TextStyle& given, double x, double y, double width,
                           double height, VerticalAlign vertical, double padding) {
  TextStyle style = given;
  const bool mirrored = Unmirror(x, width, &style);
  TextStyle left = style;
  left.align = Align::Left;
  PangoLayout* layout = Layout(text, left, width - 2 * padding);
  const TextSize size = Size(layout, style);
  const double tw = size.width, th = size.height;
  double tx = x + padding;
  if (style.align == Align::Center) tx = x + (width - tw) / 2;
  else if (style.align == Align::Right) tx = x + width - padding - tw;
  double ty = y + height - th;
  if (vertical == VerticalAlign::Center) ty = y + (height - th) / 2;
  else if (vertical == VerticalAlign::Top) ty = y;
  // A right-to-left paragraph's lines stand at the right of the width it was laid out in: the
  // text's box starts at its widest line's start.
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  tx -= static_cast<double>(logical.x) / PANGO_SCALE / condense_;
  PushClip(x, y, width, height);
  Show(layout, style, tx, ty);
  PopClip();
  if (mirrored) cairo_restore(cr_);
}

void CairoCanvas::TurnedText(const std::string& text, const TextStyle& given, double x, double y, double width,
                             double degrees) {
  TextStyle style = given;
  style.align = Align::Left;
  PangoLayout* layout = Layout(text, style, width);
  const TextSize size = Size(layout, style);
  // On a mirrored page the text stands at its mirrored place, unmirrored.
  const bool mirrored = Unmirror(x - size.width / 2, size.width, nullptr);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_rotate(cr_, -degrees * M_PI / 180);  // counterclockwise on the page, whose y runs down
  Show(layout, style, -size.width / 2 - static_cast<double>(logical.x) / PANGO_SCALE / condense_, -size.height / 2);
  cairo_restore(cr_);
  if (mirrored) cairo_restore(cr_);
}

void CairoCanvas::Line(double x1, double y1, double x2, double y2, double lineWidth, Colour colour) {
  cairo_set_source_rgb(cr_, colour.red, colour.green, colour.blue);
  cairo_set_line_width(cr_, lineWidth);
  cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  cairo_stroke(cr_);
}

void CairoCanvas::Rectangle(double x, double y, double width, double height, double lineWidth, Colour colour) {
  cairo_set_source_rgb(cr_, colour.red, colour.green, colour.blue);
  cairo_set_line_width(cr_, lineWidth);
  cairo_rectangle(cr_, x, y, width, height);
  cairo_stroke(cr_);
}

void CairoCanvas::Fill(double x, double y, double width, double height, Colour colour) {
  cairo_set_source_rgb(cr_, colour.red, colour.green, colour.blue);
  cairo_rectangle(cr_, x, y, width, height);
  cairo_fill(cr_);
}

cairo_surface_t* CairoCanvas::Decoded(const void* bytes, std::size_t size) {
  const std::string_view key(static_cast<const char*>(bytes), size);
  const std::size_t hash = std::hash<std::string_view>{}(key);
  const auto found = decoded_.find(hash);
  if (found != decoded_.end() && found->second->bytes == key) {
    decodedOrder_.splice(decodedOrder_.begin(), decodedOrder_, found->second);
    return found->second->image;
  }
  if (found != decoded_.end()) Forget(found->second);  // another picture of the same hash
  cairo_surface_t* image = Decode(bytes, size);
  const std::size_t memory = image ? static_cast<std::size_t>(cairo_image_surface_get_stride(image)) *
                                         static_cast<std::size_t>(cairo_image_surface_get_height(image))
                                   : 0;
  decodedOrder_.push_front(DecodedPicture{std::string(key), image, memory});
  decoded_[hash] = decodedOrder_.begin();
  decodedMemory_ += memory;
  // The pictures drawn longest ago go first when the decoded ones outgrow their room; the one just
  // decoded stays whatever its size.
  while (decodedMemory_ > kDecodedRoom && decodedOrder_.size() > 1) Forget(std::prev(decodedOrder_.end()));
  return image;
}

void CairoCanvas::Forget(std::list<DecodedPicture>::iterator picture) {
  decodedMemory_ -= picture->memory;
  if (picture->image) cairo_surface_destroy(picture->image);
  decoded_.erase(std::hash<std::string_view>{}(picture->bytes));
  decodedOrder_.erase(picture);
}

cairo_surface_t* CairoCanvas::Decode(const void* bytes, std::size_t size) {
  StartPictureLibrary();
  cairo_surface_t* image = nullptr;
  try {
    Magick::Image picture;
    if (!ReadAcceptedPicture(picture, bytes, size, false)) return nullptr;
    ShowAsSeen(picture);
    const int columns = static_cast<int>(picture.columns()), rows = static_cast<int>(picture.rows());
    if (columns <= 0 || rows <= 0) return nullptr;
    image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns, rows);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      return nullptr;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 4);
    picture.write(0, 0, static_cast<unsigned>(columns), static_cast<unsigned>(rows), "RGBA", Magick::CharPixel,
                  pixels.data());
    // Without a matte channel the alpha the decoder hands out is whatever its pixel memory held
    // (a bitmap reads so): the picture is opaque. So is a bitmap whose alpha is nowhere above 0, as
    // a 32-bit one with its fourth bytes left 0 reads: Windows draws those bytes as unused.
    bool opaque = !picture.matte();
    if (!opaque && picture.magick() == "BMP") {
      opaque = true;
      for (std::size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 0;
    }
    for (int r = 0; r < rows; ++r) {
      auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(r) * stride);
      for (int c = 0; c < columns; ++c) {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(r) * columns + c) * 4];
        const unsigned a = opaque ? 255 : p[3];
        // cairo keeps pixels premultiplied by their alpha
        out[c] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
      }
    }
    cairo_surface_mark_dirty(image);
  } catch (const Magick::Exception&) {
    if (image) cairo_surface_destroy(image);
    return nullptr;
  }
  return image;
}

bool CairoCanvas::Picture(const void* bytes, std::size_t size, double x, double y, double width, double height) {
  if (size == 0 || width <= 0 || height <= 0) return false;
  cairo_surface_t* image = Decoded(bytes, size);
  if (image == nullptr) return false;
  const bool mirrored = Unmirror(x, width, nullptr);
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, width / cairo_image_surface_get_width(image), height / cairo_image_surface_get_height(image));
  cairo_set_source_surface(cr_, image, 0, 0);
  // Stretched, the picture's edge pixels reach its edges instead of fading into what lies beside.
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr_, 0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
  cairo_fill(cr_);
  cairo_restore(cr_);
  if (mirrored) cairo_restore(cr_);
  return true;
}

void CairoCanvas::PushClip(double x, double y, double width, double height) {
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, width, height);
  cairo_clip(cr_);
}

void CairoCanvas::PopClip() { cairo_restore(cr_); }

void CairoCanvas::PushTransform(double x, double y, double scale) {
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, scale, scale);
}

void CairoCanvas::PopTransform() { cairo_restore(cr_); }

void CairoCanvas::PushMirror(double width) {
  cairo_save(cr_);
  cairo_translate(cr_, width, 0);
  cairo_scale(cr_, -1, 1);
}

void CairoCanvas::PopMirror() { cairo_restore(cr_); }

bool CairoCanvas::Mirrored() const {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr_, &matrix);
  return matrix.xx < 0;
}

bool CairoCanvas::Unmirror(double x, double width, TextStyle* style) {
  if (!Mirrored()) return false;
  // Mirrored once more across the box itself: the box stays where it is, its inside unmirrored.
  cairo_save(cr_);
  cairo_translate(cr_, 2 * x + width, 0);
  cairo_scale(cr_, -1, 1);
  if (style && style->align != Align::Center) style->align = style->align == Align::Left ? Align::Right : Align::Left;
  return true;
}

void CairoCanvas::Finish() {
  while (!decodedOrder_.empty()) Forget(decodedOrder_.begin());
  for (auto& [key, font] : fonts_) pango_font_description_free(font);
  fonts_.clear();
  sheetLines_.clear();
  if (metricsContext_) g_object_unref(metricsContext_);
  metricsContext_ = nullptr;
  g_object_unref(layout_);
  layout_ = nullptr;
  cairo_destroy(cr_);
  cr_ = nullptr;
  if (png_) cairo_surface_flush(surface_);
  bool ok = !png_ || cairo_surface_write_to_png_stream(surface_, WriteToSink, &sink_) == CAIRO_STATUS_SUCCESS;
  cairo_surface_finish(surface_);
  ok = ok && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (!ok) {
    finished_ = true;
    throw std::runtime_error("无法写入文件");
  }
  finished_ = true;
}

}  // namespace print
