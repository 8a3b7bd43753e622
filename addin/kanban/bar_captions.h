// The texts of the status bars' boxes by their format choices, from fixed tables (never the system
// locale): dates and times, weekdays, the first page's number.
#pragma once

#include <string>
#include <string_view>

namespace qor {

struct KanbanState;

// Boxes 1 and 2: "日期：yyyy年mm月dd日" (0) … "mm-dd  hh:mm" (7) for the date serial; empty for
// another choice.
std::string DateTimeCaption(int choice, double now);
// Box 3: the weekday in Chinese (0), in English (1), its three letters (2); empty otherwise.
std::string WeekdayCaption(int choice, double now);

// A date/time (or, with weekday, a weekday) box of the top bar by its format choice "index\text"
// and its flag character: empty unless the flag is '1'; index -1 (no number before the first "\")
// shows the typed text; an index outside the table, none.
std::string TopBarCaption(std::string_view choice, char flag, bool weekday, double now);

// Character `position` (from 1) of the bars' flags; a position past a short text reads as '0'.
char TopBarFlag(const KanbanState& s, int position);
// The text of top-bar box 4, 5 or 0 (titles 1, 2, 3) by its flag.
std::string TopBarTitle(const KanbanState& s, int box);
// The text of top-bar box 1, 2 (date/time) or 3 (weekday) by its choice and flag.
std::string TopBarClockCaption(const KanbanState& s, int box, double now);

}  // namespace qor
