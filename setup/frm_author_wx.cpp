#include "setup/frm_author_wx.h"

#include "common/about_window_style.h"
#include "common/maker_contact.h"
#include "platform/forms/constants.h"
#include "setup/pages.h"

namespace qor::setup {
namespace {

using maker::TextLines;

}  // namespace

Frm_Author_wx::Frm_Author_wx() : Form("Frm_Author_wx") {
  MakePage(*this);
  Caption = "联系作者";
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  SetClientSize(7740, 6345);
  const long imageTops[] = {3705, 1845, 0};
  for (int i = 0; i <= 2; ++i) {
    Image1(i).Move(120, imageTops[i], 1680, 1680);
    about_style::ContactPicture(Image1(i), i);
    about_style::ContactTextBox(Text1(i));
  }
  // The product text's second line is 21½ characters of 12 pt (344 pixels): its box is as wide as
  // the contact text's, which holds it on one line, as the text's own line breaks ask.
  Text1(0).Move(1920, 213, 5175, 1725);
  Text1(1).Move(1920, 2173, 4935, 1275);
  Text1(2).Move(1920, 3753, 5175, 1575);
  Text1(0).Text = TextLines({"【Morvel工具箱】", "   Morvel工具箱支持数据快捷录入，超差(出错)", "智能提醒，快捷生成和打印报告，代替传统的纸",
                         "质或Excel表格模式，将Excel变身为一个信息系", "统设计工具与运行平台，简洁实用，帮助用户低",
                         "成本快速实现管理无纸化，智能化"});
  Text1(1).Text = TextLines({"【技术支持】", "   本软件提供在线帮助（按住Ctrl键单击即可", "调用），请尽可能先看教材后使用。如对插件",
                         "有疑问、建议，请到左侧QQ群参与讨论：群号", std::string("：") + maker::DiscussionGroup});
  Text1(2).Text = maker::ContactText();
  Label1.Move(1440, 5760);
  Label1.Caption = "关注公众号，回复“1”获实时帮助";
  Label1.AutoSize = true;
  Label1.Font.Size = 14.25;
  forms::On(Image1, &forms::Control::Click, this, &Frm_Author_wx::Image1_Click);
  forms::On(Label1, &forms::Control::Click, this, &Frm_Author_wx::Label1_Click);
}

void Frm_Author_wx::BackToGeneralPage() {
  Unload();
  ShowGeneralPage();
}

void Frm_Author_wx::Form_Click() { BackToGeneralPage(); }
void Frm_Author_wx::Image1_Click(int) { BackToGeneralPage(); }
void Frm_Author_wx::Label1_Click() { BackToGeneralPage(); }

}  // namespace qor::setup
