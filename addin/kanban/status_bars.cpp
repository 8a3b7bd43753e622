/*
 * Builds the bottom and the top status bar and gives their controls their starting look, before
 * any saved layout or text is applied. Each Instance creates its window on first use and never
 * deletes it, so the timer handlers bound to it keep a valid target. Both constructors share the
 * same helpers and then override single controls, so those lines have to follow the helper calls.
 * UnloadStatusBars unloads the windows but leaves the objects in place.
 */
#include "addin/kanban/status_bars.h"

#include "addin/kanban/kanban_settings.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"

namespace qor {
namespace {

// Colours carry blue in the high byte and red in the low one, so cyan is 0xFFFF00 and not
// 0x00FFFF.
constexpr long kCyan = 0xFFFF00;  // RGB(0, 255, 255)

void SetUpBar(forms::Form& bar, forms::PictureBox& surface) {
  bar.BorderStyle = 0;
  bar.Caption = "";
  bar.ControlBox = false;
  bar.ShowInTaskbar = false;
  surface.BorderStyle = 0;
  surface.AutoSize = true;
  surface.BackColor = kCyan;
}

template <class Boxes, class Labels>
void SetUpBoxes(Boxes& boxes, Labels& labels, int count) {
  for (int i = 0; i < count; ++i) {
    boxes(i).Container = "Picture1";
    // The boxes share one array name, so FullName is used to put each label into its own box. Its
    // position then counts from that box's corner.
    labels(i).Container = boxes(i).FullName();
    boxes(i).BorderStyle = 0;
    boxes(i).BackColor = forms::vbWindowBackground;
    boxes(i).ForeColor = forms::vbWindowText;
    labels(i).Move(0, 0);
    labels(i).AutoSize = true;
    // Transparent, so that the box's own background shows behind the text.
    labels(i).BackStyle = 0;
    labels(i).Caption = "Label1";
  }
}

// The hidden box that holds the background picture at its own size.
void SetUpPictureCopy(forms::PictureBox& copy) {
  copy.Visible = false;
  copy.BorderStyle = 0;
  copy.AutoSize = true;
  copy.AutoRedraw = true;
}

}  // namespace

Frm_ScrollBar& Frm_ScrollBar::Instance() {
  static Frm_ScrollBar* bar = new Frm_ScrollBar;
  return *bar;
}

Frm_ScrollBar::Frm_ScrollBar() : Form("Frm_ScrollBar") {
  SetUpBar(*this, Picture1);
  SetUpBoxes(Picture4, Label1, 5);
  // Replaces the "Label1" that SetUpBoxes has just given every label.
  Label1(4).Caption = "1/1";
  Picture2.Container = "Picture1";
  Label2.Container = "Picture2";
  Picture2.BorderStyle = 0;
  Picture2.BackColor = forms::vbWindowBackground;
  Picture2.ForeColor = forms::vbWindowText;
  Label2.Move(240, 10);
  Label2.AutoSize = true;
  Label2.BackStyle = 0;
  Label2.Caption = "Label2";
  SetUpPictureCopy(Picture3);
  Timer1.Interval = 1000;
  Timer2.Interval = 1000;
  Timer3.Interval = 980;
  forms::On(Timer1, &forms::Timer::Tick, this, &Frm_ScrollBar::Timer1_Timer);
  forms::On(Timer2, &forms::Timer::Tick, this, &Frm_ScrollBar::Timer2_Timer);
  forms::On(Timer3, &forms::Timer::Tick, this, &Frm_ScrollBar::Timer3_Timer);
  BindBarMouse();
}

Frm_ScrollBar_up& Frm_ScrollBar_up::Instance() {
  static Frm_ScrollBar_up* bar = new Frm_ScrollBar_up;
  return *bar;
}

Frm_ScrollBar_up::Frm_ScrollBar_up() : Form("Frm_ScrollBar_up") {
  SetUpBar(*this, Picture1);
  SetUpBoxes(Picture4, Label1, 6);
  // Must follow SetUpBoxes, which moves every label to 0, 0.
  Label1(5).Move(240, 15);
  SetUpPictureCopy(Picture3);
  // Without a picture the copy takes no room: the surface is then the window.
  Picture3.Move(0, 0, 0, 0);
  Timer2.Interval = 1000;
  Timer3.Interval = 980;
  forms::On(Timer2, &forms::Timer::Tick, this, &Frm_ScrollBar_up::Timer2_Timer);
  forms::On(Timer3, &forms::Timer::Tick, this, &Frm_ScrollBar_up::Timer3_Timer);
  BindBarMouse();
}

void UnloadStatusBars() {
  // Each bar has its own ResumeNext, so a failure in unloading the bottom bar doesn't keep the top
  // one from being unloaded.
  ResumeNext([] {
    if (Frm_ScrollBar::Instance().Loaded()) Frm_ScrollBar::Instance().Unload();
  });
  ResumeNext([] {
    if (Frm_ScrollBar_up::Instance().Loaded()) Frm_ScrollBar_up::Instance().Unload();
  });
}

}  // namespace qor
