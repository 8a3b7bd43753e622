// The dialog "标题打印": the top title rows (from row 1) and the bottom title rows are picked on
// the sheet, the page-number footer chosen, and the sheet printed or previewed page by page with
// both title blocks on every printout.
#pragma once

#include "addin/print/title_row_print_run.h"
#include "platform/forms/form.h"

namespace qor {

// The ribbon command: the printer check, then the dialog, modal. False when the check refused.
bool ShowPrintTitle();

class Frm_print_title : public forms::Form {
 public:
  Frm_print_title();

  forms::Label Label1{this, "Label1"};  // 顶端标题行
  forms::Label Label2{this, "Label2"};  // 底端标题行
  forms::Label Label3{this, "Label3"};  // 显示位置
  forms::Label Label4{this, "Label4"};  // 页脚格式
  forms::ControlArray<forms::TextBox> Text2{this, "Text2", {0, 1, 3}};  // titles, note
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 4};       // the five row values
  forms::ComboBox Combo1{this, "Combo1"};
  forms::ComboBox Combo2{this, "Combo2"};
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 2};  // 退出, 预览, 打印

 protected:
  void Form_Load() override;

 private:
  void Text2_Click(int index);
  void Text1_KeyPress(int index, int& keyAscii);
  void Command1_Click(int index);
  void PickTopTitle();
  void PickBottomTitle();
  void EnableRunButtons();
  void ReadTitleRowSettings();
  void Run(bool print, bool preview);

  TitleRowSettings settings_;
  bool bReady_ = false;
  long totalPages_ = 0;
};

}  // namespace qor
