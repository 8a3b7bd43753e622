// Frm_set_center "常规设置": the main window of the set-up centre, a multiple-document window with
// a menu column on its left; every page opens inside it. Its nine menu entries run RunMenuItem;
// closing it ends the program. It also holds the program repair (xtxf), the special folder paths
// and the desktop launcher of the program.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor::setup {

class Frm_set_center : public forms::Form {
 public:
  Frm_set_center();
  ~Frm_set_center() override;

  forms::PictureBox Picture1{this, "Picture1"};
  forms::ControlArray<forms::Image> Image1{this, "Image1", 0, 8};
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 8};
  forms::ControlArray<forms::Image> Image2{this, "Image2", {1, 2}};

  // The menu: 0 常规, 1 检测位数, 2 帮助, 3 在线帮助, 4 联系作者, 5 程序修复, 6 关于, 7 and 8 kept
  // for later use. Any other entry does nothing.
  void RunMenuItem(int entry);
  // Unloads the pages and ends the program.
  void Frm_close();
  // The path of a shell special folder by its id (43: the common program files); empty when unknown.
  std::string GetPathEnviro(long folderId);
  // The desktop launcher of the set-up program, with the icon picture/Database.ico.
  void creat_lnk();
  // The program repair: registers the add-in with both hosts and sets its switches.
  void xtxf();
  // Every menu button back to its normal face.
  void ResetMenuFaces();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

  void Image1_Click(int index);
  void Label1_Click(int index);
  void Image1_MouseMove(int index, int button, int shift, float x, float y);
  void Picture1_MouseMove(int button, int shift, float x, float y);

 private:
  void OpenBitnessWorkbook();
  void CheckAddinRegistration();
};

// The face pictures of the menu buttons and the icon file of the program, beside the program.
std::string MenuFacePicture(bool highlighted);
std::string ProgramIconFile();

}  // namespace qor::setup
