// The box keys of a status bar's section as the bar benchmarks store them, and the reads a layout
// pass makes of them, done straight through the settings file as the benchmarks' peer.
#pragma once

#include <string>
#include <utility>

#include "common/settings_file.h"

// Six boxes 4,000 twips apart, each in bold white 宋体 18.
inline void WriteBarBoxSettings(const char* section) {
  const auto file = qor::SettingsFile();
  for (int n = 0; n <= 5; ++n) {
    const std::string i = std::to_string(n);
    const std::pair<std::string, std::string> values[] = {
        {"pictureleft", std::to_string(1000 + 4000 * n)}, {"picturetop", "150"}, {"FontName", "宋体"},
        {"colour", "16777215"}, {"FontItalic", "False"}, {"FontWeight", "700"}, {"FontCharset", "134"},
        {"size", "18"}};
    for (const auto& value : values) qor::AccessIniFile("write", file, section, value.first + i, value.second);
  }
}

// The reads of a layout pass: the place of each of the six boxes, and its six font keys twice (label
// and box) for the first `boxes` of them, once for the rest; the last value read.
inline std::string ReadBarBoxSettings(const char* section, int boxes) {
  static const char* const fontKeys[] = {"FontName", "colour", "FontItalic", "FontWeight", "FontCharset", "size"};
  const auto file = qor::SettingsFile();
  std::string read;
  for (int n = 0; n <= 5; ++n) {
    const std::string i = std::to_string(n);
    read = qor::AccessIniFile("readpart", file, section, "pictureleft" + i, "-100").AsString();
    read = qor::AccessIniFile("readpart", file, section, "picturetop" + i, "-100").AsString();
    for (int twice = 0; twice < (n < boxes ? 2 : 1); ++twice)
      for (const char* key : fontKeys) read = qor::AccessIniFile("readpart", file, section, key + i, "").AsString();
  }
  return read;
}
