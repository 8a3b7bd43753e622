// The kanban board's two status bars as the board start, the paging and the display modes reach
// them: the bottom bar Frm_ScrollBar with its boxes and marquee, and the top bar Frm_ScrollBar_up.
// Each is one window of the process; addressing it while it is not loaded creates it hidden.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_ScrollBar : public forms::Form {
 public:
  static Frm_ScrollBar& Instance();
  Frm_ScrollBar();

  forms::PictureBox Picture1{this, "Picture1"};  // the bar surface
  forms::ControlArray<forms::PictureBox> Picture4{this, "Picture4", {0, 1, 2, 3, 4}};  // the five boxes
  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1, 2, 3, 4}};  // their texts; 4 the page
  forms::PictureBox Picture2{this, "Picture2"};  // the marquee box
  forms::Label Label2{this, "Label2"};           // the marquee text
  forms::PictureBox Picture3{this, "Picture3"};  // the background picture at its own size
  forms::Timer Timer1{this, "Timer1"};           // marquee
  forms::Timer Timer2{this, "Timer2"};           // topmost keeper
  forms::Timer Timer3{this, "Timer3"};           // clock

  // The bar's height in twips, at least 1000; its width kept on the extended screen; whether the
  // surface shows a background picture. They live as long as the window.
  long BarHeight = 1000;
  long BarWidth = 0;
  bool HasBackgroundPicture = false;

  // BarBackground ("colour\picture") applied to the surface: a picture of the picture folder, or
  // the colour on the window, the marquee box, the surface and the five boxes.
  void backgroundupdate();
  // The marquee's refresh: for now it runs the layout.
  void dongtaiRefresh();

 protected:
  void Form_Load() override;
  // The layout of the surface and the boxes from [ScrollBar], read afresh at every run.
  void Form_Resize() override;

 private:
  void LayOutBox(int n);
  void LayOutMarquee();
};

// The top bar: its boxes and timers as the board reaches them; its contents come with the top bar.
class Frm_ScrollBar_up : public forms::Form {
 public:
  static Frm_ScrollBar_up& Instance();
  Frm_ScrollBar_up();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::ControlArray<forms::PictureBox> Picture4{this, "Picture4", {0, 1, 2, 3, 4, 5}};
  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1, 2, 3, 4, 5}};
  forms::Timer Timer2{this, "Timer2"};  // one-shot topmost keeper, 1000 ms
  forms::Timer Timer3{this, "Timer3"};  // clock, 980 ms
};

// Unloads both bars; a bar that is not loaded is left as it is.
void UnloadStatusBars();

}  // namespace qor
