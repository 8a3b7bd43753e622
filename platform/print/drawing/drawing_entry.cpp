// The entry point of the drawing module: the one symbol the library exports.
#include <memory>
#include <utility>

#include "platform/print/drawing/cairo_canvas.h"
#include "platform/print/drawing/pdf_pages.h"
#include "platform/print/drawing/picture_codecs.h"
#include "platform/print/drawing_module.h"

namespace print {
namespace {

// Gives the program its drawing calls behind one interface and keeps no state of its own. The
// calls that make a canvas return a new CairoCanvas owned by the caller, its constructor's
// arguments deciding the kind: a sink for a file, two sizes for pixels in memory, a further true
// for a recording. The calls on picture and PDF files pass straight to free functions, which
// report a failure through an empty or zero result.
class Module final : public DrawingModule {
 public:
  std::unique_ptr<CanvasDrawing> PageFile(PictureSink sink, double width, double height, bool png) override {
    return std::make_unique<CairoCanvas>(std::move(sink), width, height, png);
  }
  std::unique_ptr<CanvasDrawing> PictureInMemory(long width, long height) override {
    return std::make_unique<CairoCanvas>(width, height);
  }
  std::unique_ptr<CanvasDrawing> PictureRecording(long width, long height) override {
    return std::make_unique<CairoCanvas>(width, height, true);
  }
  std::optional<PictureInfo> PingPicture(const std::string& bytes) override { return PingPictureBytes(bytes); }
  std::optional<PictureInfo> ReadPicture(const std::string& bytes) override { return ReadPictureBytes(bytes); }
  std::string ConvertPicture(const std::string& bytes, const std::string& format) override {
    return ConvertPictureBytes(bytes, format);
  }
  std::string UprightPicture(const std::string& bytes) override { return UprightPictureBytes(bytes); }
  std::optional<PictureInfo> PingPictureFile(const std::string& path) override { return PingPictureAt(path); }
  std::string RotatedPicture(const std::string& bytes, int degrees) override {
    return RotatedPictureBytes(bytes, degrees);
  }
  std::string PdfPagePicture(const std::string& path, int page, int width, int height) override {
    return PdfPagePng(path, page, width, height);
  }
  int PdfPages(const std::string& path) override { return PdfPageCount(path); }
};

}  // namespace
}  // namespace print

extern "C" __attribute__((visibility("default"))) print::DrawingModule* QorDrawingModule() {
  // Built on the first call and kept until the process ends, so every call returns the same
  // pointer; the caller must not delete it.
  static print::Module module;
  return &module;
}
