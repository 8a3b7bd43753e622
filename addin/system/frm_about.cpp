#include "addin/system/frm_about.h"

#include "common/open_in_shell.h"
#include "common/web_addresses.h"
#include "addin/system/frm_author.h"
#include "common/maker_contact.h"
#include "common/program_version.h"

namespace qor {
namespace {

constexpr long kLinkBlue = 0xFF0000;  // RGB(0, 0, 255) as a VB long
constexpr long kGrey = 0x808080;
constexpr long kWhite = 0xFFFFFF;
constexpr int kHandPointer = 99;      // the link cursor

void Place(forms::Control& c, long left, long top, long width = -1, long height = -1) {
  c.Move(left, top, width, height);
}

void Heading(forms::Label& label, const char* caption) {
  label.Caption = caption;
  label.AutoSize = true;
  label.Font.Bold = true;
  label.Font.Size = 9;
}

// A blue contact value of 10.5 points; underlined links carry the hand cursor.
void Contact(forms::Label& label, const std::string& caption, bool underline, bool hand) {
  label.Caption = caption;
  label.AutoSize = true;
  label.ForeColor = kLinkBlue;
  label.Font.Size = 10.5;
  label.Font.Underline = underline;
  if (hand) label.MousePointer = kHandPointer;
}

void Rule(forms::Shape& line, long top, long width) {
  line.Move(0, top, width, 15);
  line.BorderColor = kGrey;
}

}  // namespace

frmAbout::frmAbout() : Form("frmAbout") {
  Width = 6435;
  Height = 4680;
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpOwner;

  Place(Image1, 0, 0, 6741, 975);
  Image1.Stretch = true;
  Place(lblProduct, 3360, 360);
  lblProduct.Caption = "Morvel工具箱";
  lblProduct.AutoSize = true;
  lblProduct.ForeColor = kWhite;
  lblProduct.BackStyle = 0;
  lblProduct.Font.Name = "华文行楷";
  lblProduct.Font.Size = 21.75;
  lblProduct.Font.Italic = true;

  Place(lblTitle, 240, 1080);
  Heading(lblTitle, "软件版本");
  Place(lblVersion, 1320, 1320);
  lblVersion.AutoSize = true;
  Rule(Line1, 2040, 6435);

  Place(Label8, 240, 2160);
  Heading(Label8, "联系方式");
  Place(Label1(1), 1320, 2280);
  Label1(1).Caption = "公众号：";
  Place(Label2, 2400, 2280);
  Contact(Label2, "Morvel工具箱文章合集", true, true);
  Place(Label3, 1320, 2720);
  Label3.Caption = "联系邮箱：";
  Place(Label4, 2400, 2715);
  Contact(Label4, maker::MailAddress, false, false);
  Place(Label1(0), 1320, 3160);
  Label1(0).Caption = "使用帮助：";
  Place(Label5, 2400, 3165);
  Contact(Label5, std::string("QQ交流群号：") + maker::DiscussionGroup, true, false);
  Place(Label1(2), 1320, 3600);
  Label1(2).Caption = "定制开发：";
  Place(Label9, 2400, 3600);
  Contact(Label9, std::string("搜手机号") + maker::Telephone + "，加QQ或微信", true, true);
  for (int i : {0, 1, 2}) Label1(i).AutoSize = true;
  Rule(Line2, 3960, 6435);

  Place(Command1, 5040, 4080, 855, 464);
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
