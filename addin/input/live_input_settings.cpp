/*
 * Reads and writes text values of the settings file and turns them into flags, a direction and a
 * list look. Access goes through ReadSetting and WriteSetting, which swallow errors, so a caller
 * gets the default or loses the write without notice. ListLook keeps its values as text, and
 * ApplyListLook converts them one by one.
 */
#include "addin/input/live_input_settings.h"

#include "common/resume_next.h"
#include "common/settings_file.h"
#include "platform/forms/control.h"
#include "platform/vb/convert.h"

namespace qor {

std::string ReadSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
  try {
    return vb::CStr(AccessIniFile("readpart", SettingsFile(), section, key, defaultValue));
  } catch (...) {
    return defaultValue;
  }
}

void WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  try {
    AccessIniFile("write", SettingsFile(), section, key, value);
  } catch (...) {
  }
}

std::string ReadMainField(const std::string& key, const std::string& defaultValue) {
  return ReadSetting("MainField", key, defaultValue);
}

void WriteMainField(const std::string& key, const std::string& value) { WriteSetting("MainField", key, value); }

bool FlagOn(const std::string& flags, int pos) {
  // Positions count from 1: in "01" position 2 is on, while positions 1 and 3 are not.
  return pos >= 1 && static_cast<std::size_t>(pos) <= flags.size() && flags[pos - 1] == '1';
}

bool FlagNotZero(const std::string& flags, int pos) {
  // Differs from FlagOn on a missing position: in "01" position 3 counts as set here.
  return !(pos >= 1 && static_cast<std::size_t>(pos) <= flags.size() && flags[pos - 1] == '0');
}

int MoveDirection() {
  try {
    // An error in the conversion ends as 0, the same as the default.
    return static_cast<int>(vb::CLng(vb::Variant(ReadMainField("combovalue", "0"))));
  } catch (...) {
    return 0;
  }
}

ListLook ReadListLook(const std::string& foreColorDefault) {
  ListLook look;
  look.fontName = ReadMainField("TFontName", "新宋体");
  look.italic = ReadMainField("TFontItalic", "False");
  look.weight = ReadMainField("TWeight", "400");
  look.charset = ReadMainField("TCharSet", "134");
  look.size = ReadMainField("TFontSize", "10.5");
  look.foreColor = ReadMainField("TForeColor", foreColorDefault);
  look.backColor = ReadMainField("TFbackColor", "16777215");
  return look;
}

void ApplyListLook(const ListLook& look, forms::Control& control, bool colours) {
  ResumeNext([&] { control.Font.Name = look.fontName; });
  ResumeNext([&] { control.Font.Italic = vb::CBool(vb::Variant(look.italic)); });
  // Conversion happens inside the guarded step, so a bad weight text leaves bold alone; 400 gives
  // regular and 700 bold.
  ResumeNext([&] { control.Font.Bold = WeightIsBold(vb::CLng(vb::Variant(look.weight))); });
  ResumeNext([&] { control.Font.Charset = vb::CInt(vb::Variant(look.charset)); });
  ResumeNext([&] { control.Font.Size = static_cast<float>(vb::CDbl(vb::Variant(look.size))); });
  if (!colours) return;
  ResumeNext([&] { control.ForeColor = vb::CLng(vb::Variant(look.foreColor)); });
  ResumeNext([&] { control.BackColor = vb::CLng(vb::Variant(look.backColor)); });
}

}  // namespace qor
