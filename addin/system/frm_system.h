// Frm_system "初始化设置": the system page with two tabs. "初始化" lists the program folder's tables
// and initialises the ticked ones; "网络设置" holds this computer's role, the rights it grants to
// connected computers and the network data folder.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_system : public forms::Form {
 public:
  Frm_system();

  forms::ControlArray<forms::Image> Image1{this, "Image1", {0, 1}};
  forms::ControlArray<forms::Label> Lab_Tab{this, "Lab_Tab", {0, 1}};
  forms::ControlArray<forms::Shape> Shape2{this, "Shape2", {1}};
  forms::ListBox List1{this, "List1"};
  forms::CheckBox Check1{this, "Check1"};
  forms::CommandButton Command1{this, "Command1"};
  forms::CommandButton Command2{this, "Command2"};
  forms::PictureBox Picture1{this, "Picture1"};
  // The network tab, inside Picture1.
  forms::ControlArray<forms::CheckBox> Check3{this, "Check3", {0, 1}};
  forms::TextBox Combo2{this, "Combo2"};
  forms::CommandButton Command5{this, "Command5"};
  forms::Label Label4{this, "Label4"};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", {0}};
  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", {0, 1, 2, 3}};
  forms::CommandButton Command3{this, "Command3"};
  forms::Label Label3{this, "Label3"};

  void Form_Load() override;

  // Fills List1 with the tables of the system database.
  void addtablename(const std::string& systemDatabase);
  void SelectTab(int index);

 private:
  void Image1_Click(int index);
  void Lab_Tab_Click(int index);
  void Check1_Click();
  void Command1_Click();
  void Command2_Click();
  void LayOutNetworkTab();
  void LoadNetworkTab();
  void Check3_Click(int index);
  void Check2_Click(int index);
  void Command5_Click();
  void Combo2_Change();
  void Command3_Click();
  void WriteShownFlags();
  void EnableNetworkEditing();
};

// Button10: the system page, modal.
void ShowSystemPage();

}  // namespace qor
