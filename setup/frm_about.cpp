#include "setup/frm_about.h"

#include "common/maker_contact.h"
#include "common/program_version.h"
#include "setup/frm_author_wx.h"
#include "setup/pages.h"

namespace qor::setup {
namespace {

constexpr long kLinkBlue = 0xFF0000;

void Link(forms::Label& label, long left, long top, const std::string& caption, bool underline) {
  label.Move(left, top);
  label.Caption = caption;
  label.AutoSize = true;
  label.ForeColor = kLinkBlue;
  label.Font.Name = "宋体";
  label.Font.Size = 10.5;
  label.Font.Underline = underline;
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
  lblProduct.Caption = "Morvel工具箱";
  lblProduct.AutoSize = true;
  lblTitle.Move(240, 1100);
  lblTitle.Caption = "软件版本";
  lblVersion.Move(1320, 1475);
  Label8.Move(240, 2370);
  Label8.Caption = "联系方式";
  Label1(1).Move(1320, 2490);
  Label1(1).Caption = " 公众号：";
  Link(Label2, 2400, 2490, "Morvel工具箱文章合集", true);
  Label3.Move(1320, 2930);
  Label3.Caption = "联系邮箱：";
  Link(Label4, 2400, 2930, maker::MailAddress, false);
  Label1(0).Move(1320, 3370);
  Label1(0).Caption = "使用帮助：";
  Link(Label5, 2400, 3370, std::string("QQ交流群号：") + maker::DiscussionGroup, true);
  Label1(2).Move(1320, 3810);
  Label1(2).Caption = "定制开发：";
  Link(Label9, 2400, 3810, std::string("搜手机号") + maker::Telephone + "，加QQ或微信", true);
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
