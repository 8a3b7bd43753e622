// The kanban board's settings: section [workarea] of the settings file loaded into the one
// add-in-wide KanbanState, the choice values of the settings (index, "\", text), and the ribbon
// command that opens table 看板 and the settings dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

inline constexpr const char* kKanbanSection = "workarea";
inline constexpr const char* kKanbanPositionSection = "clocksite";
inline constexpr const char* kDefaultDisplayFlags = "1110";
inline constexpr const char* kDefaultBarFlags = "11000000";

// The run-time values of the board, held once for the add-in; zero or empty at start.
struct KanbanState {
  std::string KanbanDisplayFlags;
  std::string KanbanBarFlags;
  std::int16_t ScrollRows = 0;
  std::int16_t PageSeconds = 0;
  std::int16_t BottomBarHeight = 0;
  std::int16_t MarqueeWidth = 0;
  std::int16_t MarqueeSpeed = 0;
  std::string LogoPicture;
  std::string TitleText1, TitleText2, TitleText3;
  std::string MarqueeText;
  std::int16_t TitleRows = 0;
  // Rows below the title rows of the shown sheet: a whole 32-bit count, so that sheets past
  // 32,767 rows still page to their end.
  long BodyRows = 0;
  std::int16_t TopBarHeight = 0;
  std::string BarBackground;
  std::string DateTimeFormat1, DateTimeFormat2, WeekdayFormat;
  std::string PageNumberFormat;
  std::int16_t MarqueeMode = 0;
  long PageNumber = 0;
  // The bar item last pressed with the mouse: 0–4 bottom boxes, 5 the marquee, 6–11 top boxes.
  int PressedBarItem = 0;
  // The bars' shared copy of the primary screen's full-screen width in pixels.
  long ScreenWidthPixels = 0;
};

KanbanState& BoardState();

// One key of [workarea] or [clocksite] of the settings file, with the reader's default.
std::string ReadKanbanKey(std::string_view section, std::string_view key, std::string_view fallback);

// A window position of [clocksite] in whole twips, 100 when missing.
long ReadWindowPosition(std::string_view key);

// A flag string replaced as a whole by its default when it has another length.
std::string FlagsOrDefault(const std::string& flags, std::string_view fallback);
// Position (from 1) of a flag string taken as a number: a character that is no digit, or a
// position past the end, counts as off.
bool FlagOn(std::string_view flags, std::size_t position);

// A choice value "index\text": the index is the part before the first "\" when the value is over
// 2 characters long and that part is a number, else -1; the text lies between the first and the
// second "\".
int ChoiceIndex(std::string_view value);
std::string ChoiceText(std::string_view value);

// A whole number rounded half to even, when it fits 16 bits.
std::optional<std::int16_t> Whole16(double number);

// The active sheet prepared for a page: panes unfrozen, the title rows frozen at the top (with
// EventsSuspended set meanwhile), BodyRows counted below them. A failing step is skipped.
void PrepareActiveSheet(KanbanState& state);

// Loads [workarea] into BoardState() and prepares the active sheet: title rows frozen, BodyRows.
// Every step that fails is skipped quietly.
void LoadKanbanSettings();

// Button161 "设置": table 看板 on its worksheet, then the settings dialog (modal).
void OpenKanbanSettings();

}  // namespace qor
