#include "addin/kanban/bar_captions.h"

#include <cstdio>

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
  const int day = vb::Weekday(vb::Variant(now)) - 1;  // 0 Sunday
  switch (choice) {
    case 0: return chinese[day];
    case 1: return english[day];
    case 2: return shortNames[day];
    default: return {};
  }
}

}  // namespace qor
