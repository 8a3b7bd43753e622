// The live-input keys of section [MainField] of the settings file, read anew on every call, and the
// look of the pop-up lists (font and colours) that several windows apply to their lists.
#pragma once

#include <string>

#include "platform/forms/font.h"

namespace forms {
class Control;
}

namespace qor {

// A [MainField] key of the settings file, or the default when it is missing or empty.
std::string ReadMainField(const std::string& key, const std::string& defaultValue);
void WriteMainField(const std::string& key, const std::string& value);
// A key of another section of the settings file.
std::string ReadSetting(const std::string& section, const std::string& key, const std::string& defaultValue);
void WriteSetting(const std::string& section, const std::string& key, const std::string& value);

// Whether position pos (from 1) of a flag text is "1"; a missing position is not.
bool FlagOn(const std::string& flags, int pos);
// Whether position pos is anything but "0"; a missing position counts as set (not "0").
bool FlagNotZero(const std::string& flags, int pos);

// The direction of the move after an input: combovalue as a whole number (0 down, 1 right, 2 up,
// 3 left); a text that is no number counts as 0.
int MoveDirection();

// The look of the lists: font name, italic, weight, charset, size and the two colours.
struct ListLook {
  std::string fontName = "新宋体";
  std::string italic = "False";
  std::string weight = "400";
  std::string charset = "134";
  std::string size = "10.5";
  std::string foreColor;
  std::string backColor = "16777215";
};
// Reads the look with the defaults the pop-ups pass (text colour: the system window text colour).
ListLook ReadListLook(const std::string& foreColorDefault = "-2147483640");
// Applies the font of the look to a control, each part on its own (a part that does not read is
// skipped and leaves the design value); with colours, also text and background colour.
void ApplyListLook(const ListLook& look, forms::Control& control, bool colours);
// The font weight as bold: 600 and above.
inline bool WeightIsBold(int weight) { return weight >= 600; }

}  // namespace qor
