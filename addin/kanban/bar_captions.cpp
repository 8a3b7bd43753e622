/*
 * Builds the texts of the top bar's boxes from stored settings and a given time. TopBarTitle and
 * TopBarClockCaption map a box number to its setting and its flag position; TopBarFlag tells
 * whether the box shows anything, and TopBarCaption then picks the choice's own text, a weekday or
 * a date and time.
 */
#include "addin/kanban/bar_captions.h"

#include <cstdio>

#include "addin/kanban/kanban_settings.h"
#include "platform/vb/dates.h"

namespace qor {
namespace {

std::string Two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

std::string DateTimeCaption(int choice, double now) {
  const vb::DateParts d = vb::SplitDate(now);
  const std::string year = std::to_string(d.year), hhmm = Two(d.hour) + ":" + Two(d.minute);
  // Some choices differ only in padding: at five past nine choice 4 ends in 09:05 and choice 5 in
  // 9:05. An unknown choice gives an empty caption.
  switch (choice) {
    case 0: return "日期：" + year + "年" + Two(d.month) + "月" + Two(d.day) + "日";
    case 1: return "日期：" + year + "年" + std::to_string(d.month) + "月" + std::to_string(d.day) + "日";
    case 2: return "今天是：" + year + "-" + Two(d.month) + "-" + Two(d.day);
    case 3: return "时间：" + hhmm + ":" + Two(d.second);
    case 4: return "时间：" + hhmm;
    case 5: return "时间：" + std::to_string(d.hour) + ":" + Two(d.minute);
    case 6: return year + "-" + Two(d.month) + "-" + Two(d.day) + "  " + hhmm;
    case 7: return Two(d.month) + "-" + Two(d.day) + "  " + hhmm;
    default: return {};
  }
}

std::string WeekdayCaption(int choice, double now) {
  static const char* const chinese[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  static const char* const english[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const shortNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // Weekday counts from 1, so 1 is taken off to index the arrays, which start at Sunday.
  const int day = vb::Weekday(vb::Variant(now)) - 1;  // 0 Sunday
  switch (choice) {
    case 0: return chinese[day];
    case 1: return english[day];
    case 2: return shortNames[day];
    default: return {};
  }
}

std::string TopBarCaption(std::string_view choice, char flag, bool weekday, double now) {
  if (flag != '1') return {};
  const int index = ChoiceIndex(choice);
  // At -1 the caption comes from ChoiceText and does not depend on the time.
  if (index == -1) return ChoiceText(choice);
  return weekday ? WeekdayCaption(index, now) : DateTimeCaption(index, now);
}

char TopBarFlag(const KanbanState& s, int position) {
  // A flag text from a page row may be short: a missing position reads as "0".
  const std::size_t at = static_cast<std::size_t>(position);
  // Positions count from 1, so position 3 reads index 2; a negative one becomes a huge unsigned
  // number and fails the range test.
  return at >= 1 && at <= s.KanbanBarFlags.size() ? s.KanbanBarFlags[at - 1] : '0';
}

std::string TopBarTitle(const KanbanState& s, int box) {
  const int position = box == 4 ? 1 : box == 5 ? 2 : 3;
  const std::string& text = box == 4 ? s.TitleText1 : box == 5 ? s.TitleText2 : s.TitleText3;
  return TopBarFlag(s, position) == '1' ? text : std::string();
}

std::string TopBarClockCaption(const KanbanState& s, int box, double now) {
  const std::string& choice = box == 1 ? s.DateTimeFormat1 : box == 2 ? s.DateTimeFormat2 : s.WeekdayFormat;
  // Boxes 1 to 3 use flags 4 to 6, because flags 1 to 3 belong to the titles.
  return TopBarCaption(choice, TopBarFlag(s, box + 3), box == 3, now);
}

}  // namespace qor
