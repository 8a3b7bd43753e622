// Frm_size_picture "图片浏览": shows the pictures of the active sheet's key or group one at a time,
// with previous and next, zoom, quarter turns, full screen and dragging. It finds its file list
// itself from the active sheet when it loads, and stays on top while the user works in the host.
//
// Picture4 shows the picture (its natural size, or the size zoom painted it at); Picture2 always
// holds the unrotated picture of the current file; Picture1 is the background. The state lies in
// hidden labels: Lab_all the list, Lab_now the index shown, Label1 the angle, Label2 the zoom factor.
#pragma once

#include <string>
#include <vector>

#include "addin/records/editing/picture_viewer.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_size_picture : public forms::Form {
 public:
  Frm_size_picture();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::PictureBox Picture4{this, "Picture4"};
  forms::PictureBox Picture2{this, "Picture2"};
  forms::Label Lab_all{this, "Lab_all"};
  forms::Label Lab_now{this, "Lab_now"};
  forms::Label Label1{this, "Label1"};
  forms::Label Label2{this, "Label2"};
  forms::MenuItem big_small{this, "big_small"};
  forms::ControlArray<forms::MenuItem> picture_ml{this, "picture_ml", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};

  // Closes the window and tells the user that the pictures are not set right.
  void frmclose();
  // Whether zoom painted the picture stretched over the display box.
  bool Painted() const { return painted_; }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void picture_ml_Click(int index);
  void Picture1_Click();
  void Picture1_MouseDown(int button, int shift, float x, float y);
  void Picture4_MouseDown(int button, int shift, float x, float y);
  void Picture4_MouseMove(int button, int shift, float x, float y);
  void Picture4_DblClick();

 private:
  // Loads the list of the active sheet and its first picture; false when loading ended early.
  void LoadFileList();
  std::vector<std::string> Pieces() const;
  int CurrentIndex() const;
  // Loads the file into the box at its natural size; throws when it is no readable picture.
  static void LoadPicture(forms::PictureBox& box, const std::string& path);
  static void ClearPicture(forms::PictureBox& box);
  // Shows the piece at index (or clears both boxes when its file is gone), unrotated and unzoomed.
  void ShowPiece(int index);
  void ShowNext();
  void ShowPrevious();
  void ZoomIn();
  void ZoomOut();
  void Turn(PictureTurn turn);
  void ToggleFullScreen();
  void PaintStretched(long width, long height);
  double ZoomFactor() const;
  void SetZoomFactor(double factor);

  bool painted_ = false;
  float dragX_ = 0, dragY_ = 0;
};

}  // namespace qor
