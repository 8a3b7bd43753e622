// Frm_workarea_set "设置": the kanban settings dialog. It loads and saves section [workarea] of the
// settings file, appends page rows for a chosen sheet to the worksheet 看板 of the active workbook,
// and restarts a running board when it is saved or closed. Its page list (choosing a workbook,
// loading a sheet's stored page row) lives in kanban_page_list.cpp; the input rules of the fields
// and the picture and colour choosers in settings_fields.cpp.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/forms/form.h"

namespace qor {

inline constexpr long kSettingsDialogHeight = 7180;
inline constexpr long kSettingsDialogHeightWithPages = 9150;

// Shows the dialog modally and returns when it is closed.
void ShowKanbanSettings();

class Frm_workarea_set : public forms::Form {
 public:
  Frm_workarea_set();

  forms::ControlArray<forms::Frame> Frame1{this, "Frame1", 0, 4};  // LOGO, 其它, 状态栏, 标题, 跑马灯
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 22};
  forms::ControlArray<forms::TextBox> Text4{this, "Text4", 0, 14};
  forms::ControlArray<forms::ScrollBar> VScrol4{this, "VScrol4", {0, 1}};
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 4};
  forms::ControlArray<forms::CheckBox> Check4{this, "Check4", 0, 5};
  forms::ControlArray<forms::ComboBox> Combo1{this, "Combo1", 0, 4};
  forms::ControlArray<forms::CommandButton> Command5{this, "Command5", {9}};
  forms::CheckBox Check2{this, "Check2"};
  forms::CommandButton Command1{this, "Command1"};  // 保存
  forms::CommandButton Command3{this, "Command3"};  // 关闭
  forms::TextBox Text3{this, "Text3"};              // the chosen workbook's full name
  forms::ListBox List1{this, "List1"};              // its sheets

  // A choice value ("index\text") put into a combo box as the dialog loads it.
  void ApplyChoice(int combo, const std::string& value);
  // A background value ("colour\picture") shown by Text4(9).
  void ApplyBackground(const std::string& value);

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  void Check2_Click();
  void Command1_Click();
  void Command3_Click();
  // The page list.
  void Text3_Click();
  void List1_DblClick();
  // The fields.
  void VScrol4_Change(int index);
  void Text4_KeyPress(int index, int& keyAscii);
  void Text4_Change(int index);
  void Text4_LostFocus(int index);
  void Text4_Click(int index);
  void Command5_Click(int index);

 private:
  void LoadDisplayFlags();
  // The dialog's two heights: with the page list below the button row, or without it.
  void ShowPageList(bool shown);
  // The keys of section workarea as Save stores them, with their values.
  std::vector<std::pair<std::string, std::string>> SettingsToSave();
  // checkvalue_top: the six item boxes, then the bottom and the top bar.
  std::string BarFlags();
  void ShowBarFlags(const std::string& flags);
  void ListSheetsOfActiveWorkbook();
  void WritePageRow();
  void RestartBoardIfOn();
  void ChooseLogoPicture();
  void ChooseBackgroundPicture();
  void ChooseBackgroundColour();

  bool restartOnClose_ = true;
};

}  // namespace qor
