#include "platform/forms/render_form.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/picture.h"
#include "platform/print/page_canvas.h"
#include "platform/system/file_beside.h"

namespace forms {
namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

print::Colour ColourOf(long colour) { return print::VbColour(ResolveColor(colour)); }
print::Colour Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The window frame's colours and sizes, in pixels (the frame Form::ScaleWidth takes off).
constexpr double kFramePixels = 3;
constexpr double kCaptionPixels = 23;
constexpr double kCaptionButtonPixels = 32;  // each box of the caption bar, from its right end
constexpr double kIconPixels = 16;
const print::Colour kFrameEdge = Rgb(100, 100, 100);
const print::Colour kControlEdge = Rgb(122, 122, 122);
const print::Colour kButtonEdge = Rgb(173, 173, 173);
const print::Colour kFrameLine = Rgb(160, 160, 160);
const print::Colour kMark = Rgb(33, 33, 33);
const print::Colour kDefaultEdge = Rgb(0, 120, 215);

// A graphical control is drawn on its container's surface, under the windowed controls of the same
// container, as the window system draws them.
bool Graphical(const Control& c) {
  return dynamic_cast<const Label*>(&c) != nullptr || dynamic_cast<const Image*>(&c) != nullptr ||
         dynamic_cast<const Shape*>(&c) != nullptr;
}

// The relative luminance of a VB colour (red in the low byte), 0 black to 1 white.
double Luminance(long colour) {
  auto channel = [](long v) {
    const double c = static_cast<double>(v & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour >> 16);
}

// How well one colour reads on another: 1 (alike) to 21 (black on white).
double ContrastRatio(long a, long b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast ordinary text needs to be read with ease.
constexpr double kReadableContrast = 4.5;

// A list's row holds its text whole: the text's em box from the row's top (its baseline 0.88 em
// down), and below the box room for what hangs under the line, whose lowest tails (g, j, p, q, y)
// reach a quarter em below the baseline; in whole pixels.
constexpr double kBaselineInEm = 0.88, kTailsInEm = 0.25;
double ListTextRow(double line) { return line + std::ceil((kTailsInEm - (1 - kBaselineInEm)) * line - 1e-9); }

// An entry as a row shows it: on one line, each of its line breaks (CR LF, CR or LF) a blank.
std::string OnOneLine(const std::string& entry) {
  if (entry.find_first_of("\r\n") == std::string::npos) return entry;
  std::string shown;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n') continue;
    shown += entry[i] == '\r' || entry[i] == '\n' ? ' ' : entry[i];
  }
  return shown;
}

class FormPainter {
 public:
  FormPainter(const Form& form, print::PageCanvas& canvas) : form_(form), canvas_(canvas) {}

  void Paint() {
    const double w = Px(form_.Width()), h = Py(form_.Height());
    double ox = 0, oy = 0;
    if (form_.BorderStyle() != 0) {
      PaintFrame(w, h);
      ox = kFramePixels;
      oy = kFramePixels + (form_.HasCaptionBar() ? kCaptionPixels : 0);
    }
    // The client area covers whole pixels, as a window on the screen does.
    const double cw = std::ceil(Px(form_.ScaleWidth()) - 1e-9), ch = std::ceil(Py(form_.ScaleHeight()) - 1e-9);
    canvas_.PushClip(ox, oy, cw, ch);
    canvas_.Fill(ox, oy, cw, ch, ColourOf(form_.BackColor()));
    if (!form_.Picture().empty()) PaintNatural(form_.Picture(), ox, oy);
    PaintChildren("", ox, oy);
    PaintMaximisedPage(ox, oy);
    canvas_.PopClip();
  }

 private:
  // The page a multiple-document window shows maximised in its client area (at ox, oy): the page's
  // client area, which lies at the page's Left and Top there, with its controls.
  void PaintMaximisedPage(double ox, double oy) {
    const Form* page = form_.ActiveMdiChild();
    if (page == nullptr || !page->Visible() || page->WindowState() != vbMaximized) return;
    const double x = ox + Px(page->Left()), y = oy + Py(page->Top());
    canvas_.Fill(x, y, std::ceil(Px(page->ScaleWidth()) - 1e-9), std::ceil(Py(page->ScaleHeight()) - 1e-9),
                 ColourOf(page->BackColor()));
    FormPainter(*page, canvas_).PaintChildren("", x, y);
  }

  double Px(double twips) const { return twips / TwipsPerPixelX(); }
  double Py(double twips) const { return twips / TwipsPerPixelY(); }

  // The border of a window with a border and its caption bar, if it has one: with a control box its
  // icon at the left (none on a fixed dialog) and at the right its close box and, where the window
  // keeps either, its maximise (or restore) and minimise boxes, the one it lacks greyed as the system
  // draws it; its caption text between.
  void PaintFrame(double w, double h) {
    canvas_.Fill(0, 0, w, h, print::VbColour(GetSysColor(2)));
    canvas_.Rectangle(0.5, 0.5, w - 1, h - 1, 1, kFrameEdge);
    if (!form_.HasCaptionBar()) return;
    double left = kFramePixels + 4, right = w - kFramePixels;
    const double cy = kFramePixels + kCaptionPixels / 2;
    if (form_.ControlBox()) {
      if (!form_.Icon().empty() && form_.BorderStyle() != 3) {
        PaintPicture(form_.Icon(), left, std::round(cy - kIconPixels / 2), kIconPixels, kIconPixels);
        left += kIconPixels + 4;
      }
      right -= kCaptionButtonPixels;
      CaptionButton(right + kCaptionButtonPixels / 2, cy, CaptionBox::Close, true);
      if (form_.HasMinimizeBox() || form_.HasMaximizeBox()) {
        right -= kCaptionButtonPixels;
        CaptionButton(right + kCaptionButtonPixels / 2, cy,
                      form_.WindowState() == vbMaximized ? CaptionBox::Restore : CaptionBox::Maximise,
                      form_.HasMaximizeBox());
        right -= kCaptionButtonPixels;
        CaptionButton(right + kCaptionButtonPixels / 2, cy, CaptionBox::Minimise, form_.HasMinimizeBox());
      }
    }
    print::TextStyle style = Style(Font{}, 0);
    style.colour = print::VbColour(GetSysColor(9));
    canvas_.TextInBox(form_.Caption(), style, left, kFramePixels, std::max(0.0, right - left), kCaptionPixels,
                      print::VerticalAlign::Center, 2);
  }

  enum class CaptionBox { Minimise, Maximise, Restore, Close };

  // The glyph of a box of the caption bar, centred at (cx, cy): dark, or grey when the window lacks
  // the box.
  void CaptionButton(double cx, double cy, CaptionBox box, bool enabled) {
    const print::Colour ink = enabled ? kMark : ColourOf(vbGrayText);
    // The square glyphs on whole pixels, so that their lines are crisp.
    if (box != CaptionBox::Close) {
      cx = std::floor(cx);
      cy = std::floor(cy);
    }
    switch (box) {
      case CaptionBox::Minimise: canvas_.Fill(cx - 5, cy, 10, 1, ink); break;
      case CaptionBox::Maximise: canvas_.Rectangle(cx - 4.5, cy - 4.5, 9, 9, 1, ink); break;
      case CaptionBox::Restore:
        canvas_.Rectangle(cx - 4.5, cy - 2.5, 7, 7, 1, ink);
        canvas_.Line(cx - 2.5, cy - 2.5, cx - 2.5, cy - 4.5, 1, ink);
        canvas_.Line(cx - 3, cy - 4.5, cx + 4.5, cy - 4.5, 1, ink);
        canvas_.Line(cx + 4.5, cy - 5, cx + 4.5, cy + 2.5, 1, ink);
        canvas_.Line(cx + 5, cy + 2.5, cx + 2.5, cy + 2.5, 1, ink);
        break;
      case CaptionBox::Close:
        canvas_.Line(cx - 4, cy - 4, cx + 4, cy + 4, 1.2, ink);
        canvas_.Line(cx - 4, cy + 4, cx + 4, cy - 4, 1.2, ink);
        break;
    }
  }

  // The controls lying in the container: the graphical ones first, then the windowed ones, each
  // group in the order the form holds them. A control covers whole pixels, as a window on the
  // screen does: it is clipped to them, so that its edges blend with nothing beside them; what it
  // draws keeps its own place. A line covers a pixel across however thin its box is.
  void PaintChildren(const std::string& container, double originX, double originY) {
    for (bool graphical : {true, false}) {
      for (const Control* c : form_.Controls()) {
        if (c->Container() != container || !c->Visible() || Graphical(*c) != graphical) continue;
        const double x = originX + Px(c->Left()), y = originY + Py(c->Top());
        const double w = Px(c->Width()), h = Py(c->Height());
        const double left = std::round(x), top = std::round(y);
        const double least = dynamic_cast<const Shape*>(c) != nullptr ? 1 : 0;
        canvas_.PushClip(left, top, std::max(least, std::round(x + w) - left),
                         std::max(least, std::round(y + h) - top));
        PaintControl(*c, x, y, w, h);
        PaintChildren(c->FullName(), x, y);
        canvas_.PopClip();
      }
    }
  }

  void PaintControl(const Control& c, double x, double y, double w, double h) {
    if (const auto* box = dynamic_cast<const PictureBox*>(&c)) PaintBox(*box, x, y, w, h);
    else if (const auto* image = dynamic_cast<const Image*>(&c)) PaintImage(*image, x, y, w, h);
    else if (const auto* label = dynamic_cast<const Label*>(&c)) PaintLabel(*label, x, y, w, h);
    else if (const auto* text = dynamic_cast<const TextBox*>(&c)) PaintTextBox(*text, x, y, w, h);
    else if (const auto* button = dynamic_cast<const CommandButton*>(&c)) PaintButton(*button, x, y, w, h);
    else if (const auto* check = dynamic_cast<const CheckBox*>(&c)) PaintCheck(*check, x, y, w, h);
    else if (const auto* option = dynamic_cast<const OptionButton*>(&c)) PaintOption(*option, x, y, w, h);
    else if (const auto* combo = dynamic_cast<const ComboBox*>(&c)) PaintCombo(*combo, x, y, w, h);
    else if (const auto* list = dynamic_cast<const ListBox*>(&c)) PaintList(*list, x, y, w, h);
    else if (const auto* frame = dynamic_cast<const Frame*>(&c)) PaintFrameControl(*frame, x, y, w, h);
    else if (const auto* shape = dynamic_cast<const Shape*>(&c)) PaintShape(*shape, x, y, w, h);
    else if (const auto* bar = dynamic_cast<const ScrollBar*>(&c)) PaintScrollBar(*bar, x, y, w, h);
  }

  // A control's back colour over every pixel it touches (its clip keeps it to its own).
  void FillWhole(double x, double y, double w, double h, long colour) {
    canvas_.Fill(std::floor(x), std::floor(y), std::ceil(x + w) - std::floor(x), std::ceil(y + h) - std::floor(y),
                 ColourOf(colour));
  }

  // A one-pixel edge just inside the whole pixels the control covers (those its clip keeps), so
  // that all four edges show wherever its twips fall between pixels.
  void Edge(double x, double y, double w, double h, print::Colour colour) {
    const double left = std::round(x), top = std::round(y);
    canvas_.Rectangle(left + 0.5, top + 0.5, std::round(x + w) - left - 1, std::round(y + h) - top - 1, 1, colour);
  }

  // A control's text colour: grey while it is disabled, unless grey is hard to read on its back
  // colour (red, say); then black or white, whichever reads better there.
  static long TextColour(const Control& c) {
    if (c.Enabled()) return c.ForeColor();
    const long back = ResolveColor(c.BackColor());
    if (ContrastRatio(ResolveColor(vbGrayText), back) >= kReadableContrast) return vbGrayText;
    return ContrastRatio(0, back) >= ContrastRatio(0xFFFFFF, back) ? 0 : 0xFFFFFF;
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

  void PaintNatural(const std::string& path, double x, double y) {
    try {
      StdPicture natural = LoadPicture(path);
      PaintPicture(path, x, y, natural.Width, natural.Height);
    } catch (...) {
    }
  }

  void PaintBox(const PictureBox& box, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, box.BackColor());
    if (!box.Picture().empty()) PaintNatural(box.Picture(), x, y);
    // The drawing list is in the box's scale units, within its border.
    const double border = box.BorderStyle() == 1 ? 2 : 0;
    const double unitX = box.PixelsToScaleX(1), unitY = box.PixelsToScaleY(1);
    const double ox = x + border, oy = y + border;
    for (const Drawn& d : box.Drawing()) {
      const double x1 = ox + d.x1 / unitX, y1 = oy + d.y1 / unitY, x2 = ox + d.x2 / unitX, y2 = oy + d.y2 / unitY;
      switch (d.kind) {
        case Drawn::Kind::Line: canvas_.Line(x1, y1, x2, y2, 1, ColourOf(d.colour)); break;
        case Drawn::Kind::Box: canvas_.Rectangle(x1, y1, x2 - x1, y2 - y1, 1, ColourOf(d.colour)); break;
        case Drawn::Kind::FilledBox:
          // A box of no height or width is a line a pixel wide.
          canvas_.Fill(x1, y1, std::max(x2 - x1, 1.0), std::max(y2 - y1, 1.0), ColourOf(d.colour));
          break;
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
    if (box.BorderStyle() == 1) Edge(x, y, w, h, kControlEdge);
  }

  void PaintImage(const Image& image, double x, double y, double w, double h) {
    if (!image.Picture().empty()) {
      if (image.Stretch()) PaintPicture(image.Picture(), x, y, w, h);
      else PaintNatural(image.Picture(), x, y);
    }
    if (image.BorderStyle() == 1) Edge(x, y, w, h, kControlEdge);
  }

  static print::Align AlignOf(int alignment) {
    return alignment == 1 ? print::Align::Right : alignment == 2 ? print::Align::Center : print::Align::Left;
  }

  void PaintLabel(const Label& label, double x, double y, double w, double h) {
    if (label.BackStyle() == 1) FillWhole(x, y, w, h, label.BackColor());
    print::TextStyle style = Style(label.Font, TextColour(label));
    style.wrap = label.WordWrap();
    style.align = AlignOf(label.Alignment());
    canvas_.Text(label.Caption(), style, x, y, label.WordWrap() || label.Alignment() != 0 ? w : 0);
    (void)h;
  }

  void PaintTextBox(const TextBox& box, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, box.BackColor());
    const double border = box.BorderStyle() == 1 ? 1 : 0;
    if (border > 0) Edge(x, y, w, h, kControlEdge);
    print::TextStyle style = Style(box.Font, TextColour(box));
    style.wrap = box.MultiLine();
    style.align = AlignOf(box.Alignment());
    const std::string shown = box.ShownText();
    canvas_.TextInBox(shown, style, x + border, y + border, w - 2 * border, h - 2 * border,
                      box.MultiLine() ? print::VerticalAlign::Top : print::VerticalAlign::Center,
                      TextBoxInset(box.BorderStyle()) - border);
  }

  void PaintButton(const CommandButton& button, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, button.BackColor());
    if (!button.Picture().empty()) {
      try {
        StdPicture natural = LoadPicture(button.Picture());
        PaintPicture(button.Picture(), x + (w - natural.Width) / 2, y + (h - natural.Height) / 2, natural.Width,
                     natural.Height);
      } catch (...) {
      }
    }
    Edge(x, y, w, h, button.Default() ? kDefaultEdge : kButtonEdge);
    print::TextStyle style = Style(button.Font, TextColour(button));
    style.align = print::Align::Center;
    style.wrap = true;
    canvas_.TextInBox(button.Caption(), style, x, y, w, h, print::VerticalAlign::Center, 3);
  }

  // The square of a check box or list entry, 13 pixels, with its tick or its grey fill; a disabled
  // one is greyed whole, its square on the button face, its edge and tick grey.
  void TickBox(double x, double y, int value, bool enabled) {
    const print::Colour ink = enabled ? kMark : ColourOf(vbGrayText);
    canvas_.Fill(x, y, 13, 13, enabled ? Rgb(255, 255, 255) : ColourOf(vbButtonFace));
    canvas_.Rectangle(x + 0.5, y + 0.5, 12, 12, 1, enabled ? kMark : ColourOf(vbButtonShadow));
    if (value == vbChecked) {
      canvas_.Line(x + 3, y + 6.5, x + 5.5, y + 9.5, 1.8, ink);
      canvas_.Line(x + 5.5, y + 9.5, x + 10, y + 3.5, 1.8, ink);
    } else if (value == vbGrayed) {
      canvas_.Fill(x + 3, y + 3, 7, 7, enabled ? Rgb(128, 128, 128) : ColourOf(vbButtonShadow));
    }
  }

  void Caption(const Control& c, const std::string& text, double x, double y, double w, double h) {
    print::TextStyle style = Style(c.Font, TextColour(c));
    style.wrap = false;
    canvas_.TextInBox(text, style, x, y, w, h, print::VerticalAlign::Center, 0);
  }

  void PaintCheck(const CheckBox& check, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, check.BackColor());
    TickBox(x, y + std::round((h - 13) / 2), check.Value(), check.Enabled());
    Caption(check, check.Caption(), x + 17, y, w - 17, h);
  }

  void PaintOption(const OptionButton& option, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, option.BackColor());
    // The round button as a polygon of short lines; its dot a small filled square.
    const double cx = x + 6.5, cy = y + std::round((h - 13) / 2) + 6.5, r = 6;
    constexpr int kSides = 24;
    for (int i = 0; i < kSides; ++i) {
      const double a1 = 2 * M_PI * i / kSides, a2 = 2 * M_PI * (i + 1) / kSides;
      canvas_.Line(cx + r * std::cos(a1), cy + r * std::sin(a1), cx + r * std::cos(a2), cy + r * std::sin(a2), 1, kMark);
    }
    if (option.Value()) canvas_.Fill(cx - 3, cy - 3, 6, 6, kMark);
    Caption(option, option.Caption(), x + 17, y, w - 17, h);
  }

