// The arithmetic of the board's paging: page count, the next page and its scroll, the page box.
#pragma once

#include <functional>
#include <string>

namespace qor {

struct KanbanState;

// BodyRows ÷ ScrollRows rounded up; raises std::domain_error when ScrollRows is 0.
long PageCount(const KanbanState& s);

// The rows the window scrolls back to reach the top: BodyRows × 10 (the magnitude).
long ScrollBackRows(long bodyRows);

struct PageStep {
  long down = 0, up = 0;
};
// The paging step after the countdown: moves PageNumber on (back to 1 past the last page or on an
// empty sheet, whose BodyRows becomes ScrollRows) and says how far the window scrolls. Past the last
// page with loop play on, playNextSheet shows the next sheet (its values land in s) first.
PageStep NextPage(KanbanState& s, const std::function<void()>& playNextSheet = {});

struct PageCaption {
  std::string text;
  bool keepPaging = true;
};
// The page box for the choice value of the page-number format: "P/N", "页码：P/N", "第P页，共N页";
// a typed text (index −1) or an unknown index stops the paging.
PageCaption PageNumberCaption(const std::string& format, long page, long pages);

}  // namespace qor
