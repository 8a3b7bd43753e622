/*
 * Reads and writes the option strings of one settings-file section through AccessIniFile. Flag
 * queries end in ReadDataOptionFlags, which asks for the string again on each call, so nothing is
 * cached here.
 */
#include "addin/records/store/data_options.h"

#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr const char* kSection = "dataallset";

std::string ReadTrimmed(const char* key, std::string_view fallback) {
  const vb::Variant v = AccessIniFile("readpart", SettingsFile(), kSection, key, fallback);
  // A result that is not a string gives the fallback as passed, untrimmed.
  return v.IsString() ? vb::Trim(v.AsString()) : std::string(fallback);
}

const char* DefaultFlags(DataOptionReader reader) {
  switch (reader) {
    case DataOptionReader::Dialog:
    case DataOptionReader::AlertMails: return "0000001";
    case DataOptionReader::RecordTableCreation:
    case DataOptionReader::Validation:
    case DataOptionReader::Output: break;
  }
  // Six characters: position 7 lies beyond the text and reads as off, while "0000001" turns on
  // just that position.
  return "000000";
}

}  // namespace

std::string ReadDataOptionFlags(DataOptionReader reader) {
  const char* fallback = DefaultFlags(reader);
  const std::string flags = ReadTrimmed("checkvalue", fallback);
  // A stored value of blanks alone is trimmed to nothing and so gives the default too.
  return flags.empty() ? std::string(fallback) : flags;
}

bool DataOptionOn(const std::string& flags, int position) {
  // The range test comes first so that 0 or a negative position never reaches Mid.
  return position >= 1 && vb::Mid(flags, position, 1) == "1";
}

bool DataOptionOn(DataOptionReader reader, int position) {
  return DataOptionOn(ReadDataOptionFlags(reader), position);
}

std::string ReadDataOptionEndText() { return ReadTrimmed("endtext", ""); }
std::string ReadDataOptionSeparator() { return ReadTrimmed("Splittext", ""); }

void WriteDataOptions(const std::string& flags, const std::string& endText, const std::string& separator) {
  AccessIniFile("write", SettingsFile(), kSection, "checkvalue", flags);
  AccessIniFile("write", SettingsFile(), kSection, "endtext", endText);
  AccessIniFile("write", SettingsFile(), kSection, "Splittext", separator);
}

}  // namespace qor
