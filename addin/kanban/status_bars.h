// The kanban board's two status bars as the board start, the paging and the display modes reach
// them: the bottom bar Frm_ScrollBar with its boxes and marquee, and the top bar Frm_ScrollBar_up.
// Each is one window of the process; addressing it while it is not loaded creates it hidden.
#pragma once

#include "platform/forms/form.h"
#include "platform/forms/picture.h"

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
  // The background picture as backgroundupdate read it: the layout and every repaint draw it.
  forms::StdPicture BackgroundPicture;

  // BarBackground ("colour\picture") applied to the surface: a picture of the picture folder, or
  // the colour on the window, the marquee box, the surface and the five boxes.
  void backgroundupdate();
  // The repaint of box n (0 to 4) and of the marquee box over the bar's background
  // (bar_clock.cpp); the marquee's then runs the layout.
  void picturefourRefresh(int index);
  void dongtaiRefresh();

  // The mouse on the bar (bar_dragging.cpp): where it last went down on a box or the marquee, in
  // that control's coordinates; the bar's place saved to [clocksite], an item's to [ScrollBar].
  float MouseDownX = 0, MouseDownY = 0;
  void write_clock_site_process(long left, long top);
  void write_ScrollBar_site(int index, long left, long top);

 protected:
  void Form_Load() override;
  // The layout of the surface and the boxes from [ScrollBar], read afresh at every run.
  void Form_Resize() override;

  void Timer1_Timer();  // marquee step (marquee.cpp)
  void Timer2_Timer();  // topmost keeper
  void Timer3_Timer();  // clock

 private:
  void BindBarMouse();
  void BoxDown(int n, int button, int shift, float x, float y);
  void BoxMove(int n, int button, int shift, float x, float y);
  void BoxUp(int n, int button, int shift, float x, float y);
  void MarqueeDown(int button, int shift, float x, float y);
  void MarqueeMove(int button, int shift, float x, float y);
  void MarqueeUp(int button, int shift, float x, float y);
  void SurfaceDown(int button, int shift, float x, float y);
  void SurfaceMove(int button, int shift, float x, float y);
  void SurfaceUp(int button, int shift, float x, float y);
  // Each true when the box stands at its saved left.
  bool LayOutBox(int n);
  bool LayOutMarquee();
  // The marquee box at no saved place moved beside the page box it would cover (screen: its width).
  void BesidePageBox(long screen);
};

// The top bar: titles 1 to 3, two date/time boxes and the weekday over a colour or a background
// picture, laid out from [ScrollBarup] of the settings file; its place saved in [clocksite].
class Frm_ScrollBar_up : public forms::Form {
 public:
  static Frm_ScrollBar_up& Instance();
  Frm_ScrollBar_up();

  forms::PictureBox Picture1{this, "Picture1"};  // the bar surface, parent of the boxes
  forms::PictureBox Picture3{this, "Picture3"};  // the background picture at its own size
  // The boxes: 0 title 3, 1 and 2 the date/time items, 3 the weekday, 4 title 1, 5 title 2.
  forms::ControlArray<forms::PictureBox> Picture4{this, "Picture4", {0, 1, 2, 3, 4, 5}};
  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1, 2, 3, 4, 5}};
  forms::Timer Timer2{this, "Timer2"};  // one-shot topmost keeper, 1000 ms
  forms::Timer Timer3{this, "Timer3"};  // clock, 980 ms

  // The bar's height in twips, at least 100; its width kept when the load put it on the extended
  // screen (else 0); whether the surface shows a background picture. They live with the window.
  long barHeight = 100;
  long extendedBarWidth = 0;
  bool backgroundIsPicture = false;
  // The background picture as backgroundupdate read it: the layout and every repaint draw it.
  forms::StdPicture backgroundPicture;

  // BarBackground ("colour\picture"): a picture of the picture folder on the surface, or the
  // colour on the window, the surface and the six boxes. The argument is not used.
  void backgroundupdate(int unused = 0);
  // The bar's place into [clocksite], a box's into [ScrollBarup]; a failed write is skipped.
  void write_clock_site_process(long left, long top);
  // Box `index` sized round its label and painted with the piece of the background behind it, or
  // the surface's colour; nothing for an empty label.
  void picturefourRefresh(int index);
  void write_ScrollBar_site(int index, long left, long top);

  // Where the mouse last went down on a box or label, in its coordinates; where a dragged box goes.
  float pressX = 0, pressY = 0;
  float dragLeft = 0, dragTop = 0;

 protected:
  void Form_Load() override;
  // The layout pass: the surface and the six boxes from [ScrollBarup], read afresh every time.
  void Form_Resize() override;

  void Timer2_Timer();  // topmost
  void Timer3_Timer();  // clock

 private:
  void BindBarMouse();
  void BoxDown(int n, int button, int shift, float x, float y);
  void BoxMove(int n, int button, int shift, float x, float y);
  void BoxUp(int n, int button, int shift, float x, float y);
  void SurfaceDown(int button, int shift, float x, float y);
  void SurfaceMove(int button, int shift, float x, float y);
  void SurfaceUp(int button, int shift, float x, float y);
};

// Unloads both bars; a bar that is not loaded is left as it is.
void UnloadStatusBars();

}  // namespace qor
