// The dialog "拆分工作表": splits the rows of the active sheet by the text of a category column into
// sheets of the active workbook or into workbook files of a folder.
#pragma once

#include <string>
#include <vector>

#include "addin/tools/dual_list_chooser.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_sheet_split : public forms::Form {
 public:
  Frm_sheet_split();

  // 分类字段, 表头标题行数, 数据区域, 拆分成, 拆分列数据, 需拆分数据, 存放路径
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 6};
  forms::ComboBox Combo1{this, "Combo1"};  // category column
  forms::ComboBox Combo2{this, "Combo2"};  // header rows
  forms::ComboBox Combo4{this, "Combo4"};  // split target
  forms::TextBox Text3{this, "Text3"};     // data region
  forms::TextBox Text1{this, "Text1"};     // output folder
  forms::TextBox Text2{this, "Text2"};     // the chooser's condition
  forms::ListBox List1{this, "List1"};
  forms::ListBox List2{this, "List2"};
  forms::ControlArray<forms::CommandButton> Command2{this, "Command2", 0, 3};
  forms::CommandButton Command3{this, "Command3"};
  forms::CheckBox Check1{this, "Check1"};  // 保留公式
  forms::CheckBox Check2{this, "Check2"};  // 保留格式
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 1};

  // The split run. False when it was refused or the host failed (the person has been told); the
  // dialog then stays open.
  bool copy_data();

 protected:
  void Form_Load() override;

 private:
  void Combo1_Click();
  void Combo2_Click();
  void Combo4_Click();
  void Text1_Click();
  void Command1_Click(int index);
  void Command2_Click(int index);
  void BuildCategoryList();
  long CategoryColumn() const;
  long HeaderRows() const;
  bool SplitToWorkbooks() const;

  tools::DualListChooser chooser_{List1, List2, Text2};
  // Categories that could not be a sheet or file name, named once the run is over.
  std::vector<std::string> refused_;
  // The categories whose file the person chose to keep, and how many files were written.
  std::vector<std::string> kept_;
  int written_ = 0;
};

}  // namespace qor
