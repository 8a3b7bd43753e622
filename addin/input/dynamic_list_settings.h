// Where the dynamic drop-down lists keep their choices: the option string of a definition, the
// set-up dialog's last option string in the registry value movelistchk, and the [movelist]
// section of the settings file. The set-up dialogs and the run time read and write them here.
#pragma once

#include <string>

namespace qor {

// The option string the set-up dialog starts with when nothing usable is saved: mode A, titles,
// vertical records, cell-range source.
inline constexpr const char* kDefaultDynamicListFlags = "10100100";

// Positions (from 1) of the option string.
enum DynamicListFlag {
  kModeTwoLevel = 1,
  kModeMultiLevel = 2,
  kSourceHasTitles = 3,
  kRecordsHorizontal = 4,
  kLevelAreas = 5,
  kCellRangeSource = 6,
  kBaseDataSource = 7,
  kRestrictEntries = 8,
};

// The set-up dialog's last option string: the registry value through the shell route, then the
// registry API, cut at its NUL; anything but 8 characters gives kDefaultDynamicListFlags.
std::string ReadDynamicListChoice();
void WriteDynamicListChoice(const std::string& flags);

// [movelist] movelistcheck: whether dynamic lists are applied on selection change ("1").
std::string ReadMoveListCheck();
void WriteMoveListCheck(const std::string& value);
// [movelist] moveremind: whether to ask before a filled cell is cleared (the value 1). A text that
// is not a number counts as 1, so the question is asked rather than data cleared unasked.
bool MoveRemindOn();
void WriteMoveRemind(const std::string& value);
// [movelist] inputleft / inputtop: the set-up dialog's place in twips; "-100" when not saved.
std::string ReadMoveListPlace(const std::string& key);
void WriteMoveListPlace(const std::string& key, const std::string& value);

}  // namespace qor
