// The dialog "拆分工作薄": saves chosen sheets of the active workbook each as a workbook file of its
// own, named after the sheet, in one folder.
#pragma once

#include <string>

#include "addin/tools/dual_list_chooser.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_book_split : public forms::Form {
 public:
  Frm_book_split();

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};  // 工作表列表, 待拆分工作表, 存放路径
  forms::ListBox List1{this, "List1"};  // 工作表列表
  forms::ListBox List2{this, "List2"};  // 待拆分工作表
  forms::TextBox Text2{this, "Text2"};  // the chooser's condition
  forms::ControlArray<forms::CommandButton> Command2{this, "Command2", 0, 3};
  forms::TextBox Text1{this, "Text1"};  // 存放路径
  forms::CommandButton Command3{this, "Command3"};
  forms::CheckBox Check1{this, "Check1"};  // 保留公式
  forms::CheckBox Check2{this, "Check2"};  // 保留格式
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 1};

 protected:
  void Form_Load() override;

 private:
  void Command1_Click(int index);
  void Command2_Click(int index);
  void Command3_Click();
  // The split of every chosen sheet; false when a step failed (the person has been told and the
  // dialog stays).
  bool SplitChosenSheets(const std::string& folder);

  tools::DualListChooser chooser_{List1, List2, Text2, &Command1[0]};
};

}  // namespace qor
