// Pages drawn into a PDF file: cairo draws them, pango sets and measures their texts, pictures are
// decoded by GraphicsMagick, all of it in the drawing module (drawing_module.h), opened when the first
// canvas is made. Sheets, documents and every other printed or exported page go through this one
// canvas, so that text is measured and faces are chosen the same way everywhere.
#pragma once

#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace print {

class CanvasDrawing;
class DrawnPicture;

// A picture canvas refused because the machine has not the memory it would take.
class PictureTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The memory a picture canvas of width × height pixels takes until it is finished as filter.
std::uint64_t PictureMemory(long width, long height, const std::string& filter);

// The face that stands for a Windows face name (in any letter case). The Latin faces are drawn in
// faces with their metrics: Calibri in Carlito, Cambria in Caladea, Arial and Helvetica in Liberation
// Sans, Arial Narrow in Liberation Sans Narrow, Times New Roman in Liberation Serif, Courier New in
// Liberation Mono; 宋体, 新宋体, SimSun and NSimSun in Noto Serif CJK SC; every other name (黑体,
// 微软雅黑, 楷体, 等线, …) and an empty one in Noto Sans CJK SC. A character a Latin face lacks is
// drawn in Noto Sans CJK SC.
std::string FontFace(const std::string& windowsFace);
// The Windows face names the mapping names, each with its face (every other name is drawn in Noto
// Sans CJK SC): what LibreOffice Writer is given as its replacement table, so that documents are
// drawn in the same faces.
struct NamedFace {
  const char* windows;
  const char* drawn;
};
const std::vector<NamedFace>& NamedFontFaces();
// Whether a Windows face name is drawn in one of the CJK faces (Latin letters among them too).
bool DrawnInCjkFace(const std::string& windowsFace);

// The face a window's text is drawn in, whatever face its controls name: every Latin character is
// half an em wide and every CJK character an em, as in the 宋体 the windows were designed in and as
// the forms layer counts a caption's width (forms::CaptionWidthTwips), so that a window's text takes
// the room its layout gives it.
inline constexpr const char* kFixedPitchFace = "Noto Sans Mono CJK SC";

struct Colour {
  double red = 0, green = 0, blue = 0;
};
// A VB colour long (0xBBGGRR) and an RRGGBB number as written in documents.
Colour VbColour(long colour);
Colour RgbColour(long rgb);

enum class Align { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

struct TextStyle {
  std::string face;  // a Windows face name, drawn in FontFace(face)
  double size = 10.5;  // points
  bool bold = false, italic = false, underline = false;
  Align align = Align::Left;
  bool wrap = true;  // wrapped at the width it is laid out in; else one line per line feed
  // Drawn in kFixedPitchFace in place of FontFace(face), each character at its exact advance (not
  // rounded to whole pixels), so that a text is as wide at any size as its characters' ems; its
  // lines are a window's text lines, an em apart, each line the characters' em box.
  bool fixedPitch = false;
  // Set as a sheet's cells and the rows the program fitted to them take it: every line is the
  // Windows face's line, whatever face its characters are drawn in (a Latin face's own line height,
  // an em and 1.5 points for a CJK face, whose drawn lines are taller than the Windows ones), and a
  // text in a CJK face is drawn no wider than the Windows face sets it (half an em a Latin letter, an
  // em any other character), condensed where the drawn face is wider; so a line that fits a cell in
  // the program fits it on paper.
  bool sheetMetrics = false;
  Colour colour;
};

struct TextSize {
  double width = 0, height = 0;
};

class PageCanvas {
 public:
  // Pdf: pages in points. Png: one picture of width × height pixels (a unit is a pixel), opaque
  // white at first, written at Finish; EndPage and SetPageSize do not apply to it.
  enum class Target { Pdf, Png };
  // Starts a file of pages of the given size, written piece by piece to fd, a file open for writing
  // that the caller made (a FileBeside's or a TemporaryFile's: never opened again by its name) and
  // takes away when the canvas fails or is destroyed without Finish; raises std::runtime_error when
  // the pages cannot be started.
  PageCanvas(int fd, double width, double height, Target target = Target::Pdf);
  ~PageCanvas();
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;

