// What the same/different and unique-value dialogs share: two range boxes, the two colour swatches
// with their check boxes, the stored options of a settings section, the refusals with the dialog
// hidden, resolving a box against the active workbook, the clear step and the marking.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/layout.h"
#include "platform/xl/model/range.h"

namespace qor::tools {

class CellMarkDialog : public forms::Form {
 public:
  CellMarkDialog(std::string name, std::string section);

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 1};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 1};  // the range boxes
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", {0, 1, 4}};
  forms::Label Label4{this, "Label4"};  // 选中结果处理
  forms::ControlArray<forms::CheckBox> Check5{this, "Check5", 0, 1};  // 背景色, 字体颜色
  forms::ControlArray<forms::TextBox> Text5{this, "Text5", 0, 1};     // the swatches
  forms::ControlArray<forms::Shape> Shape5{this, "Shape5", 0, 1};
  forms::ControlArray<forms::CommandButton> Command2{this, "Command2", 0, 2};  // 确定, 清除, 关闭

 protected:
  // The option digits as the settings section stores them.
  virtual std::string OptionFlags() const = 0;
  virtual void Run() = 0;
  virtual void ClearMarks() = 0;

  // The rows the two dialogs share, for their layouts: a range box after its label, and the marking
  // options (their heading, then each check box with its swatch).
  void RangeRow(forms::Layout& layout, int index);
  void MarkingRows(forms::Layout& layout);
  // After the layout: the frames round the range boxes, the swatches and the marking options.
  void PlaceFrames();

  std::string ReadSetting(const char* key, const char* fallback) const;
  // The swatches from the stored colours, box A from the selection, the frames round the swatches.
  // A stored colour that is no colour value (no leading number, beyond 0 to 16777215, a fraction)
  // raises before anything is set: the load ends there.
  void LoadSwatchesAndBoxA();
  void SaveOptions() const;

  // A notice with the dialog hidden, shown again afterwards.
  void Refuse(const std::string& text, int style = 0);
  // The run's first check: a workbook is active (false, silently).
  bool MayRun();
  // The check before the marks change: the sheet of the range to be marked is unprotected, else it
  // is said (addin/frame/picked_sheet.h) and false given.
  bool MayMark(const xl::Range& range);
  // A box's range: refused (false) when empty ("选择区域无效"), of several areas, or naming a sheet
  // the active workbook lacks ("选择区域无效").
  bool ResolveBox(int index, const std::string& severalAreasText, xl::Range& range, int severalAreasStyle = 0);
  // The clear step: no fill and automatic font colour.
  static void ClearColours(const xl::Range& range);
  // Colours a block with the chosen colours.
  void Mark(const xl::Range& cells) const;

  std::string rangePrompt_ = "选择单元格";
  int severalAreasIcon_ = forms::vbCritical;

 private:
  void Text1_Click(int index);
  void Text5_Click(int index);
  void Check5_Click(int index);
  void Command2_Click(int index);
  std::string section_;
};

}  // namespace qor::tools
