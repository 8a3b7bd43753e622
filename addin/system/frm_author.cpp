#include "addin/system/frm_author.h"

#include <initializer_list>

#include "common/about_window_style.h"
#include "common/maker_contact.h"

namespace qor {
namespace {

using maker::TextLines;

}  // namespace

std::string AuthorProductText() {
  return TextLines({"【Morvel工具箱】", "   Morvel工具箱支持数据快捷录入，超差(出错)智能提醒，",
                "快捷生成和打印报告，代替传统的纸质或Excel表格模式，",
                "将Excel变身为一个信息系统设计工具与运行平台，简洁实",
                "用，帮助用户低成本快速实现管理无纸化，智能化"});
}

std::string AuthorSupportText() {
  return TextLines({"【技术支持】", "   本软件提供在线帮助（按住Ctrl键单击即可调用），请",
                "尽可能先看教材后使用。如对插件有疑问、建议，请到左",
                std::string("侧QQ群参与讨论：群号：") + maker::DiscussionGroup});
}

std::string AuthorContactText() { return maker::ContactText(); }

Frm_Author::Frm_Author() : Form("Frm_Author") {
  Caption = "联系作者";
  SetClientSize(8445, 5520);
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;

  const long pictureTops[] = {3720, 1870, 20};  // Image1(0), (1), (2)
  for (int i : {0, 1, 2}) {
    Image1(i).Move(120, pictureTops[i], 1680, 1680);
    about_style::ContactPicture(Image1(i), i);
  }
  const long textTops[] = {233, 2193, 3773};
  const long textHeights[] = {1255, 1035, 1575};
  // The product text's second line is 26½ characters of 12 pt (424 pixels): its box is widened to
  // hold it on one line, as the text's own line breaks ask; the others hold their lines as they are.
  const long textWidths[] = {6375, 6135, 6135};
  const std::string texts[] = {AuthorProductText(), AuthorSupportText(), AuthorContactText()};
  for (int i : {0, 1, 2}) {
    forms::TextBox& box = Text1(i);
    box.Move(2040, textTops[i], textWidths[i], textHeights[i]);
    about_style::ContactTextBox(box);
    box.Text = texts[i];
  }
  forms::On(Image1, &forms::Control::Click, this, &Frm_Author::Image1_Click);
}

void Frm_Author::Form_Click() { Unload(); }

void Frm_Author::Image1_Click(int) { Unload(); }

}  // namespace qor
