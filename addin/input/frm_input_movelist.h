// Frm_input_movelist "动态下拉列表": composes one dynamic drop-down list definition at a time (the
// mode, the data source, the fill area or the areas of the levels, the options) and appends it as a
// row to the sheet 动态下拉列表 of the active workbook, where the record save stores it. It also holds
// the two switches of the dynamic lists, keeps its last options in movelistchk and lists the stored
// definitions so that one can be loaded again.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace xl {
class Range;
}

namespace qor {

class Frm_input_movelist : public forms::Form {
 public:
  Frm_input_movelist();

  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", {0, 1}};  // mode A, mode B
  forms::Shape Line1{this, "Line1"};
  forms::ControlArray<forms::Label> Label4{this, "Label4", {1}};
  forms::ControlArray<forms::CheckBox> Check3{this, "Check3", {0, 1}};  // cell range, base data
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", {0, 1}};     // source, fill area
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", {0, 1}};
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", {0, 1}};  // their pickers
  forms::Shape Line2{this, "Line2"};
  // 数据包含标题, 记录水平放置, 多级区域设置
  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", {0, 1, 2}};
  forms::CheckBox Check7{this, "Check7"};  // 数据验证限制
  forms::ControlArray<forms::Label> Label1{this, "Label1", {1}};
  forms::CheckBox Check4{this, "Check4"};  // 有数据删除时提示: [movelist] moveremind
  forms::CheckBox Check6{this, "Check6"};  // 启用: [movelist] movelistcheck
  forms::CheckBox Check5{this, "Check5"};  // 录入记录: the stored definitions
  forms::ControlArray<forms::CommandButton> Command2{this, "Command2", {1, 2}};  // 确定, 关闭
  forms::PictureBox Picture1{this, "Picture1"};  // the right-hand panel with the illustration
  forms::ListBox List1{this, "List1"};           // the base-data tables
  forms::PictureBox Picture2{this, "Picture2"};  // the level panel
  forms::ControlArray<forms::Label> Label2{this, "Label2", 0, 4};
  forms::ControlArray<forms::TextBox> Text2{this, "Text2", 0, 4};  // the areas of levels 1 to 5
  forms::ControlArray<forms::Shape> Shape2{this, "Shape2", 0, 4};
  forms::Label Label3{this, "Label3"};
  forms::ListBox List2{this, "List2"};  // the fill areas of the stored definitions
  // The illustrations: mode A with records horizontal, mode A vertical, mode B.
  forms::ControlArray<forms::Image> Image1{this, "Image1", {1, 2, 3}};

 protected:
  void Form_Load() override;
  void Check1_Click(int index);
  void Check2_Click(int index);
  void Check3_Click(int index);
  void Check4_Click();
  void Check5_Click();
  void Check6_Click();
  void Text1_Change(int index);
  void Text2_Click(int index);
  void Command1_Click(int index);
  void Command2_Click(int index);
  void List1_DblClick();
  void List2_DblClick();

 private:
  // Ticks the boxes from an option string, position 8 first; a box whose state changes runs its
  // rules as a click would.
  void SetOptionBoxes(const std::string& flags);
  std::string OptionString() const;
  void ApplyBoxRules();
  void ApplySourceRules(int index);
  void ApplyLevelPanel();
  // Level rows 1 to count shown; with emptyHidden the rows beyond are emptied as they are hidden.
  void ShowLevelRows(long count, bool emptyHidden);
  // Hides the dialog and asks for a range; Nothing when the user cancelled.
  xl::Range PickRange();
  void PickSource();
  void PickFillArea();
  void PickLevelArea(int index);
  void AppendDefinition();
  bool ModeB() const;
  bool BaseDataSource() const;
};

// Button464: opens the table 动态下拉列表 on its sheet, then the dialog, modal.
void OpenDynamicListSetup();

}  // namespace qor
