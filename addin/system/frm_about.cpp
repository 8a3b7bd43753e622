#include "addin/system/frm_about.h"

#include "addin/system/frm_author.h"
#include "common/about_window_style.h"
#include "common/maker_contact.h"
#include "common/open_in_shell.h"
#include "common/program_version.h"
#include "common/web_addresses.h"

namespace qor {
namespace {

namespace style = about_style;

}  // namespace

frmAbout::frmAbout() : Form("frmAbout") {
  Width = 6435;
  Height = 4680;
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpOwner;

  Image1.Move(0, 0, 6741, 975);
  Image1.Stretch = true;
  lblProduct.Move(3360, 360);
  style::ProductName(lblProduct);

  lblTitle.Move(240, 1080);
  style::Heading(lblTitle, "软件版本");
  lblVersion.Move(1320, 1320);
  lblVersion.AutoSize = true;
  style::Separator(Line1, 2040, 6435);

  Label8.Move(240, 2160);
  style::Heading(Label8, "联系方式");
  Label1(1).Move(1320, 2280);
  Label1(1).Caption = "公众号：";
  Label2.Move(2400, 2280);
  style::ContactValue(Label2, "Morvel工具箱文章合集", true, true);
  Label3.Move(1320, 2720);
  Label3.Caption = "联系邮箱：";
  Label4.Move(2400, 2715);
  style::ContactValue(Label4, maker::MailAddress, false, false);
  Label1(0).Move(1320, 3160);
  Label1(0).Caption = "使用帮助：";
  Label5.Move(2400, 3165);
  style::ContactValue(Label5, std::string("QQ交流群号：") + maker::DiscussionGroup, true, false);
  Label1(2).Move(1320, 3600);
  Label1(2).Caption = "定制开发：";
  Label9.Move(2400, 3600);
  style::ContactValue(Label9, std::string("搜手机号") + maker::Telephone + "，加QQ或微信", true, true);
  for (int i : {0, 1, 2}) Label1(i).AutoSize = true;
  style::Separator(Line2, 3960, 6435);

  Command1.Move(5040, 4080, 855, 464);
  Command1.Caption = "关闭";

  forms::On(Command1, &forms::Control::Click, this, &frmAbout::Command1_Click);
  forms::On(Label2, &forms::Control::Click, this, &frmAbout::Label2_Click);
  forms::On(Label5, &forms::Control::Click, this, &frmAbout::Label5_Click);
  forms::On(Label9, &forms::Control::Click, this, &frmAbout::Label9_Click);
}

void frmAbout::Form_Load() {
  Caption = "关于 ";
  lblVersion.Caption = "软件版本： " + ProgramVersionText();
}

void frmAbout::Command1_Click() { Unload(); }

void frmAbout::Label2_Click() {
  try {
    OpenInShell(WebAddress(web_address::ArticleCollection));
  } catch (...) {
    // The window stays open whether or not the page could be opened.
  }
}

void frmAbout::Label5_Click() { ShowContactInstead(); }
void frmAbout::Label9_Click() { ShowContactInstead(); }

void frmAbout::ShowContactInstead() {
  Unload();
  Frm_Author author;
  author.Show(forms::vbModal);
}

}  // namespace qor
