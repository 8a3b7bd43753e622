// Frm_data_all_set "数据设置": the seven data switches (DataOptionFlags) and the two texts endtext
// and Splittext of the settings file's [dataallset], all written together by "关闭"; the window's
// close box writes nothing.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_data_all_set : public forms::Form {
 public:
  Frm_data_all_set();

  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 6};
  forms::TextBox Text1{this, "Text1"};
  forms::TextBox Text2{this, "Text2"};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 0, 1};
  forms::CommandButton Command1{this, "Command1"};

 protected:
  void Form_Load() override;
  void Command1_Click();
};

}  // namespace qor
