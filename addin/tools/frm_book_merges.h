// The dialog "工作薄合并": lists the workbooks and CSV files of a folder (with its subfolders if asked)
// and merges the chosen ones into the active workbook, sheet by sheet or onto one sheet.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "addin/tools/dual_list_chooser.h"
#include "addin/tools/placed_cells.h"
#include "platform/forms/form.h"

namespace xl {
class Workbook;
class Worksheet;
}  // namespace xl

namespace qor {

namespace tools {
class MergeSources;
}

class Frm_book_Merges : public forms::Form {
 public:
  Frm_book_Merges();

  // 合并, 路径, 可供合并的数据, 需要合并的数据, 表头标题行数, 表尾标题行数
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 5};
  forms::Frame Frame1{this, "Frame1"};  // 依据: the transfer buttons and the condition
  forms::ComboBox Combo3{this, "Combo3"};  // the mode
  forms::TextBox Text3{this, "Text3"};     // source folder
  forms::CheckBox Check7{this, "Check7"};  // 包括子文件夹
  forms::CheckBox Check3{this, "Check3"};  // 工作表若重名则合并
  forms::ListBox List1{this, "List1"};
  forms::ListBox List2{this, "List2"};
  forms::ControlArray<forms::CommandButton> Command2{this, "Command2", 0, 3};
  forms::TextBox Text2{this, "Text2"};
  forms::ComboBox Combo1{this, "Combo1"};  // header rows
  forms::ComboBox Combo2{this, "Combo2"};  // footer rows
  forms::CheckBox Check1{this, "Check1"};  // 保留格式
  forms::CheckBox Check4{this, "Check4"};  // 保留公式
  forms::CheckBox Check5{this, "Check5"};  // 追加[表名]列
  forms::CheckBox Check2{this, "Check2"};  // 生成新工作表
  forms::CheckBox Check6{this, "Check6"};  // 复制隐藏行
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", {1, 2}};

  // Appends the full path of every file matching pattern in folder and all its subfolders, depth
  // first, each level listed before it is descended into.
  void czml(const std::string& pattern, const std::string& folder, std::vector<std::string>& paths);
  // The two merges. Each gives the message of the block where it stopped because the block would
  // lie below the sheet's last row, or "" when every block was placed.
  std::string booktobook();
  std::string booktosheet();

 protected:
  void Form_Load() override;

 private:
  void Combo3_Click();
  void Text3_Click();
  void Check7_Click();
  void Command1_Click(int index);
  void Command2_Click(int index);
  void ListFlat();
  void ListRelative(const std::vector<std::string>& paths);
  bool Ticked(const forms::CheckBox& box) const;
  long HeaderRows() const;
  long FooterRows() const;
  // The keep boxes on the cells a merge placed on sheet; the sheet's other cells stay as they are.
  void KeepFormulasAndFormats(xl::Worksheet& sheet, const tools::PlacedCells& merged) const;
  std::string SourcePath(const std::string& item) const;

  tools::DualListChooser chooser_{List1, List2, Text2, &Command1[2]};
  tools::MergeSources* sources_ = nullptr;
};

}  // namespace qor