  // A picture of width × height pixels at 96 DPI in place of a PDF file: drawing is in points as
  // on a page, on white. FinishPicture gives its bytes.
  struct Pixels {
    long width = 0, height = 0;
  };
  explicit PageCanvas(Pixels pixels);
  // The same, raising PictureTooLarge before any pixel is made when the machine has not the memory
  // the picture takes until it is finished as filter.
  PageCanvas(Pixels pixels, const std::string& filter);
  // A picture of width × height pixels kept as its drawing (no pixels made): drawn as the picture
  // canvas draws, finished by FinishDrawn, drawn again by Replay or encoded at any time.
  struct Recording {
    long width = 0, height = 0;
  };
  explicit PageCanvas(Recording pixels);
  // The file extensions (and filter names) a picture can be finished as, in capitals.
  static bool PictureFormatKnown(const std::string& filter);
  // Ends a picture canvas: its pixels encoded as filter says, "JPG" (or "JPEG"), "GIF", "PNG" or
  // "BMP" in any letter case; raises std::invalid_argument for another filter, std::runtime_error
  // when the pixels cannot be encoded.
  std::string FinishPicture(const std::string& filter);
  // The same, written piece by piece to the open file fd as it is encoded (never held whole); raises
  // std::system_error (what the file said) when the file refuses a piece.
  void FinishPicture(const std::string& filter, int fd);
  // Ends a recording canvas: the picture as its drawing.
  std::shared_ptr<const DrawnPicture> FinishDrawn();
  // A picture kept as its drawing, scaled into the box.
  void Replay(const DrawnPicture& picture, double x, double y, double width, double height);

  // Ends the current page; the next one starts empty.
  void EndPage();
  // The size of the pages from the current one on (call before drawing on it).
  void SetPageSize(double width, double height);
  long PagesEnded() const { return pagesEnded_; }

  // The size text takes laid out in width (wrapped there when the style wraps; width <= 0: unbounded).
  TextSize Measure(const std::string& text, const TextStyle& style, double width);
  // Where each line of a text laid out as Text lays it out ends, in points below the text's top, in
  // order: a text may be cut between two lines there.
  std::vector<double> LineBottoms(const std::string& text, const TextStyle& style, double width);
  // Text with its top left corner at (x, y), laid out in width and aligned within it.
  void Text(const std::string& text, const TextStyle& style, double x, double y, double width);
  // Text in the box [x, x + width) × [y, y + height), padding points from its left and right edges:
  // wrapped at the inner width when the style wraps, placed by the style's and the vertical
  // alignment, clipped to the box.
  void TextInBox(const std::string& text, const TextStyle& style, double x, double y, double width, double height,
                 VerticalAlign vertical, double padding);
  // Text laid out in width (wrapped there when the style wraps; width <= 0: unbounded), its lines
  // left-aligned, turned by degrees counterclockwise about its middle, which lies at (x, y).
  void TurnedText(const std::string& text, const TextStyle& style, double x, double y, double width, double degrees);

  void Line(double x1, double y1, double x2, double y2, double lineWidth, Colour colour);
  void Rectangle(double x, double y, double width, double height, double lineWidth, Colour colour);
  void Fill(double x, double y, double width, double height, Colour colour);
  // A picture (any format GraphicsMagick reads) scaled into the box; false, and nothing drawn, when
  // the bytes are no picture.
  bool Picture(const void* bytes, std::size_t size, double x, double y, double width, double height);
  bool Picture(const std::string& bytes, double x, double y, double width, double height) {
    return Picture(bytes.data(), bytes.size(), x, y, width, height);
  }
  // Drawing from here to PopClip is limited to the rectangle.
  void PushClip(double x, double y, double width, double height);
  void PopClip();
  // Drawing from here to PopTransform has its origin at (x, y) and is scaled by scale.
  void PushTransform(double x, double y, double scale);
  void PopTransform();
  // Drawing from here to PopMirror is mirrored left to right across [0, width): lines, fills and
  // clips at their mirrored places; texts and pictures in their boxes' mirrored places, unmirrored,
  // a text's alignment in its box mirrored too (a left-aligned one drawn at its box's right).
  void PushMirror(double width);
  void PopMirror();

  // Ends the file (the current page too, when anything was drawn on it); raises std::runtime_error
  // (std::system_error with what the file said when it refused a piece) when it could not be written.
  void Finish();

 private:
  int fileFailed_ = 0;  // what the file of pages said when it refused a piece
  std::unique_ptr<CanvasDrawing> drawing_;
  long pagesEnded_ = 0;
};

}  // namespace print
