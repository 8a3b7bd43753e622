// The bottom bar's clock (Timer3), its topmost keeper (Timer2) and the repaint of its boxes.
#include <string>

#include "addin/kanban/bar_box_refresh.h"
#include "addin/kanban/bar_captions.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/resume_next.h"
#include "platform/system/clock.h"

namespace qor {
namespace {

// The caption of box n (1 to 3) by its choice; an item of the top bar, or a typed text, none.
std::string ClockCaption(const KanbanState& s, int n, double now) {
  const std::string& text = n == 1 ? s.DateTimeFormat1 : n == 2 ? s.DateTimeFormat2 : s.WeekdayFormat;
  int choice = ChoiceIndex(text);
  const std::size_t position = static_cast<std::size_t>(n) + 3;
  if (position <= s.KanbanBarFlags.size()) {
    const char flag = s.KanbanBarFlags[position - 1];
    if (flag >= '1' && flag <= '9') choice = -1;
  }
  if (choice < 0) return "";
  return n == 3 ? WeekdayCaption(choice, now) : DateTimeCaption(choice, now);
}

}  // namespace

void Frm_ScrollBar::Timer3_Timer() {
  const KanbanState& s = BoardState();
  const double now = sys::Clock::Instance().Now();
  for (int n = 1; n <= 3; ++n) {
    ResumeNext([&] {
      const std::string caption = ClockCaption(s, n, now);
      if (Label1(n).Caption() != caption) Label1(n).Caption = caption;
    });
  }
  for (int n = 0; n <= 4; ++n) ResumeNext([&] { picturefourRefresh(n); });
}

void Frm_ScrollBar::Timer2_Timer() {
  Timer2.Enabled = false;
  SetTopmost(true);
  Frm_workarea::Instance().SetTopmost(true);
}

void Frm_ScrollBar::picturefourRefresh(int index) {
  if (index < 0 || index > 4) return;
  try {
    RefreshBarBox(Picture4(index), Label1(index), {Picture1, Picture3, HasBackgroundPicture, BackgroundPicture}, true);
  } catch (...) {
  }
}

void Frm_ScrollBar::dongtaiRefresh() {
  try {
    RefreshBarBox(Picture2, Label2, {Picture1, Picture3, HasBackgroundPicture, BackgroundPicture}, false);
    if (Label2.Caption().empty()) return;
  } catch (...) {
    return;
  }
  ResumeNext([&] { Form_Resize(); });
}

}  // namespace qor
