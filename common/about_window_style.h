// The look the about and contact windows share, in the add-in and in the set-up program alike: the
// product name over the banner, bold headings, blue contact values with the hand pointer on the
// links, grey separator lines, and the contact texts' boxes.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor::about_style {

inline constexpr long LinkBlue = 0xFF0000;       // RGB(0, 0, 255) as a VB long
inline constexpr long SeparatorGrey = 0x808080;
inline constexpr long ProductWhite = 0xFFFFFF;
inline constexpr int CustomPointer = 99;          // vbCustom: the MouseIcon
inline constexpr const char* HandPointerFile = "picture/tab_pointer.cur";  // in the program folder
inline constexpr const char* BannerFile = "picture/about_banner.bmp";       // likewise

// The dark banner picture, stretched over the image, so that the white product name reads on it.
void Banner(forms::Image& image);
// Image1(index) of the contact windows, stretched: the picture beside the custom-development
// contact (0), the technical support (1) and the product text (2).
void ContactPicture(forms::Image& image, int index);
// "Morvel工具箱" in white 华文行楷 21.75 pt italic, transparent over the banner.
void ProductName(forms::Label& label);
// A bold 9 pt heading ("软件版本", "联系方式").
void Heading(forms::Label& label, const std::string& caption);
// A blue 10.5 pt contact value; an underlined one is a link; hand: the program's hand pointer.
void ContactValue(forms::Label& label, const std::string& caption, bool underline, bool hand);
// The program's hand pointer over the control.
void HandPointer(forms::Control& control);
// A grey line across the window at the height top.
void Separator(forms::Shape& line, long top, long width);
// A contact text box: multi-line, locked and disabled (a click reaches the window), borderless on the
// button face, 宋体 12 pt with the Chinese character set.
void ContactTextBox(forms::TextBox& box);

}  // namespace qor::about_style