  void PaintCombo(const ComboBox& combo, double x, double y, double w, double h) {
    if (combo.Style() == vbComboSimple) return PaintSimpleCombo(combo, x, y, w, h);
    FillWhole(x, y, w, h, combo.BackColor());
    Edge(x, y, w, h, kControlEdge);
    // The drop-down button at the right.
    const double bw = std::min(17.0, w / 2);
    canvas_.Fill(x + w - bw - 1, y + 1, bw, h - 2, ColourOf(vbButtonFace));
    const double ax = x + w - 1 - bw / 2, ay = y + h / 2;
    canvas_.Line(ax - 4, ay - 2, ax, ay + 2, 1.2, kMark);
    canvas_.Line(ax, ay + 2, ax + 4, ay - 2, 1.2, kMark);
    print::TextStyle style = Style(combo.Font, TextColour(combo));
    style.wrap = false;
    canvas_.TextInBox(combo.Text(), style, x + 1, y + 1, w - bw - 3, h - 2, print::VerticalAlign::Center, 2);
  }

  // A simple combo box: its edit field, a line high, with the list always open below it; a box
  // too low for a line of the list is its field alone.
  void PaintSimpleCombo(const ComboBox& combo, double x, double y, double w, double h) {
    const double line = Py(LineHeightTwips(combo.Font));
    const double field = h - (line + 4) < line + 2 ? h : line + 4;
    FillWhole(x, y, w, h, combo.BackColor());
    Edge(x, y, w, field, kControlEdge);
    print::TextStyle style = Style(combo.Font, TextColour(combo));
    style.wrap = false;
    canvas_.TextInBox(combo.Text(), style, x + 1, y + 1, w - 2, field - 2, print::VerticalAlign::Center, 2);
    if (field >= h) return;
    const double row = ListTextRow(line);
    double top = y + field + 1;
    for (int i = std::max(0, combo.TopIndex()); i < combo.ListCount() && top < y + h; ++i, top += row)
      canvas_.TextInBox(OnOneLine(combo.List(i)), style, x + 1, top, w - 2, row, print::VerticalAlign::Top, 2);
    Edge(x, y + field, w, h - field, kControlEdge);
  }

