// The marquee step of the bottom bar (its Timer1).
#include "addin/kanban/marquee.h"

#include <cmath>

#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"

namespace qor {

constexpr long kMarqueeStep = 100;
constexpr std::int16_t kDefaultSpeed = 5;
constexpr std::int16_t kFastestSpeed = 50;

long MarqueeInterval(std::int16_t& speed) {
  // Written back through the reference, so the board state itself holds the corrected speed after
  // a tick. A speed of 16 gives 62.5, which rounds to 62 ms.
  if (speed < 1 || speed > kFastestSpeed) speed = kDefaultSpeed;
  return static_cast<long>(std::nearbyint(1000.0 / speed));
}

long MarqueeLeft(int mode, long left, long textWidth, long boxWidth) {
  switch (mode) {
    case 0: return left > boxWidth ? -textWidth : left + kMarqueeStep;
    // Tests the text's right edge: 800 wide at -750 it ends at 50, under one step, so in a box of
    // 5000 it restarts at 4900.
    case 1: return left + textWidth < kMarqueeStep ? boxWidth - kMarqueeStep : left - kMarqueeStep;
    case 2: return (boxWidth - textWidth) / 2;
    default: return left;
  }
}

void Frm_ScrollBar::Timer1_Timer() {
  if (Label2.Caption().empty()) {
    Picture2.Visible = false;
    Timer1.Enabled = false;
    return;
  }
  KanbanState& s = BoardState();
  Timer1.Interval = MarqueeInterval(s.MarqueeSpeed);
  Label2.Left = MarqueeLeft(s.MarqueeMode, Label2.Left(), Label2.Width(), Picture2.Width());
  if (s.MarqueeMode >= 0 && s.MarqueeMode <= 2) Picture2.Visible = true;
  // Centred text has no further step to take, so one tick places it and the timer stops.
  if (s.MarqueeMode == 2) Timer1.Enabled = false;
  dongtaiRefresh();
}

}  // namespace qor
