// The wizard "多选择区域打印": several ranges of the active workbook printed one after the other
// without page breaks. Step 1 lists the ranges, step 2 says where the page setup comes from and
// whether a blank gap separates them, step 3 what becomes of the temporary sheet that receives
// each range as a linked picture. The three options live in the settings file's section [Print],
// written only when a Finish reaches its end.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace xl {
class Worksheet;
}

namespace qor {

class Frm_print_selectArea : public forms::Form {
 public:
  Frm_print_selectArea();

  forms::PictureBox Picture1{this, "Picture1"};  // step 1
  forms::PictureBox Picture2{this, "Picture2"};  // step 2
  forms::PictureBox Picture3{this, "Picture3"};  // step 3
  // 退出, < 上一步, 下一步 >, 完成
  forms::ControlArray<forms::CommandButton> Command2{this, "Command2", 0, 3};

  forms::Label Label1{this, "Label1"};
  forms::ListBox List1{this, "List1"};
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 1};  // 添加, 移除
  forms::CommandButton Cmd_up{this, "Cmd_up"};
  forms::CommandButton Cmd_down{this, "Cmd_down"};
  forms::Label Label4{this, "Label4"};

  forms::Label Label5{this, "Label5"};
  forms::Frame Frame1{this, "Frame1"};
  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", 0, 2};  // page setup source
  forms::CheckBox CheckBoxBlankRow{this, "CheckBoxBlankRow"};
  forms::CommandButton Command3{this, "Command3"};  // 页面设置

  forms::Label Label7{this, "Label7"};
  forms::Frame Frame2{this, "Frame2"};
  forms::ControlArray<forms::CheckBox> Check4{this, "Check4", 0, 2};  // temporary sheet action

  // Hidden: the current step, the chosen source and the chosen action.
  forms::Label Label6{this, "Label6"};
  forms::Label Label2{this, "Label2"};
  forms::Label Label3{this, "Label3"};

 protected:
  void Form_Load() override;

 private:
  void Command1_Click(int index);
  void Command2_Click(int index);
  void Command3_Click();
  void Check2_Click(int index);
  void Check4_Click(int index);
  void Cmd_up_Click();
  void Cmd_down_Click();
  void List1_DblClick();

  void ShowStep(int step);
  void ChooseOption(forms::ControlArray<forms::CheckBox>& group, int index, forms::Label& choice);
  void AddRanges();
  void RemoveEntry();
  void MoveEntry(int by);
  void Finish();
  void AddTempPrintSheet();
  // The page setup of OriginalSheet onto the temporary sheet, property by property.
  void CopyOriginalPageSetup(xl::Worksheet& temp);
  // Whether every area of the range passes the size and workbook checks; false after the message
  // of the first refused area.
  bool CheckAreas(const xl::Range& range, const std::string& tooWideTitle);

  std::weak_ptr<xl::Worksheet> OriginalSheet;
  xl::Range PrintRanges;
  bool SheetAdded = false;
  std::weak_ptr<xl::Worksheet> TempSheet;
  bool ListMoving = false;
};

}  // namespace qor
