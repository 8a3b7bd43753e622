// The top bar's clock pass (Timer3), its one-shot topmost timer (Timer2) and the repaint of a box.
#include <string>

#include "addin/kanban/bar_box_refresh.h"
#include "addin/kanban/bar_captions.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "platform/system/clock.h"

namespace qor {

void Frm_ScrollBar_up::Timer3_Timer() {
  const KanbanState& s = BoardState();
  for (int box : {4, 5}) ResumeNext([&] { Label1(box).Caption = TopBarTitle(s, box); });
  // One reading serves boxes 1 to 3, so the date, the time and the weekday cannot fall on two
  // sides of midnight.
  const double now = sys::Clock::Instance().Now();
  for (int box = 1; box <= 3; ++box) {
    ResumeNext([&] {
      const std::string caption = TopBarClockCaption(s, box, now);
      if (Label1(box).Caption() != caption) Label1(box).Caption = caption;
    });
  }
  for (int box = 0; box <= 5; ++box) ResumeNext([&] { picturefourRefresh(box); });
  // Form_Resize reads the screen width again, so a changed resolution reaches the bar's layout at
  // the next tick.
  ResumeNext([&] { Form_Resize(); });
}

void Frm_ScrollBar_up::Timer2_Timer() {
  // Switched off before the work, so the timer fires once per enabling even when a step below
  // fails.
  Timer2.Enabled = false;
  ResumeNext([&] { SetTopmost(true); });
  ResumeNext([] { Frm_workarea::Instance().SetTopmost(true); });
}

void Frm_ScrollBar_up::picturefourRefresh(int index) {
  // Picture4 and Label1 are used with indexes 0 to 5; another index is ignored.
  if (index < 0 || index > 5) return;
  try {
    RefreshBarBox(Picture4(index), Label1(index), {Picture1, Picture3, backgroundIsPicture, backgroundPicture}, true);
  } catch (...) {
  }
}

}  // namespace qor
