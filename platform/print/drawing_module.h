// The drawing module, libQORDrawing.so of the program folder: cairo draws pages and pictures, pango
// sets and measures their texts, GraphicsMagick reads and writes picture files, poppler reads PDF
// documents. Those libraries and
// the codecs they bring are many, and a session that draws and reads no picture needs none of them,
// so the module is opened the first time a page, a picture or a picture file asks for it; what the
// rest of the program knows of it is this interface.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/page_canvas.h"

namespace print {

// What a picture holds, as the picture library reads it.
struct PictureInfo {
  long columns = 0, rows = 0;  // pixels
  double dpiX = 0, dpiY = 0;   // pixels per inch; 0 when the picture tells none
  std::string format;          // the library's name of its format: "PNG", "JPEG", "TIFF", "BMP", …
  int orientation = 1;         // as its camera recorded it (EXIF, 1 upright … 8); 1 when it tells none
  // Whether a viewer shows it turned a quarter: its columns then run down the picture as seen.
  bool Sideways() const { return orientation >= 5 && orientation <= 8; }
  long SeenColumns() const { return Sideways() ? rows : columns; }
  long SeenRows() const { return Sideways() ? columns : rows; }
  double SeenDpiX() const { return Sideways() ? dpiY : dpiX; }
  double SeenDpiY() const { return Sideways() ? dpiX : dpiY; }
};

// Where an encoded picture or a file of pages goes, piece by piece: false when a piece could not be
// taken.
using PictureSink = std::function<bool(const char* data, std::size_t size)>;

// A picture kept as the drawing that made it (a recording canvas's), to be drawn again at any place
// and size without decoding pixels, or encoded.
class DrawnPicture {
 public:
  virtual ~DrawnPicture() = default;
  long pixelWidth = 0, pixelHeight = 0;
  // Its pixels on white, encoded as format ("PNG", …); raises std::runtime_error when they cannot be.
  virtual std::string Encode(const std::string& format) const = 0;
};

// One canvas of the module; PageCanvas hands every call on to it (see there).
class CanvasDrawing {
 public:
  virtual ~CanvasDrawing() = default;
  // format: "JPEG", "GIF", "PNG" or "BMP".
  virtual void WritePicture(const std::string& format, const PictureSink& sink) = 0;
  virtual std::shared_ptr<const DrawnPicture> FinishDrawn() = 0;
  virtual void Replay(const DrawnPicture& picture, double x, double y, double width, double height) = 0;
  virtual void EndPage() = 0;
  virtual void SetPageSize(double width, double height) = 0;
  virtual TextSize Measure(const std::string& text, const TextStyle& style, double width) = 0;
  virtual std::vector<double> LineBottoms(const std::string& text, const TextStyle& style, double width) = 0;
  virtual void Text(const std::string& text, const TextStyle& style, double x, double y, double width) = 0;
  virtual void TextInBox(const std::string& text, const TextStyle& style, double x, double y, double width,
                         double height, VerticalAlign vertical, double padding) = 0;
  virtual void TurnedText(const std::string& text, const TextStyle& style, double x, double y, double width,
                          double degrees) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, double lineWidth, Colour colour) = 0;
  virtual void Rectangle(double x, double y, double width, double height, double lineWidth, Colour colour) = 0;
  virtual void Fill(double x, double y, double width, double height, Colour colour) = 0;
  virtual bool Picture(const void* bytes, std::size_t size, double x, double y, double width, double height) = 0;
  virtual void PushClip(double x, double y, double width, double height) = 0;
  virtual void PopClip() = 0;
  virtual void PushTransform(double x, double y, double scale) = 0;
  virtual void PopTransform() = 0;
  virtual void PushMirror(double width) = 0;
  virtual void PopMirror() = 0;
  virtual void Finish() = 0;
};

class DrawingModule {
 public:
  virtual ~DrawingModule() = default;
  // Pages (png: one picture) written piece by piece to sink, as PageCanvas's first constructor.
  virtual std::unique_ptr<CanvasDrawing> PageFile(PictureSink sink, double width, double height, bool png) = 0;
  // A picture of width × height pixels, as PageCanvas's second constructor.
  virtual std::unique_ptr<CanvasDrawing> PictureInMemory(long width, long height) = 0;
  // A picture of width × height pixels kept as its drawing, as PageCanvas's third constructor.
  virtual std::unique_ptr<CanvasDrawing> PictureRecording(long width, long height) = 0;

  // The size, resolution and format of a picture from its header alone; nullopt when it is none.
  virtual std::optional<PictureInfo> PingPicture(const std::string& bytes) = 0;
  // The same from the whole picture decoded, so that a damaged picture is refused.
  virtual std::optional<PictureInfo> ReadPicture(const std::string& bytes) = 0;
  // The picture written again in another format ("PNG"); empty when it cannot be.
  virtual std::string ConvertPicture(const std::string& bytes, const std::string& format) = 0;
  // The picture turned upright, in its own format, when its orientation turns it; else empty.
  virtual std::string UprightPicture(const std::string& bytes) = 0;
  // The size, resolution and format of the picture in a file; nullopt when it is missing or none.
  virtual std::optional<PictureInfo> PingPictureFile(const std::string& path) = 0;
  // The picture turned upright and then clockwise by degrees, in its own format; empty when it cannot
  // be read.
  virtual std::string RotatedPicture(const std::string& bytes, int degrees) = 0;
  // Page `page` (from 1) of a PDF file as a PNG picture at 96 DPI, or with a box of width × height
  // pixels as large as fits whole in it; empty when it cannot be read.
  virtual std::string PdfPagePicture(const std::string& path, int page, int width = 0, int height = 0) = 0;
  // The number of pages of a PDF file; 0 when it cannot be read.
  virtual int PdfPages(const std::string& path) = 0;
};

// The module, opened on the first call; raises std::runtime_error when it cannot be opened.
DrawingModule& Drawing();

// The name of the module's one entry point, a function taking nothing and returning DrawingModule*.
inline constexpr const char* kDrawingModuleEntry = "QorDrawingModule";
inline constexpr const char* kDrawingModuleFile = "libQORDrawing.so";

}  // namespace print
