// A range a person picked belongs to the sheet its text names. The commands that take a range from the
// host's range box or a dialog's range box read a box's text with the host's Range (tools::FieldRange),
// which gives every area on that sheet, and then read, write, check the protection of and tell refusals on that sheet,
// never on the active one. A command that can serve the active sheet only refuses a range elsewhere.
#pragma once

#include <string>

#include "platform/xl/model/range.h"

namespace xl {
class Worksheet;
}

namespace qor {

// The notice of a protected sheet a command will not work on: "当前工作表已保护" for the active
// sheet, the sheet named for another one ("工作表【名单】已保护").
std::string ProtectedSheetText(const xl::Worksheet& sheet);
// When the sheet's contents are protected, says so (ordinary message box, the given title) and gives
// true; false for an unprotected sheet.
bool TellProtectedSheet(const xl::Worksheet& sheet, const char* title = "退出提示");

// The notice for a range picked on another sheet than the active one, where a command works on the
// active sheet alone.
inline constexpr const char* kActiveSheetOnlyText = "请在当前工作表中选择区域";
// Whether the picked range lies on another sheet than the active one; then the notice is shown
// (timed, 2000 ms) and true given.
bool RefusedOffActiveSheet(const xl::Range& picked);

}  // namespace qor
