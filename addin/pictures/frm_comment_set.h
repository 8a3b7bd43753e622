// The comment manager "管理批注": browses, edits, replaces and deletes the comments of the active
// sheet, applies and stores the comment options, and carries the bulk tools (range delete, model
// format, the comment list sheet, batch comments).
#pragma once

#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace xl {
class Range;
class Worksheet;
}

namespace qor {

class Frm_Comment_set : public forms::Form {
 public:
  Frm_Comment_set();

  forms::ControlArray<forms::Image> Image1{this, "Image1", 0, 2};  // the tabs
  forms::ControlArray<forms::Label> Lab_Tab{this, "Lab_Tab", 0, 2};
  forms::ControlArray<forms::Image> Image3{this, "Image3", 1, 3};  // normal, hover, selected
  forms::ControlArray<forms::PictureBox> Picture1{this, "Picture1", 1, 3};  // the pages
  forms::ControlArray<forms::Label> Label2{this, "Label2", 0, 2};
  forms::TextBox Text2{this, "Text2"};  // record number
  forms::ScrollBar VScroll1{this, "VScroll1"};
  forms::TextBox Text3{this, "Text3"};  // the current comment's text
  forms::CommandButton Command5{this, "Command5"};  // 创建批注列表
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 1};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 1};  // find, replace
  forms::Label Label5{this, "Label5"};
  forms::CommandButton Command4{this, "Command4"};  // 指定单元格
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 4};
  forms::Label Label3{this, "Label3"};
  forms::TextBox Text4{this, "Text4"};  // user name
  forms::CommandButton Command6{this, "Command6"};  // batch comments
  forms::CommandButton Command2{this, "Command2"};  // 删除
  forms::CommandButton Command1{this, "Command1"};  // 确定
  forms::CommandButton Command3{this, "Command3"};  // 关闭
  forms::Label Label4{this, "Label4"};  // page index

  // Applies option i (0 to 4) to the active sheet's comments and the host.
  void Check1Click(int index);

 protected:
  void Form_Load() override;
  void Form_MouseMove(int button, int shift, float x, float y) override;

 private:
  // The tab column on the left, the pages laid by the window's layout rule right of it.
  void LayOut();
  void SelectTab(int index);
  void ResetTabs(int hovered);
  void Image1_MouseMove(int index, int button, int shift, float x, float y);
  void Picture1_MouseMove(int index, int button, int shift, float x, float y);
  void Text2_Change();
  void Text2_KeyPress(int& keyAscii);
  void VScroll1_Change();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Check1_Click(int index);
  void DeleteShownComment();
  void ShowRecordOrEmpty();
  void ShowComment(long number);
  void DisableBrowsing();
  int Page() const;

  long pageLeft_ = 0, pageTop_ = 0;  // the page area, where the page shown lies

  // The bulk tools.
  void DeleteRangeComments();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  bool CollectCommentSheets();
  void FormatLikeModel(const xl::Range& model);
  void AddTextComments();

  std::vector<xl::Worksheet*> CommentSheets;
};

// The active sheet's comment count, and comment n (from 1) of it in the host's order.
long CommentCount(xl::Worksheet& sheet);
// A comment's text as the manager's box shows it: every line feed as two blanks.
std::string CommentForBox(const std::string& text);

}  // namespace qor
