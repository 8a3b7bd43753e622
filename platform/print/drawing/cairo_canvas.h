// The drawing module's canvas: pages of a PDF file or one picture drawn with cairo, texts set and
// measured with pango, pictures on it decoded by GraphicsMagick.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/drawing_module.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_font_options cairo_font_options_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoContext PangoContext;

namespace print {

class CairoCanvas final : public CanvasDrawing {
 public:
  // Pages in points, or (png) one picture of width × height pixels, written to sink.
  CairoCanvas(PictureSink sink, double width, double height, bool png);
  // A picture of width × height pixels in memory, drawn in points at 96 DPI; with recording, kept as
  // its drawing (FinishDrawn) with no pixels made.
  CairoCanvas(long width, long height, bool recording = false);
  ~CairoCanvas() override;

  void WritePicture(const std::string& format, const PictureSink& sink) override;
  std::shared_ptr<const DrawnPicture> FinishDrawn() override;
  void Replay(const DrawnPicture& picture, double x, double y, double width, double height) override;
  void EndPage() override;
  void SetPageSize(double width, double height) override;
  TextSize Measure(const std::string& text, const TextStyle& style, double width) override;
  std::vector<double> LineBottoms(const std::string& text, const TextStyle& style, double width) override;
  void Text(const std::string& text, const TextStyle& style, double x, double y, double width) override;
  void TextInBox(const std::string& text, const TextStyle& style, double x, double y, double width, double height,
                 VerticalAlign vertical, double padding) override;
  void TurnedText(const std::string& text, const TextStyle& style, double x, double y, double width,
                  double degrees) override;
  void Line(double x1, double y1, double x2, double y2, double lineWidth, Colour colour) override;
  void Rectangle(double x, double y, double width, double height, double lineWidth, Colour colour) override;
  void Fill(double x, double y, double width, double height, Colour colour) override;
  bool Picture(const void* bytes, std::size_t size, double x, double y, double width, double height) override;
  void PushClip(double x, double y, double width, double height) override;
  void PopClip() override;
  void PushTransform(double x, double y, double scale) override;
  void PopTransform() override;
  void PushMirror(double width) override;
  void PopMirror() override;
  void Finish() override;

 private:
  PangoLayout* Layout(const std::string& text, const TextStyle& style, double width);
  PangoFontDescription* Font(const TextStyle& style);
  // The size of a text laid out; a fixed-pitch one is its lines' height of a window's text lines,
  // one set in a sheet's metrics its lines' height of the Windows face's lines and its width as drawn.
  TextSize Size(PangoLayout* layout, const TextStyle& style);
  // The lines of a text set in a sheet's metrics: their pitch and each baseline's depth in its line;
  // a pitch of 0 for any other text (its face's own lines).
  struct SheetLines {
    double pitch = 0, baseline = 0;
  };
  SheetLines LinesOf(const TextStyle& style);
  // The width of a text's widest line in the Windows CJK faces, in ems: half an em a character
  // below U+0080, an em any other.
  static double WindowsEms(std::string_view text);
  // How far below the top it is drawn at a text is laid out: a fixed-pitch one's first line starts
  // as a window's text line does.
  static double TopOffset(PangoLayout* layout, const TextStyle& style);
  // Shows a layout laid out for style with its top left at (x, y), underlined when the style asks.
  void Show(PangoLayout* layout, const TextStyle& style, double x, double y);
  void Discard();
  // Whether drawing is mirrored left to right here (PushMirror).
  bool Mirrored() const;
  // Where drawing is mirrored, the box [x, x + width) unmirrored in place for a text or a picture
  // drawn in it until cairo_restore, and the text's alignment (style, when given) mirrored; false,
  // and nothing changed, where it is not.
  bool Unmirror(double x, double width, TextStyle* style);
  // A picture's pixels decoded once a canvas: kept, the ones drawn last first, while they take no
  // more than kDecodedRoom bytes; nullptr for bytes that are no picture.
  struct DecodedPicture {
    std::string bytes;
    cairo_surface_t* image = nullptr;
    std::size_t memory = 0;
  };
  static constexpr std::size_t kDecodedRoom = std::size_t{256} << 20;
  cairo_surface_t* Decoded(const void* bytes, std::size_t size);
  static cairo_surface_t* Decode(const void* bytes, std::size_t size);
  void Forget(std::list<DecodedPicture>::iterator picture);

  PictureSink sink_;
  bool png_ = false;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoLayout* layout_ = nullptr;
  std::map<std::string, PangoFontDescription*> fonts_;
  // what layout_ holds
  PangoFontDescription* lastFont_ = nullptr;
  std::string lastText_;
  double lastWidth_ = 0;
  Align lastAlign_ = Align::Left;
  bool lastWrap_ = true;
  bool lastUnderline_ = false;
  bool lastSheetMetrics_ = false;
  // How much narrower than laid out layout_ is drawn: its drawn width over its width in the Windows
  // face (a text in sheet metrics and a CJK face), never below 1.
  double condense_ = 1;
  std::map<PangoFontDescription*, SheetLines> sheetLines_;
  PangoContext* metricsContext_ = nullptr;  // faces' metrics in points, whatever the surface's scale
  bool exactAdvances_ = false;  // the layout's context places glyphs at their exact advances
  bool finished_ = false;
  std::list<DecodedPicture> decodedOrder_;
  std::unordered_map<std::size_t, std::list<DecodedPicture>::iterator> decoded_;
  std::size_t decodedMemory_ = 0;
  long pixelWidth_ = 0, pixelHeight_ = 0;  // a picture canvas
  cairo_font_options_t* recordedFontOptions_ = nullptr;  // a recording's texts as on a picture's pixels
};

}  // namespace print
