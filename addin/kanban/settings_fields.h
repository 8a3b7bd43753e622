// The number fields of the kanban settings dialog: how a field's text reads as a number and the
// ranges each field keeps, and the picture folder the LOGO and background choosers copy into.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The number the text begins with (leading blanks skipped, 0 when it begins with none), in plain
// decimal form: "12abc" gives "12", "" gives "0".
std::string LeadingNumberText(std::string_view text);

// The range a number field keeps: out of range when number < low or number > high; the notice
// shown and the value the field is reset to. Fields without a rule take any text.
struct FieldRule {
  double low = 0;
  double high = 0;
  const char* message = "";
  long reset = 0;
};
// While the field is edited (Change) and when it loses the focus (LostFocus); nullopt for the
// fields without a range.
std::optional<FieldRule> ChangeRule(int field);
std::optional<FieldRule> LeaveRule(int field);
// Whether typed keys are filtered to digits, Backspace and Enter.
bool FiltersKeys(int field);

// The chosen picture in the folder "picture" of the program folder, created when missing. A file
// of the same name and the same contents is used as it is; a different file of a taken name is
// copied under the first free name "a(2).jpg", "a(3).jpg", …. The file name used, or nullopt with
// *reason when the folder or the copy cannot be made.
std::optional<std::string> CopyIntoPictureFolder(const std::filesystem::path& chosen, std::string* reason);

// The file a stored picture name (the LOGO, a bar background) stands for in that folder, when there
// is one. Only a bare file name counts: a name with a separator (an absolute one among them), "..",
// or a hidden file (a dot-file) is none, so a stored name never reaches a file outside the folder.
std::optional<std::filesystem::path> PictureFolderFile(const std::string& name);

}  // namespace qor
