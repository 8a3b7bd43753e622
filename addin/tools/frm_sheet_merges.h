// The dialog "工作表合并": stacks the rows of chosen worksheets of the active workbook on one sheet.
#pragma once

#include "addin/tools/dual_list_chooser.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_sheet_Merges : public forms::Form {
 public:
  Frm_sheet_Merges();

  forms::ControlArray<forms::Frame> Frame1{this, "Frame1", 0, 2};  // 路径, 依据, 选项
  // 路径, 工作表列表, 待合并工作表, 表头标题行数, 表尾标题行数
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 4};
  forms::TextBox Text1{this, "Text1"};  // the workbook whose sheets are listed
  forms::CommandButton Command3{this, "Command3"};
  forms::ListBox List1{this, "List1"};
  forms::ListBox List2{this, "List2"};
  forms::ControlArray<forms::CommandButton> Command2{this, "Command2", 0, 3};
  forms::TextBox Text2{this, "Text2"};
  forms::ComboBox Combo1{this, "Combo1"};  // header rows
  forms::ComboBox Combo2{this, "Combo2"};  // footer rows
  // 0 追加[表名]列, 1 保留公式, 2 保留格式, 3 生成新工作表
  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", 0, 3};
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 1};

 protected:
  void Form_Load() override;

 private:
  void Command1_Click(int index);
  void Command2_Click(int index);
  void Command3_Click();
  bool Ticked(int index) const;
  // The merge; the message of the block where it stopped because the block would lie below the
  // sheet's last row, or "" when every block was placed.
  std::string Merge();
  // The first listed sheet holding fewer rows than f footer rows, "" when there is none.
  std::string SheetShorterThanFooter(long f) const;

  tools::DualListChooser chooser_{List1, List2, Text2};
};

}  // namespace qor
