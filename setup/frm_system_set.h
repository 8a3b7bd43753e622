// Frm_system_set: the general page of the set-up centre with the four option boxes (toolbox on,
// blank workbook at start, no Word mail-merge prompt, start-up password), the update check and the
// exit picture. Each box writes its option the moment it changes, while Frame2 is enabled.
#pragma once

#include "platform/forms/form.h"

namespace qor::setup {

class Frm_system_set : public forms::Form {
 public:
  Frm_system_set();

  forms::Label Label12{this, "Label12"};
  forms::Label Label13{this, "Label13"};
  forms::Frame Frame1{this, "Frame1"};
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 4};
  forms::Frame Frame2{this, "Frame2"};
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 3};
  forms::Label Label15{this, "Label15"};
  forms::Image Image1{this, "Image1"};
  forms::ControlArray<forms::Image> Image2{this, "Image2", {1, 2}};

  // Sets a box with the guard closed, so that its handler writes nothing.
  void SetBoxQuietly(int index, int value);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_MouseMove(int button, int shift, float x, float y) override;

  void Check1_Click(int index);
  void Label15_Click();
  void Image1_Click();
  void Image1_MouseMove(int button, int shift, float x, float y);

 private:
  void ToolboxBox(int v);
  void BlankWorkbookBox(int v);
  void MailMergeBox(int v);
  void PasswordBox(int v);
  void StorePasswordSwitch();
  // The boxes as the stored values decide them; setting them writes nothing.
  void ShowStoredState();
  // A switch the database refused: the boxes show what is stored, and the user is told.
  void ShowRefusedWrite();
};

}  // namespace qor::setup
