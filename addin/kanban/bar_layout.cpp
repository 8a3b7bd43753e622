#include "addin/kanban/bar_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/settings_fields.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr long kUnsavedTop = 100;

std::string BarKey(const char* section, const char* name, int item, const char* fallback) {
  return ReadKanbanKey(section, name + std::to_string(item), fallback);
}

constexpr long kBlack = 0, kWhite = 0xFFFFFF;
constexpr long kBoxGap = 200;

// A colour as RGB: a system colour (high bit set) by its index.
long PlainColour(long colour) {
  return (colour & 0x80000000L) != 0 || colour < 0 ? forms::GetSysColor(static_cast<int>(colour & 0xFF)) : colour;
}

// Black or white, whichever stands out more from the background: by their contrast as the web's
// accessibility rules measure it, black where the background's relative luminance is above the
// point (0.179) at which both stand out alike.
long ReadableOn(long background) {
  const long c = PlainColour(background);
  auto channel = [](long v) {
    const double x = static_cast<double>(v & 0xFF) / 255;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * channel(c) + 0.7152 * channel(c >> 8) + 0.0722 * channel(c >> 16);
  return (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05) ? kBlack : kWhite;
}

// The point sizes a label's font can have, as the font dialog takes them. A size outside them
// (1e308, -18) is refused like a text that is no number: the label keeps its font size.
double FontPoints(double size) {
  if (!(size >= 1 && size <= 1638)) throw std::out_of_range("no font size");
  return size;
}

// A colour never saved is `readable`; one that does not convert leaves `colour` as it was.
void ApplyFontKeys(forms::Font& font, long& colour, long readable, const char* section, int item) {
  ResumeNext([&] { font.Name = BarKey(section, "FontName", item, "宋体"); });
  ResumeNext([&] {
    const std::string saved = BarKey(section, "colour", item, "");
    colour = saved.empty() ? readable : vb::CLng(vb::Variant(saved));
  });
  ResumeNext([&] { font.Italic = vb::CBool(vb::Variant(BarKey(section, "FontItalic", item, "False"))); });
  ResumeNext([&] { font.SetWeight(vb::CLng(vb::Variant(BarKey(section, "FontWeight", item, "400")))); });
  ResumeNext([&] { font.Charset = vb::CLng(vb::Variant(BarKey(section, "FontCharset", item, "134"))); });
  ResumeNext([&] { font.Size = FontPoints(vb::CDbl(vb::Variant(BarKey(section, "size", item, "18")))); });
}

template <class C>
void ApplyFontTo(C& control, const char* section, int item, long background) {
  long colour = control.ForeColor();
  ApplyFontKeys(control.Font, colour, ReadableOn(background), section, item);
  control.ForeColor = colour;
}

}  // namespace

long BarPosition(const char* section, const char* name, int item) {
  return vb::CLng(vb::Variant(vb::CDbl(vb::Variant(BarKey(section, name, item, "-100")))));
}

void ApplyBarFont(forms::Label& label, const char* section, int item, long background) {
  ApplyFontTo(label, section, item, background);
}
void ApplyBarFont(forms::PictureBox& box, const char* section, int item) {
  ApplyFontTo(box, section, item, box.BackColor());
}

bool LayOutBarBox(forms::PictureBox& box, forms::Label& label, const char* section, int item, long barHeight,
                  long screenWidth) {
  long left = -100, top = -100;
  ResumeNext([&] { left = BarPosition(section, "pictureleft", item); });
  ResumeNext([&] { top = BarPosition(section, "picturetop", item); });
  ResumeNext([&] { label.Visible = !label.Caption().empty(); });
  ResumeNext([&] { ApplyBarFont(label, section, item, box.BackColor()); });
  ResumeNext([&] { label.ApplyAutoSize(); });
  ResumeNext([&] { box.Top = top > 0 && barHeight - label.Height() > top ? top : kUnsavedTop; });
  // The test adds the label's width here where the top's subtracts the height.
  bool leftSaved = false;
  ResumeNext([&] {
    leftSaved = left > 0 && screenWidth + label.Width() > left;
    box.Left = leftSaved ? left : (screenWidth - label.Width()) / 2;
  });
  ResumeNext([&] { box.Visible = !label.Caption().empty(); });
  ResumeNext([&] { ApplyBarFont(box, section, item); });
  ResumeNext([&] { box.Width = label.Width() + 300; });
  ResumeNext([&] { box.Height = label.Height() + 40; });
  return leftSaved;
}

void SpreadUnsavedBoxes(const std::vector<forms::PictureBox*>& boxes, long screenWidth) {
  std::vector<forms::PictureBox*> shown;
  for (forms::PictureBox* box : boxes)
    if (box->Visible()) shown.push_back(box);
  if (shown.size() < 2) return;
  long row = -kBoxGap;
  for (const forms::PictureBox* box : shown) row += box->Width() + kBoxGap;
  long left = std::max(0L, (screenWidth - row) / 2);
  for (forms::PictureBox* box : shown) {
    box->Left = left;
    left += box->Width() + kBoxGap;
  }
}

void SizeToPicture(forms::PictureBox& box, const forms::StdPicture& picture) {
  if (!box.AutoSize() || box.Picture().empty() || picture.IsEmpty()) return;
  box.Width = picture.Width * forms::TwipsPerPixelX();
  box.Height = picture.Height * forms::TwipsPerPixelY();
}

bool LoadBarBackground(forms::PictureBox& surface, forms::PictureBox& hidden, forms::StdPicture& picture, long& colour) {
  const std::vector<std::string> parts = vb::Split(BoardState().BarBackground, "\\");
  surface.Picture = "";
  hidden.Picture = "";
  picture = {};
  // No "\\": the step ends here, with no colour applied.
  if (parts.size() < 2) throw std::out_of_range("no colour and picture");
  if (const std::optional<std::filesystem::path> file = PictureFolderFile(parts[1])) {
    forms::StdPicture read = forms::LoadPicture(file->string());  // a file that is no picture ends here, nothing set
    surface.Picture = file->string();
    hidden.Picture = file->string();
    picture = std::move(read);
    SizeToPicture(hidden, picture);
    return true;
  }
  // The colour through its hexadecimal text keeps a negative (system) colour as it is.
  colour = vb::CLng(vb::Variant(vb::Val(parts[0])));
  return false;
}

void StretchBarSurface(forms::Form& bar, forms::PictureBox& surface, const forms::PictureBox& hidden,
                       const forms::StdPicture& picture, long barHeight) {
  SizeToPicture(surface, picture);
  surface.Move(0, 0);
  surface.Width = bar.ScaleWidth() > hidden.ScaleWidth() ? bar.Width() : hidden.Width();
  surface.Height = bar.ScaleHeight() > hidden.ScaleHeight() ? bar.Height() : hidden.Height();
  bar.Height = barHeight;
  surface.Cls();
  if (!surface.Picture().empty()) surface.PaintPicture(picture, 0, 0, surface.ScaleWidth(), surface.ScaleHeight());
}

}  // namespace qor
