#include "addin/kanban/bar_layout.h"

#include <system_error>

#include "addin/kanban/kanban_settings.h"
#include "common/resume_next.h"
#include "platform/forms/desktop.h"
#include "platform/forms/picture.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"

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

std::optional<std::filesystem::path> BarPictureFile(const std::string& name) {
  if (name.empty() || name.front() == '.') return std::nullopt;
  const std::filesystem::path file = sys::ProgramFolder() / "picture" / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

}  // namespace qor
