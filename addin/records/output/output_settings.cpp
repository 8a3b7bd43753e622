/*
 * Reads and writes single text keys through AccessIniFile and turns setting text into whole
 * numbers; exceptions derived from std::exception end here, so a caller sees the fallback or gets
 * no sign of a failed write.
 */
#include "addin/records/output/output_settings.h"

#include <cmath>
#include <exception>

#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/settings_file.h"
#include "platform/vb/convert.h"

namespace qor {

std::string OutputSettingsFile() { return WithSeparator(ProgramFolder()) + kSettingsFileName; }

std::string ReadOutputSetting(std::string_view key, std::string_view fallback) {
  try {
    const vb::Variant v = AccessIniFile("readpart", OutputSettingsFile(), "DataInputSet", key, fallback);
    return v.IsEmpty() || v.IsNull() ? std::string(fallback) : vb::CStr(v);
  } catch (const std::exception&) {
    return std::string(fallback);
  }
}

void WriteOutputSetting(std::string_view key, const std::string& value) {
  try {
    AccessIniFile("write", OutputSettingsFile(), "DataInputSet", key, value);
  } catch (const std::exception&) {
  }
}

long RoundedSettingNumber(std::string_view text) {
  const double value = std::nearbyint(vb::Val(text));
  // Negating the test also catches NaN. "2.5" gives 2, while 2147483648 and -2147483648 both give
  // 0.
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<long>(value);
}

}  // namespace qor
