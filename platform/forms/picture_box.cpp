/*
 * Records what is drawn on a picture box as a list of items in its scale units, which the form
 * renderer replays in order; nothing is painted here. Sizes are worked out in pixels, then
 * converted according to ScaleMode. Line and Print move CurrentX and CurrentY and Print starts
 * from them, so the order of calls matters.
 */
#include <algorithm>
#include <cmath>

#include "platform/forms/controls.h"
#include "platform/forms/desktop.h"

namespace forms {

namespace {
constexpr int kBorderPixels = 2;
}  // namespace

PictureBox::PictureBox(Form* form, std::string name, int index)
    : Control(form, std::move(name), index) {}

double PictureBox::PixelsToScaleX(double pixels) const {
  return ScaleMode() == vbPixels ? pixels : pixels * TwipsPerPixelX();
}

double PictureBox::PixelsToScaleY(double pixels) const {
  return ScaleMode() == vbPixels ? pixels : pixels * TwipsPerPixelY();
}

double PictureBox::ScaleWidth() const {
  const double border = BorderStyle() == 1 ? 2 * kBorderPixels : 0;
  // Rounds to whole pixels before taking off both borders: at 15 twips a pixel, a bordered box
  // 1500 wide gives 100 - 4 = 96 pixels, or 1440 twips. A box narrower than its borders gives 0.
  return PixelsToScaleX(std::max(0.0, std::round(double(Width()) / TwipsPerPixelX()) - border));
}

double PictureBox::ScaleHeight() const {
  const double border = BorderStyle() == 1 ? 2 * kBorderPixels : 0;
  return PixelsToScaleY(std::max(0.0, std::round(double(Height()) / TwipsPerPixelY()) - border));
}

double PictureBox::TextHeight(const std::string&) const {
  return PixelsToScaleY(std::round(Font.Size * ScreenDpi() / 72.0));
}

double PictureBox::TextWidth(const std::string& text) const {
  double ems = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length; characters of three or four bytes count as a full em,
    // shorter ones as half. "A图" is 1.5 ems, 18 pixels at 9 points and 96 DPI.
    const std::size_t length = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
    ems += length >= 3 ? 1.0 : 0.5;
    i += length;
  }
  return PixelsToScaleX(ems * std::round(Font.Size * ScreenDpi() / 72.0));
}

void PictureBox::RestoreDesign() {
  Control::RestoreDesign();
  Cls();
}

void PictureBox::Cls() {
  drawing_.clear();
  CurrentX = CurrentY = 0;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, long colour, LineKind kind) {
  Drawn d;
  d.kind = kind == LineKind::Box ? Drawn::Kind::Box
           : kind == LineKind::FilledBox ? Drawn::Kind::FilledBox
                                         : Drawn::Kind::Line;
  d.x1 = x1;
  d.y1 = y1;
  d.x2 = x2;
  d.y2 = y2;
  d.colour = colour;
  drawing_.push_back(std::move(d));
  CurrentX = x2;
  CurrentY = y2;
}

void PictureBox::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor()); }

void PictureBox::PaintPicture(const StdPicture& picture, double x, double y, double width, double height,
                              double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
  if (picture.IsEmpty()) return;
  Drawn d;
  d.kind = Drawn::Kind::Picture;
  d.x1 = x;
  d.y1 = y;
  d.x2 = x + width;
  d.y2 = y + height;
  // Only the path is kept, so the file must still be readable when the box is rendered.
  d.text = picture.Path;
  d.sourceX = sourceX;
  d.sourceY = sourceY;
  d.sourceWidth = sourceWidth;
  d.sourceHeight = sourceHeight;
  drawing_.push_back(std::move(d));
}

void PictureBox::Print(const std::string& text) {
  Drawn d;
  d.kind = Drawn::Kind::Text;
  d.x1 = CurrentX;
  d.y1 = CurrentY;
  d.x2 = CurrentX + TextWidth(text);
  d.y2 = CurrentY + TextHeight(text);
  d.colour = ForeColor();
  d.text = text;
  d.bold = Font.Bold;
  // The next Print starts at the left edge, one line down.
  CurrentX = 0;
  CurrentY = d.y2;
  drawing_.push_back(std::move(d));
}

}  // namespace forms
