// The board's texts and formats as the bar benchmarks show them: a title, a date, a clock, the
// weekday, the page number and a marquee on bars of the default heights.
#pragma once

#include "addin/kanban/kanban_settings.h"

inline void SetBoardTexts(qor::KanbanState& s) {
  s = qor::KanbanState{};
  s.TitleText3 = "生产车间看板";
  s.DateTimeFormat1 = "0\\yyyy年mm月dd日";
  s.DateTimeFormat2 = "3\\hh:mm:ss";
  s.WeekdayFormat = "0\\星期";
  s.PageNumberFormat = "1\\页码";
  s.ScrollRows = 10;
  s.BodyRows = 45;
  s.MarqueeText = "安全生产 质量第一";
  s.MarqueeWidth = 6000;
  s.BottomBarHeight = 1000;
}
