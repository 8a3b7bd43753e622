// The dialog "手动合并": fills copies of a template sheet from the rows of a data-source sheet, one
// copy per category, and leaves them in the workbook or saves each as a workbook of its own.
#pragma once

#include <string>
#include <vector>

#include "addin/tools/template_source.h"
#include "platform/forms/form.h"
#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

class Frm_DataMail_Merges : public forms::Form {
 public:
  Frm_DataMail_Merges();

  // The tab strip and its three pages.
  forms::ControlArray<forms::Image> Image1{this, "Image1", 0, 2};
  forms::ControlArray<forms::Label> Lab_Tab{this, "Lab_Tab", 0, 2};
  forms::ControlArray<forms::Image> Image3{this, "Image3", 1, 3};  // normal, hover, selected
  forms::ControlArray<forms::PictureBox> Picture1{this, "Picture1", 1, 3};
  forms::Shape Shape1{this, "Shape1"};  // the frame round the page area
  // The fields' captions: 数据源, 模板, 最终样式, 分类字段, 标题行数, 保存路径 (设置); 数据源字段,
  // 模板单元格 (关系); 模板单元格, 图片字段, 图片路径 (图片).
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 10};
  // 设置
  forms::ComboBox Combo1{this, "Combo1"};  // 数据源
  forms::ComboBox Combo2{this, "Combo2"};  // 模板
  forms::ComboBox Combo3{this, "Combo3"};  // 最终样式
  forms::Label Label4{this, "Label4"};
  forms::ComboBox Combo7{this, "Combo7"};  // 分类字段
  forms::ComboBox Combo6{this, "Combo6"};  // 标题行数
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 1};  // 保存路径, 图片路径
  // 关系
  forms::ComboBox Combo4{this, "Combo4"};  // 数据源字段
  forms::ControlArray<forms::TextBox> Text2{this, "Text2", 0, 1};  // 模板单元格 (关系, 图片)
  forms::CommandButton Command5{this, "Command5"};  // 添加
  forms::CommandButton Command4{this, "Command4"};  // 删除
  forms::CommandButton Command1{this, "Command1"};  // 加载
  forms::ListBox List1{this, "List1"};
  forms::CheckBox Check2{this, "Check2"};  // 连续录入
  // 图片
  forms::CheckBox Check1{this, "Check1"};  // 开启
  forms::ComboBox Combo5{this, "Combo5"};  // 图片字段
  forms::CommandButton Command6{this, "Command6"};  // 生成
  forms::CommandButton Command8{this, "Command8"};  // 关闭

  // The rows of category iname (column Sort_col from 0) as an array numbered from 0 in both
  // dimensions, or Empty when no data row has it.
  vb::Variant arr_sheet_data(const tools::SourceTable& arrlist, const std::string& iname, long Sort_col);

 protected:
  void Form_Load() override;
  void Form_MouseMove(int button, int shift, float x, float y) override;

 private:
  void Combo1_Click();
  void Combo3_Click();
  void Combo6_KeyPress(int& keyAscii);
  void Check1_Click();
  void Text1_Click(int index);
  void Text2_Click(int index);
  void Command5_Click();
  void Command4_Click();
  void Command1_Click();
  void Command6_Click();
  void Command8_Click();
  void Tab_Click(int index);
  void Image1_MouseMove(int index, int button, int shift, float x, float y);
  void Page_MouseMove(int index, int button, int shift, float x, float y);

  void FillFieldLists();
  // The pages at one place right of the tab strip, the buttons under them.
  void LayOut();
  void PlaceTabs();
  void SelectPage(int index);
  void TabsToNormal();
  void PickSingleCell(forms::TextBox& box);
  void PickCellsContinuously(forms::TextBox& box);
  std::vector<std::string> Pairs() const;
  long TitleRows() const;

  // Generation: the category sheets, each filled; then, for 工作薄样式, the files.
  void Generate();
  void FillCategorySheet(xl::Worksheet& sheet, const tools::SourceTable& source, const tools::TableRows& rows);
  void PlacePicture(xl::Worksheet& sheet, const tools::SourceTable& source, const tools::TableRows& rows);
  // Writes each category's sheet to folder/CATEGORY.xlsx; the sheets of made (those the run added)
  // are deleted from the workbook after, a sheet it already had stays.
  void SaveCategoryFiles(const std::vector<std::string>& categories, const std::vector<std::string>& made,
                         const std::string& folder);
};

}  // namespace qor