  void PaintList(const ListBox& list, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, list.BackColor());
    const double line = Py(LineHeightTwips(list.Font));
    const std::vector<double> columns = list.ColumnWidthPoints();
    const bool ticks = list.Style() == 1;
    // A row of a tick list holds its box with room between it and the next one's, as the system's
    // check lists draw them: 3 pixels between boxes, a pixel above and below the text.
    const double textRow = ListTextRow(line);
    const double row = ticks ? std::max({textRow, line + 2, 13.0 + 3}) : textRow;
    // The text's row in the middle of a taller row, on a whole pixel.
    const double textTop = std::floor((row - textRow) / 2);
    double top = y + 1;
    for (int i = std::max(0, list.TopIndex()); i < list.ListCount() && top < y + h; ++i, top += row) {
      const bool chosen = ticks ? i == list.ListIndex() : list.Selected(i);
      print::TextStyle style = Style(list.Font, chosen ? vbHighlightText : TextColour(list));
      style.wrap = false;
      double left = x + 1;
      if (chosen) canvas_.Fill(left, top, w - 2, row, ColourOf(vbHighlight));
      if (ticks) {
        TickBox(std::round(left + 1), std::round(top + (row - 13) / 2), list.Selected(i) ? vbChecked : vbUnchecked,
                list.Enabled());
        left += 16;
      }
      // Several columns: each text in its column's width (points at 96 DPI: 4/3 of a pixel).
      const int count = std::max(1, list.ColumnCount());
      for (int k = 0; k < count; ++k) {
        const double cw = k < static_cast<int>(columns.size()) && columns[k] > 0 ? columns[k] * 4 / 3
                                                                                 : (x + w - left) / (count - k);
        PaintEntryText(OnOneLine(list.List(i, k)), style, left, top + textTop, cw, textRow);
        left += cw;
      }
    }
    Edge(x, y, w, h, kControlEdge);
  }

  // An entry's text in its column, 2 pixels in from its edges; the pieces after its tab characters
  // at the list's tab stops (every 8 average characters: 4 ems), each where its text still fits the
  // column when the stop would push it past the edge, though never over the piece before.
  void PaintEntryText(const std::string& text, const print::TextStyle& style, double x, double y, double w, double h) {
    constexpr double kInset = 2;
    const double em = style.size, right = x + w - kInset;
    double at = x + kInset, end = at;
    std::size_t from = 0;
    for (bool first = true;; first = false) {
      const std::size_t tab = text.find('\t', from);
      const std::string piece = text.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
      const double width = canvas_.Measure(piece, style, 0).width;
      if (!first) {
        const double stop = x + kInset + (std::floor((end - x - kInset) / (4 * em)) + 1) * 4 * em;
        at = std::max(end + em / 2, std::min(stop, right - width));
      }
      canvas_.TextInBox(piece, style, at, y, std::max(0.0, right - at), h, print::VerticalAlign::Top, 0);
      end = at + width;
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
  }

  void PaintFrameControl(const Frame& frame, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, frame.BackColor());
    const double line = Py(LineHeightTwips(frame.Font));
    if (frame.BorderStyle() != 0) {
      const double top = frame.Caption().empty() ? 0 : std::round(line / 2);
      Edge(x, std::round(y) + top, w, y + h - std::round(y) - top, kFrameLine);
    }
    if (frame.Caption().empty()) return;
    print::TextStyle style = Style(frame.Font, TextColour(frame));
    style.wrap = false;
    const double width = std::min(canvas_.Measure(frame.Caption(), style, 0).width + 4, w - 12);
    canvas_.Fill(x + 6, y, width, line, ColourOf(frame.BackColor()));
    canvas_.TextInBox(frame.Caption(), style, x + 6, y, width, line, print::VerticalAlign::Center, 2);
  }

  void PaintShape(const Shape& shape, double x, double y, double w, double h) {
    // A shape a pixel thin or less is a line across or down, a whole pixel wide whatever its box.
    if (w < 1.5 || h < 1.5) {
      const double left = std::round(x), top = std::round(y);
      canvas_.Fill(left, top, std::max(1.0, std::round(x + std::max(w, 0.0)) - left),
                   std::max(1.0, std::round(y + std::max(h, 0.0)) - top), ColourOf(shape.BorderColor()));
      return;
    }
    if (shape.BackStyle() == 1) FillWhole(x, y, w, h, shape.BackColor());
    if (shape.FillStyle() == 0) FillWhole(x, y, w, h, shape.FillColor());
    if (shape.BorderStyle() != 0) Edge(x, y, w, h, ColourOf(shape.BorderColor()));
  }

  // A scroll bar: an arrow button at each end and, where the track between them has room, the
  // thumb at the value's place. A spinner, a bar no longer than two buttons, is its two buttons.
  void PaintScrollBar(const ScrollBar& bar, double x, double y, double w, double h) {
    FillWhole(x, y, w, h, vbButtonFace);
    Edge(x, y, w, h, kButtonEdge);
    const bool across = w > h;
    const double length = across ? w : h, thickness = across ? h : w;
    const double button = std::min(thickness, length / 2);
    const print::Colour ink = bar.Enabled() ? kMark : ColourOf(vbGrayText);
    if (across) {
      ArrowButton(x, y, button, h, Arrow::Left, ink);
      ArrowButton(x + w - button, y, button, h, Arrow::Right, ink);
    } else {
      ArrowButton(x, y, w, button, Arrow::Up, ink);
      ArrowButton(x, y + h - button, w, button, Arrow::Down, ink);
    }
    const double track = length - 2 * button;
    if (track < 8) return;
    const long lo = std::min(bar.Min(), bar.Max()), hi = std::max(bar.Min(), bar.Max());
    const double share = hi > lo ? double(bar.Value() - lo) / double(hi - lo) : 0;
    const double thumb = std::min(thickness, track);
    const double at = button + share * (track - thumb);
    if (across) canvas_.Fill(x + at, y + 2, thumb, h - 4, Rgb(205, 205, 205));
    else canvas_.Fill(x + 2, y + at, w - 4, thumb, Rgb(205, 205, 205));
  }

  enum class Arrow { Up, Down, Left, Right };

  // A button of a scroll bar with its edge and, in its middle, a small solid triangle pointing
  // the way it scrolls, drawn in whole pixels.
  void ArrowButton(double x, double y, double w, double h, Arrow arrow, print::Colour ink) {
    Edge(x, y, w, h, kButtonEdge);
    const bool upright = arrow == Arrow::Up || arrow == Arrow::Down;
    // The triangle's depth: up to 4 pixels, less in a small button.
    const int depth = static_cast<int>(std::max(1.0, std::min(4.0, std::floor(((upright ? h : w) - 4) / 2))));
    const double cx = std::floor(x + w / 2), cy = std::floor(y + h / 2);
    for (int i = 0; i < depth; ++i) {
      // Row i from the tip: 2i + 1 pixels across.
      const double step = arrow == Arrow::Up || arrow == Arrow::Left ? i : depth - 1 - i;
      if (upright) canvas_.Fill(cx - i, std::floor(cy - depth / 2.0) + step, 2 * i + 1, 1, ink);
      else canvas_.Fill(std::floor(cx - depth / 2.0) + step, cy - i, 1, 2 * i + 1, ink);
    }
  }

  static print::TextStyle Style(const Font& font, long colour) { return ControlTextStyle(font, colour); }

  const Form& form_;
  print::PageCanvas& canvas_;
};

}  // namespace

print::TextStyle ControlTextStyle(const Font& font, long colour) {
  print::TextStyle style;
  style.face = font.Name;
  style.size = font.Size * ScreenDpi() / 72.0;  // a unit of the picture is a pixel
  style.bold = font.Bold;
  style.italic = font.Italic;
  style.underline = font.Underline;
  style.wrap = false;
  style.fixedPitch = true;
  style.colour = ColourOf(colour);
  return style;
}

double TextBoxInset(int borderStyle) { return borderStyle == 1 ? 3 : 0; }

void RenderForm(const Form& form, const std::filesystem::path& png) {
  // Written into a file made new beside png, through the handle it was made with, and put in its place.
  sys::FileBeside aside(png, ".png");
  if (!aside.Ok()) throw std::system_error(aside.Error(), "无法写入文件：" + png.string());
  {
    print::PageCanvas canvas(aside.Fd(), double(form.Width()) / TwipsPerPixelX(),
                             double(form.Height()) / TwipsPerPixelY(), print::PageCanvas::Target::Png);
    FormPainter(form, canvas).Paint();
    canvas.Finish();
  }
  if (!aside.Commit()) throw std::system_error(aside.Error(), "无法写入文件：" + png.string());
}

}  // namespace forms
