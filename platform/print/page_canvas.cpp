#include "platform/print/page_canvas.h"

#include <stdexcept>

#include "platform/print/drawing_module.h"

namespace print {

Colour VbColour(long colour) {
  return {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0};
}

Colour RgbColour(long rgb) { return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0}; }

namespace {

// The picture library's format for a picture filter; empty for none known.
std::string PictureFormat(const std::string& filter) {
  std::string upper;
  for (char c : filter) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (upper == "JPG" || upper == "JPEG") return "JPEG";
  if (upper == "GIF" || upper == "PNG" || upper == "BMP") return upper;
  return {};
}

}  // namespace

PageCanvas::PageCanvas(const std::filesystem::path& file, double width, double height, Target target)
    : drawing_(Drawing().PageFile(file, width, height, target == Target::Png)) {}

PageCanvas::PageCanvas(Pixels pixels) : drawing_(Drawing().PictureInMemory(pixels.width, pixels.height)) {}

PageCanvas::~PageCanvas() = default;

bool PageCanvas::PictureFormatKnown(const std::string& filter) { return !PictureFormat(filter).empty(); }

std::string PageCanvas::FinishPicture(const std::string& filter) {
  const std::string format = PictureFormat(filter);
  if (format.empty()) throw std::invalid_argument("unknown picture filter: " + filter);
  return drawing_->FinishPicture(format);
}

void PageCanvas::EndPage() {
  drawing_->EndPage();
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

void PageCanvas::Finish() { drawing_->Finish(); }

}  // namespace print
