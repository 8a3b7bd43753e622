#include "addin/kanban/bar_layout.h"

#include <stdexcept>
#include <vector>

#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/settings_fields.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/forms/picture.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr long kUnsavedTop = 100;

std::string BarKey(const char* section, const char* name, int item, const char* fallback) {
  return ReadKanbanKey(section, name + std::to_string(item), fallback);
}

void ApplyFontKeys(forms::Font& font, long& colour, const char* section, int item) {
  ResumeNext([&] { font.Name = BarKey(section, "FontName", item, "宋体"); });
  ResumeNext([&] { colour = vb::CLng(vb::Variant(BarKey(section, "colour", item, "0"))); });
  ResumeNext([&] { font.Italic = vb::CBool(vb::Variant(BarKey(section, "FontItalic", item, "False"))); });
  ResumeNext([&] { font.SetWeight(vb::CLng(vb::Variant(BarKey(section, "FontWeight", item, "400")))); });
  ResumeNext([&] { font.Charset = vb::CLng(vb::Variant(BarKey(section, "FontCharset", item, "134"))); });
  ResumeNext([&] { font.Size = vb::CDbl(vb::Variant(BarKey(section, "size", item, "18"))); });
}

template <class C>
void ApplyFontTo(C& control, const char* section, int item) {
  long colour = control.ForeColor();
  ApplyFontKeys(control.Font, colour, section, item);
  control.ForeColor = colour;
}

}  // namespace

long BarPosition(const char* section, const char* name, int item) {
  return vb::CLng(vb::Variant(vb::CDbl(vb::Variant(BarKey(section, name, item, "-100")))));
}

void ApplyBarFont(forms::Label& label, const char* section, int item) { ApplyFontTo(label, section, item); }
void ApplyBarFont(forms::PictureBox& box, const char* section, int item) { ApplyFontTo(box, section, item); }

void LayOutBarBox(forms::PictureBox& box, forms::Label& label, const char* section, int item, long barHeight,
                  long screenWidth) {
  long left = -100, top = -100;
  ResumeNext([&] { left = BarPosition(section, "pictureleft", item); });
  ResumeNext([&] { top = BarPosition(section, "picturetop", item); });
  ResumeNext([&] { label.Visible = !label.Caption().empty(); });
  ResumeNext([&] { ApplyBarFont(label, section, item); });
  ResumeNext([&] { label.ApplyAutoSize(); });
  ResumeNext([&] { box.Top = top > 0 && barHeight - label.Height() > top ? top : kUnsavedTop; });
  // The test adds the label's width here where the top's subtracts the height.
  ResumeNext([&] { box.Left = left > 0 && screenWidth + label.Width() > left ? left : (screenWidth - label.Width()) / 2; });
  ResumeNext([&] { box.Visible = !label.Caption().empty(); });
  ResumeNext([&] { ApplyBarFont(box, section, item); });
  ResumeNext([&] { box.Width = label.Width() + 300; });
  ResumeNext([&] { box.Height = label.Height() + 40; });
}

void SizeToPicture(forms::PictureBox& box) {
  if (!box.AutoSize() || box.Picture().empty()) return;
  forms::StdPicture picture = forms::LoadPicture(box.Picture());
  box.Width = picture.Width * forms::TwipsPerPixelX();
  box.Height = picture.Height * forms::TwipsPerPixelY();
}

bool LoadBarBackground(forms::PictureBox& surface, forms::PictureBox& hidden, long& colour) {
  const std::vector<std::string> parts = vb::Split(BoardState().BarBackground, "\\");
  surface.Picture = "";
  hidden.Picture = "";
  // No "\\": the step ends here, with no colour applied.
  if (parts.size() < 2) throw std::out_of_range("no colour and picture");
  if (const std::optional<std::filesystem::path> file = PictureFolderFile(parts[1])) {
    forms::LoadPicture(file->string());  // a file that is no picture ends here, nothing set
    surface.Picture = file->string();
    hidden.Picture = file->string();
    SizeToPicture(hidden);
    return true;
  }
  // The colour through its hexadecimal text keeps a negative (system) colour as it is.
  colour = vb::CLng(vb::Variant(vb::Val(parts[0])));
  return false;
}

void StretchBarSurface(forms::Form& bar, forms::PictureBox& surface, const forms::PictureBox& hidden, long barHeight) {
  SizeToPicture(surface);
  surface.Move(0, 0);
  surface.Width = bar.ScaleWidth() > hidden.ScaleWidth() ? bar.Width() : hidden.Width();
  surface.Height = bar.ScaleHeight() > hidden.ScaleHeight() ? bar.Height() : hidden.Height();
  bar.Height = barHeight;
  surface.Cls();
  if (!surface.Picture().empty())
    surface.PaintPicture(forms::LoadPicture(surface.Picture()), 0, 0, surface.ScaleWidth(), surface.ScaleHeight());
}

}  // namespace qor
