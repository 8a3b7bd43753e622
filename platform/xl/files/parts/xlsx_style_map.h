// How the host's format values meet the names and numbers of the .xlsx file format and of the
// writer library: fill patterns, border lines, alignments, underlines, colours and number formats.
// Reader and writer share these tables so that a value written is the value read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xl::xlsx {

// A fill pattern: its name in styles.xml, the host's Interior.Pattern value, the writer's index.
struct PatternEntry {
  const char* name;
  int pattern;
  int lxw;
};
const PatternEntry* PatternByName(std::string_view name);
const PatternEntry* PatternByValue(int pattern);

// A border line: its name in styles.xml, the host's LineStyle and Weight, the writer's index.
struct BorderEntry {
  const char* name;
  int lineStyle;
  int weight;
  int lxw;
};
const BorderEntry* BorderByName(std::string_view name);
// The entry for a LineStyle and Weight (a line style with an unusual weight takes the nearest).
const BorderEntry* BorderByValue(int lineStyle, int weight);

// Horizontal and vertical alignment: name in styles.xml, the host's value, the writer's value.
struct AlignEntry {
  const char* name;
  int value;
  int lxw;
};
const AlignEntry* HorizontalByName(std::string_view name);
const AlignEntry* HorizontalByValue(int value);
const AlignEntry* VerticalByName(std::string_view name);
const AlignEntry* VerticalByValue(int value);

// Underline: name in styles.xml (empty u element is "single"), the host's value, the writer's value.
const AlignEntry* UnderlineByName(std::string_view name);
const AlignEntry* UnderlineByValue(int value);

// Colours: the host's colour long (r + 256·g + 65536·b) from "FFRRGGBB" or "RRGGBB".
bool ParseArgb(std::string_view argb, long& color);
// The colours a workbook's parts name by number: its theme's twelve (as ReadThemeColors gives
// them) and the legacy palette's, the workbook's own where its styles part lists one
// (<colors><indexedColors>), else none (the default palette).
struct FileColors {
  std::vector<long> theme;
  std::vector<long> palette;
};
// A colour as a part gives it by its attributes (nullptr for one it lacks): rgb, else theme (an
// index into the theme's colours), else indexed, with the tint applied; false when it names none
// (auto, the automatic index 64, an index past the theme).
bool FileColor(const char* rgb, const char* theme, const char* indexed, const char* tint,
               const FileColors& colors, long& color);
// The colour of an entry of the legacy 64-colour palette (the workbook's own where given, else the
// default one), or of the system's window colour (65); false for any other index (64 is the
// automatic colour).
bool IndexedColor(int index, const std::vector<long>& palette, long& color);
// The colour a tint (-1 … 1) makes of a colour, lighter or darker in the HLS model.
long ApplyTint(long color, double tint);
// The writer's colour (0xRRGGBB, black given its own marker) of a host colour.
unsigned LxwColor(long color);

// The format code of a built-in number format id; "" for ids without a fixed code.
std::string BuiltinNumberFormat(int id);
// The first id of the number formats a file defines itself; ids below it are built in.
inline constexpr int kFirstCustomNumberFormat = 164;
// True when a number format shows dates or times (d, m, y, h, s outside quotes and brackets).
bool IsDateFormat(std::string_view code);

}  // namespace xl::xlsx
