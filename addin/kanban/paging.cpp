/*
 * Works out the board's paging from the counts in KanbanState, without scrolling anything itself.
 * NextPage changes that state in place, asks PageCount whether the last page is passed and returns
 * either a step down or the ScrollBackRows distance up. PageNumberCaption is separate and only
 * builds text.
 */
#include "addin/kanban/paging.h"

#include <cstdlib>
#include <stdexcept>

#include "addin/kanban/kanban_settings.h"

namespace qor {

long PageCount(const KanbanState& s) {
  if (s.ScrollRows == 0) throw std::domain_error("no rows per page");
  long whole = s.BodyRows / s.ScrollRows;
  return s.BodyRows % s.ScrollRows == 0 ? whole : whole + 1;
}

long ScrollBackRows(long bodyRows) { return std::labs(bodyRows) * 10; }

PageStep NextPage(KanbanState& s, const std::function<void()>& playNextSheet) {
  ++s.PageNumber;
  // A sheet that fits on one page counts as past its end at every step, so 2 > 1 lets the next
  // sheet play.
  if (s.ScrollRows >= s.BodyRows) s.PageNumber = 2;
  bool newSheet = false;
  if (playNextSheet && s.PageNumber > PageCount(s) && FlagOn(s.KanbanDisplayFlags, 3) &&
      FlagOn(s.KanbanDisplayFlags, 4)) {
    playNextSheet();
    newSheet = true;
  }
  if (s.BodyRows < 1) {
    s.PageNumber = 1;
    s.BodyRows = s.ScrollRows;
    newSheet = true;
  }
  PageStep step;
  // PageCount is taken again because playNextSheet may have put another sheet's rows into s. With
  // 45 rows and 20 a page, page 4 exceeds 3: up is 450 and the page returns to 1.
  if (s.PageNumber > PageCount(s) || newSheet) {
    step.up = ScrollBackRows(s.BodyRows);
    s.PageNumber = 1;
  } else {
    step.down = s.ScrollRows;
  }
  if (s.ScrollRows >= s.BodyRows) s.PageNumber = 1;
  return step;
}

PageCaption PageNumberCaption(const std::string& format, long page, long pages) {
  std::string p = std::to_string(page), n = std::to_string(pages);
  switch (ChoiceIndex(format)) {
    case 0: return {p + "/" + n, true};
    case 1: return {"页码：" + p + "/" + n, true};
    case 2: return {"第" + p + "页，共" + n + "页", true};
    case -1: return {ChoiceText(format), false};
    default: return {"", false};
  }
}

}  // namespace qor
