// The output settings of record output: the keys of section [DataInputSet] in the settings file of
// the program folder (in network mode too), read as text with a default and written as text.
#pragma once

#include <string>
#include <string_view>

namespace qor {

// The program folder's settings file "TimeData.db".
std::string OutputSettingsFile();
// A key of [DataInputSet]; the fallback when the file, the key or its value is missing or empty.
std::string ReadOutputSetting(std::string_view key, std::string_view fallback);
// Writes a key of [DataInputSet]; a failing write leaves the file as it was.
void WriteOutputSetting(std::string_view key, const std::string& value);
// The number a text starts with, rounded to a whole number (halves to the even one); 0 when the
// text does not begin with a number.
long RoundedSettingNumber(std::string_view text);

}  // namespace qor
