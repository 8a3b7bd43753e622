/*
 * Turns the texts of the settings file into the typed values of one shared KanbanState and readies
 * the active sheet for paging. LoadKanbanSettings reads the keys, passes numbers through Whole16
 * and checks flag strings by length, then calls PrepareActiveSheet, which needs the title row
 * count just loaded. The state outlives a load, so a number that does not fit keeps its earlier
 * value. The choice helpers split "index\text" values into their two parts.
 */
#include "addin/kanban/kanban_settings.h"

#include <cmath>
#include <limits>
#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr double kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr double kInt16Max = std::numeric_limits<std::int16_t>::max();

// The number the text begins with (0 when it begins with none); a value past 16 bits leaves the
// field as it is.
void LoadLeadingNumber(std::int16_t& field, const std::string& text) {
  if (auto value = Whole16(vb::Val(text))) field = *value;
}

// The trimmed text converted as a whole; a text that is no number leaves the field.
void LoadWholeNumber(std::int16_t& field, const std::string& text) {
  vb::Variant value(vb::Trim(text));
  // Stricter than LoadLeadingNumber: "12px" is refused here and not read as 12.
  if (!vb::IsNumeric(value)) return;
  if (auto number = Whole16(vb::CDbl(value))) field = *number;
}

std::string ReadWorkarea(std::string_view key, std::string_view fallback) {
  return ReadKanbanKey(kKanbanSection, key, fallback);
}

}  // namespace

