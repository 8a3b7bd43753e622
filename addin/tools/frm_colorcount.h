// The dialog "颜色统计": statistics of the cells of a range by their fill or font colour, or, in the
// mode "赋值", the grading of a record sheet's records by the alert colours on their cells.
#pragma once

#include <map>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace qor {

class Frm_Colorcount : public forms::Form {
 public:
  Frm_Colorcount();

  forms::Label Label1{this, "Label1"};                                  // 数据单元格
  forms::TextBox Text1{this, "Text1"};                                  // the data range
  forms::Label Label2{this, "Label2"};                                  // 目标单元格
  forms::TextBox Text2{this, "Text2"};                                  // the target cell
  forms::ControlArray<forms::Label> Label3{this, "Label3", 1, 1};      // 颜色选项：
  forms::ComboBox Combo1{this, "Combo1"};                               // 背景颜色 / 字体颜色
  forms::ControlArray<forms::Label> Label4{this, "Label4", 1, 1};      // 计算选项：
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 4};   // 求和 … 最小值
  forms::CheckBox Check2{this, "Check2"};                               // 赋值
  forms::PictureBox Picture1{this, "Picture1"};                         // the panel of the 赋值 options
  forms::ControlArray<forms::Label> Label7{this, "Label7", 0, 1};      // 合格区域, 不合格区域
  forms::ControlArray<forms::TextBox> Text3{this, "Text3", 0, 1};      // the two areas
  forms::ControlArray<forms::Label> Label5{this, "Label5", 0, 3};      // 值, 值, 超上内控值, 超下内控值
  forms::ControlArray<forms::TextBox> Text4{this, "Text4", 0, 3};      // the grade texts
  forms::CheckBox Check3{this, "Check3"};                               // 超差变色
  forms::CheckBox Check4{this, "Check4"};                               // 横向统计
  forms::CommandButton Command1{this, "Command1"};                      // 确定
  forms::CommandButton Command2{this, "Command2"};                      // 关闭
  forms::Label Label6{this, "Label6"};                                  // the hint
  forms::Timer Timer1{this, "Timer1"};                                  // hides the hint

  // The decimal text of a colour number, and its Chinese name.
  static std::string GetColor(long colour);
  static std::string GetColorName(long colour);
  // The largest and smallest numeric value of each colour among the cells of a range (fill colours,
  // or font colours when fontColour is set).
  static std::map<long, double> ColorDicMax(const xl::Range& cells, bool fontColour);
  static std::map<long, double> ColorDicMin(const xl::Range& cells, bool fontColour);

  // The value-class colouring of the records of the data range (the mode 赋值).
  void coloursavedata();
  // True, after the hint "不支持选择区域有合并单元格", when a cell of the range lies in a merged area.
  bool cellMerge(const xl::Range& range);

 protected:
  void Form_Load() override;

 private:
  void Combo1_Click();
  void Check2_Click();
  void Text1_MouseDown();
  void Text2_MouseDown();
  void Text3_MouseDown(int index);
  void Command1_Click();
  void Timer1_Timer();

  // Whether the mode 赋值 is chosen: Check2 ticked and enabled.
  bool ValueClassChosen() const;
  // The hint label's text, the label sized to it.
  void SetHintText(const std::string& text);
  // Shows a hint in Label6 for 2500 ms; a box given turns red until the hint goes.
  void Hint(const std::string& text, forms::Control* redBox = nullptr);
  // The end of a refused run: the hint label with its current text, screen updating on, the
  // host's events handled again; the dialog stays open.
  void EndRefusedRun();
  // The statistics by colour of the data range at the target; false when the run was refused.
  bool CountByColour(const xl::Range& data, const xl::Range& target);
};

}  // namespace qor
