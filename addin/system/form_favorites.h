// Form_favorites "添加到收藏夹": adds files, folders, web addresses or every file of a folder tree
// to the sheet 收藏夹, from which the record operation 保存 stores them.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace qor {

class Form_favorites : public forms::Form {
 public:
  Form_favorites();

  forms::Image Image1{this, "Image1"};
  forms::Label Label2{this, "Label2"};
  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1, 2}};
  forms::ComboBox Combo1{this, "Combo1"};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", {1, 2}};
  forms::TextBox Text1{this, "Text1"};
  forms::TextBox Text2{this, "Text2"};
  forms::CommandButton Command3{this, "Command3"};
  forms::CommandButton Command2{this, "Command2"};
  forms::CommandButton Command1{this, "Command1"};
  forms::MenuItem emuen{this, "emuen"};
  forms::ControlArray<forms::MenuItem> flie{this, "flie", {1, 2}};

  void Form_Load() override;

 private:
  void Text1_Click();
  void Text2_Click();
  void Command3_Click();
  void flie_Click(int index);
  void Command2_Click();
  void Command1_Click();
  // A warning in the target box on red.
  void Warn(const std::string& text);
  void ClearWarning();
  // Adds the group box's text to its list when it is new (exact comparison).
  void KeepGroup();
};

}  // namespace qor
