// Frm_input_simplelist "创建简单列表": puts a plain drop-down list on an area of the user's sheet. The
// list's values come from typed values or a cell range, one of the host's custom lists, or one
// list of the single-column base data; 确定 replaces the area's validation by the list.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace qor {

class Frm_input_simplelist : public forms::Form {
 public:
  Frm_input_simplelist();

  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1}};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", {0, 1}};  // target area, typed values or source
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", {0, 1, 2}};
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", {0, 1}};  // pick target, pick source
  forms::ControlArray<forms::Label> Label4{this, "Label4", {0, 1}};
  forms::PictureBox Picture1{this, "Picture1"};  // the source panel
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", {0, 1, 2}};  // the three sources
  forms::Label Label3{this, "Label3"};    // the source kind "0", "1" or "2"
  forms::ListBox List1{this, "List1"};    // the values of the list
  forms::Label Label2{this, "Label2"};    // 合计：
  forms::PictureBox Picture2{this, "Picture2"};
  forms::ListBox List2{this, "List2"};    // custom lists or base-data list names
  forms::CheckBox Check2{this, "Check2"};  // 限录入设定数据
  forms::ControlArray<forms::CommandButton> Command3{this, "Command3", {0, 1, 2}};  // 范例, 确定, 关闭

  // Fills List2 with the list names of the single-column base data.
  void singledadaipen();
  // Fills List1 with the values of the base-data list chosen in List2.
  void list_add_data();

 protected:
  void Form_Load() override;
  void Check1_Click(int index);
  void Text1_Change(int index);
  void Command1_Click(int index);
  void List2_Click();
  void Command3_Click(int index);

 private:
  void SwitchSource(int index);
  void ListSourceRange(const xl::Range& range);
  void SetList();
  void OpenExample();
  void ShowCount();
  bool switching_ = false;
};

// The dialog, modal.
void ShowSimpleListSetup();

}  // namespace qor
