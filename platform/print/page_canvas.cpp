/*
 * Hands drawing calls on to a CanvasDrawing obtained from the drawing module, and adds what the
 * module leaves to its caller: colour numbers split into channels, filter names checked, memory
 * estimated before a picture is made, and encoded bytes carried to a string or an open file. A
 * sink can only answer false, so the errno behind a refused piece is kept beside it, and the
 * finishing calls turn the module's runtime_error into a system_error carrying that number.
 */
#include "platform/print/page_canvas.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/print/drawing_module.h"
#include "platform/system/available_memory.h"

namespace print {

// Red is the lowest byte: 0xFF8000 gives red 0, green 128/255 and blue 1. Bits above the low 24
// are masked away.
Colour VbColour(long colour) {
  return {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0};
}

// Red is the highest of the three bytes here, so the same 0xFF8000 gives red 1, green 128/255 and
// blue 0.
Colour RgbColour(long rgb) { return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0}; }

namespace {

// The picture library's format for a picture filter; empty for none known.
std::string PictureFormat(const std::string& filter) {
  std::string upper;
  // Folds ASCII letters by hand, so the result does not depend on the locale.
  for (char c : filter) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (upper == "JPG" || upper == "JPEG") return "JPEG";
  if (upper == "GIF" || upper == "PNG" || upper == "BMP") return upper;
  return {};
}

}  // namespace

namespace {

// Writes each piece whole to the open file fd; failed keeps what the file said when it refused one.
PictureSink FileSink(int fd, int& failed) {
  // failed is held by reference and must outlive the returned sink; fd is only borrowed and is not
  // closed here.
  return [fd, &failed](const char* data, std::size_t size) {
    while (size > 0) {
      // write may take fewer bytes than asked, so the loop goes on from the first byte not yet
      // taken.
      const ssize_t n = ::write(fd, data, size);
      // A signal interrupted the call before anything was written; the same piece is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes sets no errno, so EIO stands in and failed is never left at 0 after a
        // refusal.
        failed = n < 0 ? errno : EIO;
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  };
}

}  // namespace

// The sink keeps a reference to fileFailed_, which is declared before drawing_: it is set to 0
// before the module can write anything, and it is destroyed after the drawing.
PageCanvas::PageCanvas(int fd, double width, double height, Target target)
    : drawing_(Drawing().PageFile(FileSink(fd, fileFailed_), width, height, target == Target::Png)) {}

PageCanvas::PageCanvas(Pixels pixels) : drawing_(Drawing().PictureInMemory(pixels.width, pixels.height)) {}

namespace {

// The picture's pixels, if the machine has the memory they take until they are encoded.
PageCanvas::Pixels WithRoomFor(PageCanvas::Pixels pixels, const std::string& filter) {
  // Runs while the delegating constructor's argument is evaluated, so a refusal comes before
  // PictureInMemory is called. The message shows whole megabytes, rounded down.
  const std::uint64_t needed = PictureMemory(pixels.width, pixels.height, filter);
  if (needed > sys::AvailableMemory())
    throw PictureTooLarge("图片太大（" + std::to_string(pixels.width) + "×" + std::to_string(pixels.height) +
                          "像素，需要" + std::to_string(needed >> 20) + " MB内存），本机可用内存不足");
  return pixels;
}

}  // namespace

PageCanvas::PageCanvas(Pixels pixels, const std::string& filter) : PageCanvas(WithRoomFor(pixels, filter)) {}

PageCanvas::PageCanvas(Recording pixels) : drawing_(Drawing().PictureRecording(pixels.width, pixels.height)) {}

std::uint64_t PictureMemory(long width, long height, const std::string& filter) {
  // Negative sides count as 0, and both are widened before the multiplication so that the product
  // is formed in 64 bits.
  const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(width, 0L)) * static_cast<std::uint64_t>(std::max(height, 0L));
  // The canvas's pixels (4 bytes each) and the encoder's rows; a GIF is encoded by the picture
  // library, which holds the pixels again as 3 bytes and at 16 bits a channel (8 bytes) to choose
  // its colours.
  const std::uint64_t perPixel = PictureFormat(filter) == "GIF" ? 4 + 3 + 8 : 4;
  // A fixed 16 MB is added for the encoder. 1000×1000 pixels as PNG need 4,000,000 + 16,777,216 =
  // 20,777,216 bytes, as GIF 31,777,216; an unknown filter is counted like PNG.
  return pixels * perPixel + (std::uint64_t{16} << 20);
}

