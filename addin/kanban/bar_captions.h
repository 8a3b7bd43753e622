// The texts of the bottom bar's boxes by their format choices, from fixed tables (never the system
// locale): dates and times, weekdays, the first page's number.
#pragma once

#include <string>

namespace qor {

struct KanbanState;

// Boxes 1 and 2: "日期：yyyy年mm月dd日" (0) … "mm-dd  hh:mm" (7) for the date serial; empty for
// another choice.
std::string DateTimeCaption(int choice, double now);
// Box 3: the weekday in Chinese (0), in English (1), its three letters (2); empty otherwise.
std::string WeekdayCaption(int choice, double now);

}  // namespace qor
