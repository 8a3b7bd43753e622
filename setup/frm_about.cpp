#include "setup/frm_about.h"

#include "common/about_window_style.h"
#include "common/maker_contact.h"
#include "common/program_version.h"
#include "setup/frm_author_wx.h"
#include "setup/pages.h"

namespace qor::setup {
namespace {

namespace style = about_style;

// A caption of the contact block, 宋体 10.5 pt as the values beside it.
void ContactCaption(forms::Label& label, long left, long top, const char* caption) {
  label.Move(left, top);
  label.Caption = caption;
  label.AutoSize = true;
  label.Font.Size = 10.5;
}

}  // namespace

Frm_about::Frm_about() : Form("Frm_about") {
  MakePage(*this);
  ControlBox = false;
  Width = 7140;
  Height = 6495;
  Image1.Move(0, 0, 7140, 975);
  Image1.Stretch = true;
  lblProduct.Move(3600, 360);
  style::ProductName(lblProduct);
  lblTitle.Move(240, 1100);
  style::Heading(lblTitle, "软件版本");
  lblVersion.Move(1320, 1475);
  lblVersion.AutoSize = true;
  lblVersion.Font.Size = 10.5;
  style::Separator(Line1, 2250, 7140);
  Label8.Move(240, 2370);
  style::Heading(Label8, "联系方式");
  ContactCaption(Label1(1), 1320, 2490, " 公众号：");
  Label2.Move(2400, 2490);
  style::ContactValue(Label2, "Morvel工具箱文章合集", true, true);
  ContactCaption(Label3, 1320, 2930, "联系邮箱：");
  Label4.Move(2400, 2930);
  style::ContactValue(Label4, maker::MailAddress, false, false);
  ContactCaption(Label1(0), 1320, 3370, "使用帮助：");
  Label5.Move(2400, 3370);
  style::ContactValue(Label5, std::string("QQ交流群号：") + maker::DiscussionGroup, true, false);
  ContactCaption(Label1(2), 1320, 3810, "定制开发：");
  Label9.Move(2400, 3810);
  style::ContactValue(Label9, std::string("搜手机号") + maker::Telephone + "，加QQ或微信", true, true);
  style::Separator(Line2, 4095, 7140);
  Command1.Move(5400, 4635, 1145, 435);
  Command1.Caption = "关闭";
  forms::On(Command1, &forms::Control::Click, this, &Frm_about::Command1_Click);
  forms::On(Label2, &forms::Control::Click, this, &Frm_about::ContactLink_Click);
  forms::On(Label5, &forms::Control::Click, this, &Frm_about::ContactLink_Click);
  forms::On(Label9, &forms::Control::Click, this, &Frm_about::ContactLink_Click);
}

void Frm_about::Form_Load() {
  Caption = "关于 ";
  lblVersion.Caption = "软件版本： " + ProgramVersionText();
}

// The page stays loaded behind the general page.
void Frm_about::Command1_Click() { ShowGeneralPage(); }

void Frm_about::ContactLink_Click() { ShowPage(forms::DefaultInstance<Frm_Author_wx>()); }

}  // namespace qor::setup
