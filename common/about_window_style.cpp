/*
 * Sets the look of controls that the calling windows own and keeps nothing between calls. Picture
 * and pointer paths are built on the program folder, not the current directory. Separator alone
 * also places its control; the others leave the position to the caller.
 */
#include "common/about_window_style.h"

#include "platform/system/machine.h"

namespace qor::about_style {

void Banner(forms::Image& image) {
  image.Stretch = true;
  image.Picture = (sys::ProgramFolder() / BannerFile).string();
}

void ContactPicture(forms::Image& image, int index) {
  static constexpr const char* kFiles[] = {"picture/contact_wechat.bmp", "picture/contact_qqgroup.bmp",
                                           "picture/contact_articles.bmp"};
  image.Stretch = true;
  // Any other index leaves the picture as it was and never reads past the three names.
  if (index >= 0 && index <= 2) image.Picture = (sys::ProgramFolder() / kFiles[index]).string();
}

void ProductName(forms::Label& label) {
  label.Caption = "Morvel工具箱";
  label.ForeColor = ProductWhite;
  label.BackStyle = 0;
  label.Font.Name = "华文行楷";
  label.Font.Size = 21.75;
  label.Font.Italic = true;
}

void Heading(forms::Label& label, const std::string& caption) {
  label.Caption = caption;
  label.AutoSize = true;
  label.Font.Bold = true;
  label.Font.Size = 9;
}

void ContactValue(forms::Label& label, const std::string& caption, bool underline, bool hand) {
  label.Caption = caption;
  label.AutoSize = true;
  label.ForeColor = LinkBlue;
  label.Font.Name = "宋体";
  label.Font.Size = 10.5;
  label.Font.Underline = underline;
  // Without hand the label keeps the pointer it had; nothing is reset.
  if (hand) HandPointer(label);
}

void HandPointer(forms::Control& control) {
  // MouseIcon shows only while MousePointer is 99, so both are set.
  control.MousePointer = CustomPointer;
  control.MouseIcon = (sys::ProgramFolder() / HandPointerFile).string();
}

void Separator(forms::Shape& line, long top, long width) {
  // 15 twips are one pixel at 96 dpi (1440 / 96), which makes the shape a thin line.
  line.Move(0, top, width, 15);
  line.BorderColor = SeparatorGrey;
}

void ContactTextBox(forms::TextBox& box) {
  box.MultiLine = true;
  box.Locked = true;
  box.Enabled = false;
  box.BorderStyle = 0;
  box.BackColor = forms::vbButtonFace;
  box.Font.Name = "宋体";
  box.Font.Size = 12;
  box.Font.Charset = 134;  // GB2312
}

}  // namespace qor::about_style
