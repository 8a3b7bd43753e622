// The dialog "导出区域至图片": a picture of one range of at most 100 × 100 cells written to a JPG,
// GIF, PNG or BMP file in a chosen folder, by way of a chart object of the range's size.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace xl {
class Range;
}

namespace qor {

class Frm_CelltoPicture : public forms::Form {
 public:
  Frm_CelltoPicture();

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 3};  // 导出区域, 输出路径, 图片格式, 图片名称
  forms::TextBox Text3{this, "Text3"};  // the range
  forms::CommandButton Command3{this, "Command3"};  // －: picks the range
  forms::TextBox Text1{this, "Text1"};  // the output folder
  forms::CommandButton Command5{this, "Command5"};  // -: picks the folder
  forms::ComboBox Combo1{this, "Combo1"};  // JPG, GIF, PNG, BMP
  forms::TextBox Text2{this, "Text2"};  // the file's base name
  forms::CommandButton Command1{this, "Command1"};  // 导出
  forms::CommandButton Command2{this, "Command2"};  // 关闭

 protected:
  void Form_Load() override;

 private:
  void Command3_Click();
  void Text1_Click();
  void Command1_Click();
  void Command2_Click();
  // The range Text3 names in the active workbook; Nothing when it names none.
  xl::Range NamedRange() const;
  // Refuses the range with a message; Text3's whole text selected and focused.
  void RefuseRange(const char* text);
  // The two ways to the file; each leaves the host's workbooks and shapes as they were, whatever
  // fails. The failure message, empty when the file was written.
  std::string ExportThroughWorkbook(const xl::Range& range, const std::string& path, const std::string& filter);
  std::string ExportOnSheet(const xl::Range& range, const std::string& path);
};

}  // namespace qor
