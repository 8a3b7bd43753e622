#include "platform/forms/render_form.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/picture.h"
#include "platform/print/page_canvas.h"

namespace forms {
namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

print::Colour ColourOf(long colour) { return print::VbColour(ResolveColor(colour)); }

class FormPainter {
 public:
  FormPainter(const Form& form, print::PageCanvas& canvas) : form_(form), canvas_(canvas) {}

  void Paint() {
    canvas_.Fill(0, 0, Px(form_.Width()), Py(form_.Height()), ColourOf(form_.BackColor()));
    PaintChildren("", 0, 0);
  }

 private:
  double Px(double twips) const { return twips / TwipsPerPixelX(); }
  double Py(double twips) const { return twips / TwipsPerPixelY(); }

  // The controls lying in the container, in the order the form holds them. A control covers whole
  // pixels, as a window on the screen does: it is clipped to them, so that its edges blend with
  // nothing beside them; what it draws keeps its own place.
  void PaintChildren(const std::string& container, double originX, double originY) {
    for (const Control* c : form_.Controls()) {
      if (c->Container() != container || !c->Visible()) continue;
      const double x = originX + Px(c->Left()), y = originY + Py(c->Top());
      const double w = Px(c->Width()), h = Py(c->Height());
      const double left = std::round(x), top = std::round(y);
      canvas_.PushClip(left, top, std::round(x + w) - left, std::round(y + h) - top);
      if (const auto* box = dynamic_cast<const PictureBox*>(c)) PaintBox(*box, x, y, w, h);
      else if (const auto* image = dynamic_cast<const Image*>(c)) PaintImage(*image, x, y, w, h);
      else if (const auto* label = dynamic_cast<const Label*>(c)) PaintLabel(*label, x, y, w, h);
      PaintChildren(c->FullName(), x, y);
      canvas_.PopClip();
    }
  }

  // A control's back colour over every pixel it touches (its clip keeps it to its own).
  void FillWhole(double x, double y, double w, double h, long colour) {
    canvas_.Fill(std::floor(x), std::floor(y), std::ceil(x + w) - std::floor(x), std::ceil(y + h) - std::floor(y),
                 ColourOf(colour));
  }

  // A picture file at (x, y) in pixels; the part (sx, sy, sw, sh) of it, in its own pixels,
  // stretched to w × h (sw 0 or less: the whole picture).
  void PaintPicture(const std::string& path, double x, double y, double w, double h, double sx = 0, double sy = 0,
                    double sw = 0, double sh = 0) {
    StdPicture picture;
    try {
      picture = LoadPicture(path);
    } catch (...) {
      return;
    }
    if (picture.IsEmpty()) return;
    if (sw <= 0 || sh <= 0) {
      sx = sy = 0;
      sw = picture.Width;
      sh = picture.Height;
    }
    // Clipped to the whole pixels the part touches: a pixel it covers in part shows the picture
    // around it, not what lies below.
    const double scaleX = w / sw, scaleY = h / sh;
    canvas_.PushClip(std::floor(x), std::floor(y), std::ceil(x + w) - std::floor(x), std::ceil(y + h) - std::floor(y));
    canvas_.Picture(FileBytes(path), x - sx * scaleX, y - sy * scaleY, picture.Width * scaleX,
                    picture.Height * scaleY);
    canvas_.PopClip();
  }

  void PaintBox(const PictureBox& box, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, box.BackColor());
    if (!box.Picture().empty()) {
      try {
        StdPicture natural = LoadPicture(box.Picture());
        PaintPicture(box.Picture(), x, y, natural.Width, natural.Height);
      } catch (...) {
      }
    }
    // The drawing list is in the box's scale units, within its border.
    const double border = box.BorderStyle() == 1 ? 2 : 0;
    const double unitX = box.PixelsToScaleX(1), unitY = box.PixelsToScaleY(1);
    const double ox = x + border, oy = y + border;
    for (const Drawn& d : box.Drawing()) {
      const double x1 = ox + d.x1 / unitX, y1 = oy + d.y1 / unitY, x2 = ox + d.x2 / unitX, y2 = oy + d.y2 / unitY;
      switch (d.kind) {
        case Drawn::Kind::Line: canvas_.Line(x1, y1, x2, y2, 1, ColourOf(d.colour)); break;
        case Drawn::Kind::Box: canvas_.Rectangle(x1, y1, x2 - x1, y2 - y1, 1, ColourOf(d.colour)); break;
        case Drawn::Kind::FilledBox: canvas_.Fill(x1, y1, x2 - x1, y2 - y1, ColourOf(d.colour)); break;
        case Drawn::Kind::Text: {
          print::TextStyle style = Style(box.Font, d.colour);
          style.bold = d.bold;
          canvas_.Text(d.text, style, x1, y1, 0);
          break;
        }
        case Drawn::Kind::Picture:
          PaintPicture(d.text, x1, y1, x2 - x1, y2 - y1, d.sourceX, d.sourceY, d.sourceWidth, d.sourceHeight);
          break;
      }
    }
  }

  void PaintImage(const Image& image, double x, double y, double w, double h) {
    if (image.Picture().empty()) return;
    if (image.Stretch()) return PaintPicture(image.Picture(), x, y, w, h);
    try {
      StdPicture natural = LoadPicture(image.Picture());
      PaintPicture(image.Picture(), x, y, natural.Width, natural.Height);
    } catch (...) {
    }
  }

  void PaintLabel(const Label& label, double x, double y, double w, double h) {
    if (label.BackStyle() == 1) FillWhole(x, y, w, h, label.BackColor());
    print::TextStyle style = Style(label.Font, label.ForeColor());
    style.wrap = label.WordWrap();
    style.align = label.Alignment() == 1 ? print::Align::Right
                  : label.Alignment() == 2 ? print::Align::Center
                                           : print::Align::Left;
    canvas_.Text(label.Caption(), style, x, y, label.WordWrap() || label.Alignment() != 0 ? w : 0);
  }

  print::TextStyle Style(const Font& font, long colour) const {
    print::TextStyle style;
    style.face = font.Name;
    style.size = font.Size * ScreenDpi() / 72.0;  // a unit of the picture is a pixel
    style.bold = font.Bold;
    style.italic = font.Italic;
    style.wrap = false;
    style.colour = ColourOf(colour);
    return style;
  }

  const Form& form_;
  print::PageCanvas& canvas_;
};

}  // namespace

void RenderForm(const Form& form, const std::filesystem::path& png) {
  print::PageCanvas canvas(png, double(form.Width()) / TwipsPerPixelX(), double(form.Height()) / TwipsPerPixelY(),
                           print::PageCanvas::Target::Png);
  FormPainter(form, canvas).Paint();
  canvas.Finish();
}

}  // namespace forms