std::optional<std::int16_t> Whole16(double number) {
  if (!std::isfinite(number)) return std::nullopt;
  // Rounding comes before the range test, so 32767.4 fits as 32767, while 32767.5 rounds to 32768
  // and is refused. The test in double also keeps the cast below defined.
  double rounded = std::nearbyint(number);  // the default rounding mode: halves to even
  if (rounded < kInt16Min || rounded > kInt16Max) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

void PrepareActiveSheet(KanbanState& state) {
  xl::Application* app = State().HostApplication;
  state.BodyRows = state.TitleRows;
  if (app == nullptr || app->ActiveWorkbook() == nullptr) return;
  ResumeNext([&] {
    xl::Window window = app->ActiveWindow();
    // Frozen panes are released first, since setting FreezePanes on a window that is already
    // frozen would keep the old split.
    if (window.FreezePanes()) window.SetFreezePanes(false);
  });
  xl::Worksheet* sheet = app->ActiveWorksheet();
  if (sheet == nullptr) return;
  if (state.TitleRows > 0) {
    State().EventsSuspended = true;
    // The host freezes above the selected row: with 2 title rows, row 3 is selected and rows 1 and
    // 2 stay in view. The steps are wrapped one by one, so a failing one still lets the others run
    // and EventsSuspended be cleared.
    ResumeNext([&] { sheet->Rows(state.TitleRows + 1).Select(); });
    ResumeNext([&] { app->ActiveWindow().SetFreezePanes(true); });
    ResumeNext([&] { sheet->Range("A1").Select(); });
    State().EventsSuspended = false;
  }
  // With 50 used rows and 2 title rows this gives 48.
  ResumeNext([&] { state.BodyRows = sheet->UsedRange().Rows().Count() - state.TitleRows; });
}

KanbanState& BoardState() {
  static KanbanState state;
  return state;
}

std::string ReadKanbanKey(std::string_view section, std::string_view key, std::string_view fallback) {
  return vb::CStr(AccessIniFile("readpart", SettingsFile(), section, key, fallback));
}

long ReadWindowPosition(std::string_view key) {
  try {
    // The default text covers a missing key and the catch a number too large for CLng. A text
    // without a leading number gives 0, not 100, because Val does not fail on it.
    return vb::CLng(vb::Variant(vb::Val(ReadKanbanKey(kKanbanPositionSection, key, "100"))));
  } catch (...) {
    return 100;
  }
}

std::string FlagsOrDefault(const std::string& flags, std::string_view fallback) {
  return flags.size() == fallback.size() ? flags : std::string(fallback);
}

bool FlagOn(std::string_view flags, std::size_t position) {
  // Only '1' counts as on. Position 0 is ruled out first, because the unsigned position - 1 would
  // wrap round.
  return position >= 1 && position <= flags.size() && flags[position - 1] == '1';
}

int ChoiceIndex(std::string_view value) {
  if (vb::Len(value) <= 2) return -1;
  // "3\yyyy" gives 3. A value without "\" is taken whole, so "123" gives 123, though ChoiceText
  // returns an empty text for it.
  std::string_view head = value.substr(0, value.find('\\'));
  vb::Variant number{std::string(head)};
  if (head.empty() || !vb::IsNumeric(number)) return -1;
  try {
    return vb::CInt(number);
  } catch (...) {
    return -1;
  }
}

std::string ChoiceText(std::string_view value) {
  if (vb::Len(value) <= 2) return "";
  std::size_t first = value.find('\\');
  if (first == std::string_view::npos) return "";
  std::string_view rest = value.substr(first + 1);
  // Without a second "\" the text runs to the end of the value.
  return std::string(rest.substr(0, rest.find('\\')));
}

void LoadKanbanSettings() {
  KanbanState& state = BoardState();
  std::int16_t* const leading[] = {&state.ScrollRows, &state.PageSeconds, &state.BottomBarHeight,
                                   &state.MarqueeWidth, &state.MarqueeSpeed};
  const char* const leadingKeys[][2] = {{"Clo_display2", "1"}, {"Clo_display3", "1"},
                                        {"Clo_display4", "1000"}, {"Clo_display5", "5000"},
                                        {"Clo_display6", "3"}};
  // Fields and keys are paired by position, so both arrays must be changed together.
  for (int i = 0; i < 5; ++i) LoadLeadingNumber(*leading[i], ReadWorkarea(leadingKeys[i][0], leadingKeys[i][1]));
  state.LogoPicture = vb::Trim(ReadWorkarea("Clo_display7", ""));
  state.TitleText3 = vb::Trim(ReadWorkarea("Clo_display8", ""));
  state.MarqueeText = vb::Trim(ReadWorkarea("Clo_display10", ""));
  LoadLeadingNumber(state.TitleRows, ReadWorkarea("Clo_display11", "0"));
  LoadWholeNumber(state.TopBarHeight, ReadWorkarea("Clo_display12", "100"));
  state.TitleText1 = vb::Trim(ReadWorkarea("Clo_display13", ""));
  state.TitleText2 = vb::Trim(ReadWorkarea("Clo_display14", ""));
  state.BarBackground = vb::Trim(ReadWorkarea("Background", "\\"));
  state.KanbanDisplayFlags = FlagsOrDefault(vb::Trim(ReadWorkarea("checkvalue_dowm", kDefaultDisplayFlags)),
                                            kDefaultDisplayFlags);
  state.KanbanBarFlags = FlagsOrDefault(vb::Trim(ReadWorkarea("checkvalue_top", kDefaultBarFlags)), kDefaultBarFlags);
  state.DateTimeFormat1 = vb::Trim(ReadWorkarea("comcheck0", ""));
  state.DateTimeFormat2 = vb::Trim(ReadWorkarea("comcheck1", ""));
  state.WeekdayFormat = vb::Trim(ReadWorkarea("comcheck2", ""));
  state.PageNumberFormat = vb::Trim(ReadWorkarea("comcheck3", ""));
  LoadLeadingNumber(state.MarqueeMode, ReadWorkarea("comcheck4", "2"));
  PrepareActiveSheet(state);
}

void OpenKanbanSettings() {
  // A failure to open the table is swallowed, so the settings dialog still appears.
  ResumeNext([] {
    if (auto open = pending::RecordStore().openTableOnSheet) open("看板");
  });
  pending::ShowKanbanSettingsDialog();
}

}  // namespace qor
