// The dialog "数据查询填充": the rows of a lookup range are filled with the values of a source (a
// range, or a base-data table of the system database) whose key columns match theirs.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace qor {

class Frm_data_Lookup_input : public forms::Form {
 public:
  Frm_data_Lookup_input();

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};      // 待检索值区域, 查询返回区域：
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 2};     // lookup range, source range, return area
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 0, 2};     // the grey frames of Text1
  forms::CheckBox Check3{this, "Check3"};                              // source mode: range / table
  forms::ComboBox Combo3{this, "Combo3"};                              // base-data table
  forms::Label Label9{this, "Label9"};                                 // 检索区域：
  forms::Label Label8{this, "Label8"};                                 // 查询区域：
  forms::ControlArray<forms::ListBox> List1{this, "List1", 0, 2};     // lookup keys, source keys, returns
  forms::Label Label5{this, "Label5"};                                 // the hint on the return area
  forms::CheckBox Check1{this, "Check1"};                              // 区分大小写
  forms::CheckBox Check2{this, "Check2"};                              // 标注未查询到的数据
  forms::CheckBox Check4{this, "Check4"};                              // 全选
  forms::CommandButton Command1{this, "Command1"};                     // 查询
  forms::CommandButton Command2{this, "Command2"};                     // 退出

  // Fills Combo3 with the base-data tables of the system database.
  void addtablename();
  // The column number of a column mark such as 【AB】 (28).
  int ToColNum(const std::string& mark) const;

 private:
  void Text1_Click(int index);
  void Check3_Click();
  void Combo3_Click();
  void Check4_Click();
  void List1_Click(int index);
  void Command1_Click();

  // The run of 查询; `at` follows the list item, table row, area part or sheet row being worked on.
  void RunLookup(long& at);
  // The column numbers of the ticked items of a list, in list order.
  std::vector<long> TickedColumns(int list, long& at) const;
  // A refusal of the run: its message, and the red mark on a field or a caption when given.
  void Refuse(const char* text, forms::Control* mark);
};

}  // namespace qor
