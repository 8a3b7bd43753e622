/*
 * Builds the about window from the places, texts and handlers a program passes in. The constructor
 * lays it out from top to bottom, taking positions and the text size from the parts and leaving
 * the rest of the look to the about_style functions, and binds the clicks last. The window's
 * caption and the version text wait for Form_Load.
 */
#include "common/about_window.h"

#include <algorithm>

#include "common/about_window_style.h"
#include "common/maker_contact.h"
#include "common/program_version.h"

namespace qor {
namespace {

namespace style = about_style;

constexpr long kHeadingLeft = 240;
constexpr long kCaptionLeft = 1320;
// Leaves 2400 - 1320 = 1080 twips for a caption; a wider one would run into its value.
constexpr long kValueLeft = 2400;

// A caption of the contact block, in the window's text size.
void ContactCaption(forms::Label& label, long top, const char* caption, double size) {
  label.Move(kCaptionLeft, top);
  label.Caption = caption;
  label.Font.Size = size;
}

// A contact value beside its caption.
void ContactValue(forms::Label& label, long top, const std::string& caption, bool underline, bool hand) {
  label.Move(kValueLeft, top);
  // The style fixes the font size of a value, so the parts' textSize does not reach it.
  style::ContactValue(label, caption, underline, hand);
}

}  // namespace

AboutWindow::AboutWindow(std::string name, const AboutWindowParts& parts) : Form(std::move(name)) {
  // The window's size is its client area; the banner and the lines reach across it and no further.
  SetClientSize(parts.width, parts.height);
  Image1.Move(0, 0, std::min(parts.bannerWidth, parts.width), 975);
  style::Banner(Image1);
  lblProduct.Move(parts.productLeft, 360);
  style::ProductName(lblProduct);

  lblTitle.Move(kHeadingLeft, parts.titleTop);
  style::Heading(lblTitle, "软件版本");
  lblVersion.Move(kCaptionLeft, parts.versionTop);
  lblVersion.AutoSize = true;
  lblVersion.Font.Size = parts.textSize;
  style::Separator(Line1, parts.firstLineTop, parts.width);

  Label8.Move(kHeadingLeft, parts.contactTop);
  style::Heading(Label8, "联系方式");
  // Both arrays go by row from the top, not by Label1 index: the third row takes captionTop[2] but
  // Label1(0).
  const long* captionTop = parts.captionTops;
  const long* valueTop = parts.valueTops;
  ContactCaption(Label1(1), captionTop[0], parts.articleCaption, parts.textSize);
  ContactValue(Label2, valueTop[0], "Morvel工具箱文章合集", true, true);
  ContactCaption(Label3, captionTop[1], "联系邮箱：", parts.textSize);
  // Not a link: neither underline nor hand, and no click is bound to Label4 below.
  ContactValue(Label4, valueTop[1], maker::MailAddress, false, false);
  ContactCaption(Label1(0), captionTop[2], "使用帮助：", parts.textSize);
  ContactValue(Label5, valueTop[2], std::string("QQ交流群号：") + maker::DiscussionGroup, true, false);
  ContactCaption(Label1(2), captionTop[3], "定制开发：", parts.textSize);
  ContactValue(Label9, valueTop[3], std::string("搜手机号") + maker::Telephone + "，加QQ或微信", true, true);
  // The captions take the size of their text, clear of the values beside them.
  for (forms::Label* caption : {&Label1(0), &Label1(1), &Label1(2), &Label3}) caption->AutoSize = true;
  style::Separator(Line2, parts.secondLineTop, parts.width);

  MoveTo(Command1, parts.closeButton);
  Command1.Caption = "关闭";

  // Each handler copies its function pointer, so the parts need not outlive the constructor. The
  // pointer is called unchecked: a program must set all three.
  Command1.Click = [this, click = parts.close] { click(*this); };
  Label2.Click = [this, click = parts.article] { click(*this); };
  Label5.Click = [this, click = parts.contact] { click(*this); };
  Label9.Click = [this, click = parts.contact] { click(*this); };
}

void AboutWindow::Form_Load() {
  Caption = "关于 ";
  lblVersion.Caption = "软件版本： " + ProgramVersionText();
}

}  // namespace qor
