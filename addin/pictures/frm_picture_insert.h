// The dialog "导入图片": gathers picture files from single files or folder trees, orders and prunes
// the list, loads match names from a range, and places the pictures into cells.
#pragma once

#include <string>
#include <vector>

#include "addin/pictures/picture_list.h"
#include "platform/forms/form.h"

namespace xl {
class Range;
}

namespace qor {

class Frm_Picture_Insert : public forms::Form {
 public:
  Frm_Picture_Insert();

  forms::Label Label1{this, "Label1"};     // 导入顺序
  forms::ComboBox Combo1{this, "Combo1"};  // import order
  forms::CheckBox Check2{this, "Check2"};  // 保留原始比例
  forms::Label Label2{this, "Label2"};     // 导入格式
  forms::ComboBox Combo2{this, "Combo2"};  // format filter
  forms::ControlArray<forms::CommandButton> Command4{this, "Command4", 0, 1};  // 添加, 删除
  forms::ControlArray<forms::CommandButton> Command5{this, "Command5", 0, 1};  // 上移, 下移
  forms::Label Label3{this, "Label3"};     // 图片列表
  forms::ListBox List1{this, "List1"};     // file names
  forms::ListBox List2{this, "List2"};     // their folders, hidden
  forms::ListBox List3{this, "List3"};     // the match names, hidden
  forms::CheckBox Check1{this, "Check1"};  // 匹配导入
  forms::TextBox Text3{this, "Text3"};     // the match field
  forms::Shape Shape3{this, "Shape3"};
  forms::CommandButton Command2{this, "Command2"};  // 导入
  forms::CommandButton Command3{this, "Command3"};  // 关闭
  forms::MenuItem emuen{this, "emuen"};
  forms::ControlArray<forms::MenuItem> file{this, "file", 0, 1};

  // The list as entries, in order.
  std::vector<pictures::PictureListEntry> Entries() const;
  std::vector<std::string> MatchNames() const;

 protected:
  void Form_Load() override;

 private:
  void Check1_Click();
  void file_Click(int index);
  void RecursiveDir(const std::string& folder);
  void list_insert(const std::string& fileName, const std::string& folder);
  void Command4_Click(int index);
  void Command5_Click(int index);
  void Text3_Click();
  void Arraylist();
  void Command2_Click();
  void PlacePictures(const xl::Range& target, const std::vector<pictures::PictureListEntry>& entries,
                     bool byColumns, bool keepAspect);
  void Command3_Click();
  void SetEntries(const std::vector<pictures::PictureListEntry>& entries);
  void EnableImport();
  void Notice(const std::string& text, long milliseconds, int style = 0);
};

}  // namespace qor
