/*
 * Reads and writes the choices of the dynamic lists: the option string goes to the current user's
 * registry, the rest to one section of the settings file. The readers bring their own defaults for
 * values that were not stored.
 */
#include "addin/input/dynamic_list_settings.h"

#include "addin/input/live_input_settings.h"
#include "common/registry_access.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {
constexpr const char* kSection = "movelist";
}

std::string ReadDynamicListChoice() {
  vb::Variant v = ReadRegistryByRule(HKEY_CURRENT_USER, SettingsRegistrySubkey, settings_value::movelistchk);
  std::string text = v.IsString() ? v.AsString() : std::string();
  // The cut comes before the length test, since a trailing NUL would make 9 characters of a good
  // string and lose the choice.
  CutAtControlChar(text);
  return text.size() == 8 ? text : kDefaultDynamicListFlags;
}

void WriteDynamicListChoice(const std::string& flags) {
  WriteRegistryByRule(HKEY_CURRENT_USER, SettingsRegistrySubkey,
                      {{std::string(settings_value::movelistchk), vb::Variant(flags), REG_SZ}});
}

std::string ReadMoveListCheck() { return ReadSetting(kSection, "movelistcheck", "0"); }
void WriteMoveListCheck(const std::string& value) { WriteSetting(kSection, "movelistcheck", value); }

bool MoveRemindOn() {
  const std::string text = ReadSetting(kSection, "moveremind", "1");
  // Separates two kinds of bad value: "abc" is no number and returns true here, while "40000"
  // overflows CInt below and returns false.
  if (!vb::IsNumeric(vb::Variant(text))) return true;
  try {
    return vb::CInt(vb::Variant(text)) == 1;
  } catch (...) {
    return false;  // beyond the 16-bit range: not 1
  }
}
void WriteMoveRemind(const std::string& value) { WriteSetting(kSection, "moveremind", value); }

std::string ReadMoveListPlace(const std::string& key) { return ReadSetting(kSection, key, "-100"); }
void WriteMoveListPlace(const std::string& key, const std::string& value) { WriteSetting(kSection, key, value); }

}  // namespace qor