// Defined here, where CanvasDrawing is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
PageCanvas::~PageCanvas() = default;

bool PageCanvas::PictureFormatKnown(const std::string& filter) { return !PictureFormat(filter).empty(); }

std::string PageCanvas::FinishPicture(const std::string& filter) {
  const std::string format = PictureFormat(filter);
  // Thrown before the drawing is touched, so the canvas can still be finished with a known filter.
  if (format.empty()) throw std::invalid_argument("unknown picture filter: " + filter);
  std::string bytes;
  drawing_->WritePicture(format, [&bytes](const char* data, std::size_t size) {
    bytes.append(data, size);
    return true;
  });
  return bytes;
}

void PageCanvas::FinishPicture(const std::string& filter, int fd) {
  const std::string format = PictureFormat(filter);
  if (format.empty()) throw std::invalid_argument("unknown picture filter: " + filter);
  int failed = 0;  // what the file said when it refused a piece
  try {
    drawing_->WritePicture(format, FileSink(fd, failed));
  } catch (const std::runtime_error&) {
    // The file's own error takes precedence over the encoder's. std::system_error is itself a
    // std::runtime_error, so a caller catching the latter sees both.
    if (failed != 0) throw std::system_error(failed, std::generic_category());
    throw;
  }
}

std::shared_ptr<const DrawnPicture> PageCanvas::FinishDrawn() { return drawing_->FinishDrawn(); }

void PageCanvas::Replay(const DrawnPicture& picture, double x, double y, double width, double height) {
  drawing_->Replay(picture, x, y, width, height);
}

void PageCanvas::EndPage() {
  drawing_->EndPage();
  // Counted only once the module has ended the page without raising. Finish does not add to the
  // count, so a last page left for it to end is not in PagesEnded.
  ++pagesEnded_;
}

void PageCanvas::SetPageSize(double width, double height) { drawing_->SetPageSize(width, height); }

TextSize PageCanvas::Measure(const std::string& text, const TextStyle& style, double width) {
  return drawing_->Measure(text, style, width);
}

std::vector<double> PageCanvas::LineBottoms(const std::string& text, const TextStyle& style, double width) {
  return drawing_->LineBottoms(text, style, width);
}

void PageCanvas::Text(const std::string& text, const TextStyle& style, double x, double y, double width) {
  drawing_->Text(text, style, x, y, width);
}

void PageCanvas::TextInBox(const std::string& text, const TextStyle& style, double x, double y, double width,
                           double height, VerticalAlign vertical, double padding) {
  drawing_->TextInBox(text, style, x, y, width, height, vertical, padding);
}

void PageCanvas::TurnedText(const std::string& text, const TextStyle& style, double x, double y, double width,
                            double degrees) {
  drawing_->TurnedText(text, style, x, y, width, degrees);
}

void PageCanvas::Line(double x1, double y1, double x2, double y2, double lineWidth, Colour colour) {
  drawing_->Line(x1, y1, x2, y2, lineWidth, colour);
}

void PageCanvas::Rectangle(double x, double y, double width, double height, double lineWidth, Colour colour) {
  drawing_->Rectangle(x, y, width, height, lineWidth, colour);
}

void PageCanvas::Fill(double x, double y, double width, double height, Colour colour) {
  drawing_->Fill(x, y, width, height, colour);
}

bool PageCanvas::Picture(const void* bytes, std::size_t size, double x, double y, double width, double height) {
  return drawing_->Picture(bytes, size, x, y, width, height);
}

void PageCanvas::PushClip(double x, double y, double width, double height) {
  drawing_->PushClip(x, y, width, height);
}

void PageCanvas::PopClip() { drawing_->PopClip(); }

void PageCanvas::PushTransform(double x, double y, double scale) { drawing_->PushTransform(x, y, scale); }

void PageCanvas::PopTransform() { drawing_->PopTransform(); }

void PageCanvas::PushMirror(double width) { drawing_->PushMirror(width); }

void PageCanvas::PopMirror() { drawing_->PopMirror(); }

void PageCanvas::Finish() {
  try {
    drawing_->Finish();
  } catch (const std::runtime_error&) {
    // fileFailed_ is never reset, so a piece refused during an earlier drawing call is still
    // reported here.
    if (fileFailed_ != 0) throw std::system_error(fileFailed_, std::generic_category());
    throw;
  }
}

}  // namespace print
