/*
 * Translates cell style settings between three forms: the words of the .xlsx file, the host's
 * constants and colour numbers, and the writer library's enums. Constant tables hold one row per
 * pattern, border, alignment or underline, and the lookup functions search them by file name when
 * reading or by host value when writing. Colours take a path of their own: FileColor picks the
 * source a file gives, ParseArgb or IndexedColor resolves it, ApplyTint shades it, and LxwColor
 * turns the host's number into the library's. The rest supplies the built-in number formats by id
 * and tells whether a format code shows a date or time. Nothing here changes shared state, so the
 * functions may be called in any order.
 */
#include "platform/xl/files/parts/xlsx_style_map.h"

#include <xlsxwriter/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/xl/model/constants.h"
#include "platform/xl/model/range_format.h"

namespace xl::xlsx {
namespace {

// Host values that constants.h does not name.
constexpr int xlGray50 = -4125, xlGray75 = -4126, xlGray25 = -4124, xlHorizontal = -4128,
              xlVertical = -4166, xlChecker = 9, xlSemiGray75 = 10, xlLightHorizontal = 11,
              xlLightVertical = 12, xlLightDown = 13, xlLightUp = 14, xlGrid = 15, xlCrissCross = 16,
              xlGray16 = 17, xlGray8 = 18;
constexpr int xlDashDot = 4, xlDashDotDot = 5, xlSlantDashDot = 13;
constexpr int xlUnderlineStyleSingleAccounting = 4, xlUnderlineStyleDoubleAccounting = 5;

// Each row ties one file name to one host pattern and one library pattern, so a pattern added here
// is found in both directions at once.
constexpr PatternEntry kPatterns[] = {
    {"none", xlPatternNone, LXW_PATTERN_NONE},
    {"solid", xlSolid, LXW_PATTERN_SOLID},
    {"mediumGray", xlGray50, LXW_PATTERN_MEDIUM_GRAY},
    {"darkGray", xlGray75, LXW_PATTERN_DARK_GRAY},
    {"lightGray", xlGray25, LXW_PATTERN_LIGHT_GRAY},
    {"darkHorizontal", xlHorizontal, LXW_PATTERN_DARK_HORIZONTAL},
    {"darkVertical", xlVertical, LXW_PATTERN_DARK_VERTICAL},
    {"darkDown", xlDown, LXW_PATTERN_DARK_DOWN},
    {"darkUp", xlUp, LXW_PATTERN_DARK_UP},
    {"darkGrid", xlChecker, LXW_PATTERN_DARK_GRID},
    {"darkTrellis", xlSemiGray75, LXW_PATTERN_DARK_TRELLIS},
    {"lightHorizontal", xlLightHorizontal, LXW_PATTERN_LIGHT_HORIZONTAL},
    {"lightVertical", xlLightVertical, LXW_PATTERN_LIGHT_VERTICAL},
    {"lightDown", xlLightDown, LXW_PATTERN_LIGHT_DOWN},
    {"lightUp", xlLightUp, LXW_PATTERN_LIGHT_UP},
    {"lightGrid", xlGrid, LXW_PATTERN_LIGHT_GRID},
    {"lightTrellis", xlCrissCross, LXW_PATTERN_LIGHT_TRELLIS},
    {"gray125", xlGray16, LXW_PATTERN_GRAY_125},
    {"gray0625", xlGray8, LXW_PATTERN_GRAY_0625},
};

// The host describes a border by line style and weight together, the file by a single name. Row
// order matters: BorderByValue falls back to the first row of a line style, so the thin row of a
// style stands before its medium one.
constexpr BorderEntry kBorders[] = {
    {"thin", xlContinuous, xlThin, LXW_BORDER_THIN},
    {"medium", xlContinuous, xlMedium, LXW_BORDER_MEDIUM},
    {"thick", xlContinuous, xlThick, LXW_BORDER_THICK},
    {"hair", xlContinuous, xlHairline, LXW_BORDER_HAIR},
    {"dashed", xlDash, xlThin, LXW_BORDER_DASHED},
    {"mediumDashed", xlDash, xlMedium, LXW_BORDER_MEDIUM_DASHED},
    {"dotted", xlDot, xlThin, LXW_BORDER_DOTTED},
    {"double", xlDouble, xlThick, LXW_BORDER_DOUBLE},
    {"dashDot", xlDashDot, xlThin, LXW_BORDER_DASH_DOT},
    {"mediumDashDot", xlDashDot, xlMedium, LXW_BORDER_MEDIUM_DASH_DOT},
    {"dashDotDot", xlDashDotDot, xlThin, LXW_BORDER_DASH_DOT_DOT},
    {"mediumDashDotDot", xlDashDotDot, xlMedium, LXW_BORDER_MEDIUM_DASH_DOT_DOT},
    {"slantDashDot", xlSlantDashDot, xlMedium, LXW_BORDER_SLANT_DASH_DOT},
};

// Kept apart from the vertical table because "center", "justify" and "distributed" occur in both
// with different library values.
constexpr AlignEntry kHorizontal[] = {
    {"general", xlGeneral, LXW_ALIGN_NONE},
    {"left", xlLeft, LXW_ALIGN_LEFT},
    {"center", xlCenter, LXW_ALIGN_CENTER},
    {"right", xlRight, LXW_ALIGN_RIGHT},
    {"fill", xlFill, LXW_ALIGN_FILL},
    {"justify", xlJustify, LXW_ALIGN_JUSTIFY},
    {"centerContinuous", xlCenterAcrossSelection, LXW_ALIGN_CENTER_ACROSS},
    {"distributed", xlDistributed, LXW_ALIGN_DISTRIBUTED},
};

constexpr AlignEntry kVertical[] = {
    {"bottom", xlBottom, LXW_ALIGN_VERTICAL_BOTTOM},
    {"top", xlTop, LXW_ALIGN_VERTICAL_TOP},
    {"center", xlCenter, LXW_ALIGN_VERTICAL_CENTER},
    {"justify", xlJustify, LXW_ALIGN_VERTICAL_JUSTIFY},
    {"distributed", xlDistributed, LXW_ALIGN_VERTICAL_DISTRIBUTED},
};

// Underlines have the same three-part shape as alignments, so they share AlignEntry and its
// lookups.
constexpr AlignEntry kUnderlines[] = {
    {"none", xlUnderlineStyleNone, LXW_UNDERLINE_NONE},
    {"single", xlUnderlineStyleSingle, LXW_UNDERLINE_SINGLE},
    {"double", xlUnderlineStyleDouble, LXW_UNDERLINE_DOUBLE},
    {"singleAccounting", xlUnderlineStyleSingleAccounting, LXW_UNDERLINE_SINGLE_ACCOUNTING},
    {"doubleAccounting", xlUnderlineStyleDoubleAccounting, LXW_UNDERLINE_DOUBLE_ACCOUNTING},
};

// Exact, case-sensitive search from the top; nullptr for an unknown name, so callers must check.
// The pointer leads into a constant table that lives as long as the program and must not be freed.
template <class T, std::size_t N>
const T* ByName(const T (&table)[N], std::string_view name) {
  for (const T& e : table)
    if (name == e.name) return &e;
  return nullptr;
}

// The reverse search for the tables of AlignEntry; patterns and borders have loops of their own
// because their rows name the host values differently.
template <std::size_t N>
const AlignEntry* ByValue(const AlignEntry (&table)[N], int value) {
  for (const AlignEntry& e : table)
    if (e.value == value) return &e;
  return nullptr;
}

// Swaps the outer bytes, since the file writes red first while the host keeps red in the lowest
// byte: 0xFF8000 becomes 0x0080FF. Green stays in place.
long FromRgb(unsigned rgb) {
  return static_cast<long>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

}  // namespace

const PatternEntry* PatternByName(std::string_view name) { return ByName(kPatterns, name); }
const PatternEntry* PatternByValue(int pattern) {
  for (const PatternEntry& e : kPatterns)
    if (e.pattern == pattern) return &e;
  return nullptr;
}

const BorderEntry* BorderByName(std::string_view name) { return ByName(kBorders, name); }
// Prefers an exact match of style and weight, then settles for the first row of that style. A
// dashed line with weight xlThick has no row and becomes "dashed"; xlDouble gives "double"
// whatever the weight. Only an unknown line style returns nullptr.
const BorderEntry* BorderByValue(int lineStyle, int weight) {
  const BorderEntry* sameStyle = nullptr;
  for (const BorderEntry& e : kBorders) {
    if (e.lineStyle != lineStyle) continue;
    if (e.weight == weight) return &e;
    // Remembers the first row only; later rows of the style must not replace it, or the fallback
    // would turn from thin to medium.
    if (!sameStyle) sameStyle = &e;
  }
  return sameStyle;
}

const AlignEntry* HorizontalByName(std::string_view name) { return ByName(kHorizontal, name); }
const AlignEntry* HorizontalByValue(int value) { return ByValue(kHorizontal, value); }
const AlignEntry* VerticalByName(std::string_view name) { return ByName(kVertical, name); }
const AlignEntry* VerticalByValue(int value) { return ByValue(kVertical, value); }
const AlignEntry* UnderlineByName(std::string_view name) { return ByName(kUnderlines, name); }
const AlignEntry* UnderlineByValue(int value) { return ByValue(kUnderlines, value); }

// Takes eight hex digits, or six without alpha; "FFFF0000" loses its alpha, parses as 0xFF0000 and
// comes out as the host's 0x0000FF. On failure color is left as it was.
bool ParseArgb(std::string_view argb, long& color) {
  if (argb.size() == 8) argb.remove_prefix(2);
  if (argb.size() != 6) return false;
  char* end = nullptr;
  std::string hex(argb);
  unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
  // The parse must have used up the whole text, so "12G456" is refused instead of being read as
  // 0x12.
  if (end != hex.c_str() + hex.size()) return false;
  color = FromRgb(static_cast<unsigned>(rgb));
  return true;
}

// Each text is an attribute's value, nullptr when the attribute is absent. The first one present
// decides, in the order rgb, theme, indexed: a malformed rgb gives false even when a theme is
// given too. False leaves color untouched.
bool FileColor(const char* rgb, const char* theme, const char* indexed, const char* tint,
               const FileColors& colors, long& color) {
  bool found = false;
  if (rgb) {
    found = ParseArgb(rgb, color);
  } else if (theme) {
    const unsigned long i = std::strtoul(theme, nullptr, 10);
    // A theme index past the end of the theme's list finds no colour, so the tint below is skipped
    // as well.
    if (i < colors.theme.size()) color = colors.theme[i], found = true;
  } else if (indexed) {
    found = IndexedColor(std::atoi(indexed), colors.palette, color);
  }
  if (found && tint) color = ApplyTint(color, std::strtod(tint, nullptr));
  return found;
}

// Without a palette of the workbook's own, indexes 2 and 10 name the same colour: 2 + 1 and 10 - 7
// both ask for PaletteColor(3).
bool IndexedColor(int index, const std::vector<long>& palette, long& color) {
  // 65 is the system's colour of the window, shown white; 64, the system's colour of text, is the
  // automatic colour and names none.
  if (index == 65) {
    color = 0xFFFFFF;
    return true;
  }
  if (index < 0 || index >= 64) return false;
  // The workbook's own palette is counted from index 0, with no shift for the repeated eight. When
  // it is shorter than the index, the standard colour is used.
  if (static_cast<std::size_t>(index) < palette.size()) {
    color = palette[static_cast<std::size_t>(index)];
    return true;
  }
  // Indexes 0 to 7 repeat the palette's first eight colours; 8 to 63 are its 56 colours.
  color = PaletteColor(index < 8 ? index + 1 : index - 7);
  return true;
}

// Shifts the lightness in hue, saturation and lightness form and converts back. Red (0x0000FF)
// with tint 0.5 goes from lightness 0.5 to 0.75 and gives red 255, green and blue 128: 0x8080FF.
long ApplyTint(long color, double tint) {
  if (tint == 0) return color;
  double r = (color & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0, b = ((color >> 16) & 0xFF) / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double l = (mx + mn) / 2, h = 0, s = 0;
  // For a grey all channels are equal; hue and saturation stay 0, which also avoids dividing by a
  // zero difference.
  if (mx != mn) {
    double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // Hue is counted in sixths of the circle from the strongest channel; adding 6 when green is
    // below blue keeps it from going negative.
    h = mx == r ? (g - b) / d + (g < b ? 6 : 0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h /= 6;
  }
  // A negative tint scales lightness towards black, a positive one moves it towards white: 0.8
  // with -0.25 gives 0.6, 0.5 with 0.4 gives 0.7.
  l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
  // The callers pass the hue shifted by a third, so t can leave 0 to 1 by less than one turn and a
  // single wrap is enough.
  auto hue = [](double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  if (s == 0) {
    r = g = b = l;
  } else {
    // p and q are the lowest and highest channel values, with the lightness halfway between them.
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    r = hue(p, q, h + 1.0 / 3);
    g = hue(p, q, h);
    b = hue(p, q, h - 1.0 / 3);
  }
  // Clamping keeps a channel within 0 to 255, so it cannot spill into its neighbour's byte when
  // the three are joined.
  auto byte = [](double x) { return static_cast<long>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

// Undoes the byte swap of FromRgb. Black needs the library's own constant because a plain 0 means
// no colour set there.
unsigned LxwColor(long color) {
  unsigned rgb = static_cast<unsigned>(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF));
  return rgb == 0 ? static_cast<unsigned>(LXW_COLOR_BLACK) : rgb;
}

// Gives the format code for ids a file may use without defining them, with the yuan sign and
// Chinese date texts for the ids that vary by locale. Ids with no entry, such as 23 to 26 and 41
// to 44, give "".
std::string BuiltinNumberFormat(int id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "\"¥\"#,##0;\"¥\"\\-#,##0";
    case 6: return "\"¥\"#,##0;[Red]\"¥\"\\-#,##0";
    case 7: return "\"¥\"#,##0.00;\"¥\"\\-#,##0.00";
    case 8: return "\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?""?/?""?";
    case 14: return "yyyy/m/d";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "yyyy/m/d h:mm";
    case 27: return "yyyy\"年\"m\"月\"";
    case 28: return "m\"月\"d\"日\"";
    case 29: return "m\"月\"d\"日\"";
    case 30: return "m-d-yy";
    case 31: return "yyyy\"年\"m\"月\"d\"日\"";
    case 32: return "h\"时\"mm\"分\"";
    case 33: return "h\"时\"mm\"分\"ss\"秒\"";
    case 34: return "上午/下午h\"时\"mm\"分\"";
    case 35: return "上午/下午h\"时\"mm\"分\"ss\"秒\"";
    case 36: return "yyyy\"年\"m\"月\"";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    case 50: return "yyyy\"年\"m\"月\"";
    case 51: return "m\"月\"d\"日\"";
    case 52: return "yyyy\"年\"m\"月\"";
    case 53: return "m\"月\"d\"日\"";
    case 54: return "m\"月\"d\"日\"";
    case 55: return "上午/下午h\"时\"mm\"分\"";
    case 56: return "上午/下午h\"时\"mm\"分\"ss\"秒\"";
    case 57: return "yyyy\"年\"m\"月\"";
    case 58: return "m\"月\"d\"日\"";
    default: return "";
  }
}

// Scans for the first unquoted day, month, year, hour or second letter; "0.00E+00" has none,
// "yyyy/m/d" matches at once.
bool IsDateFormat(std::string_view code) {
  // Only the first section decides; quoted text, escaped characters and [colour] or [>0]
  // conditions do not count, while the elapsed-time brackets [h], [m] and [s] do.
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == ';') return false;
    if (c == '"') {
      // Jumps to the closing quote, so a semicolon or letter inside quotes is never looked at.
      i = code.find('"', i + 1);
      if (i == std::string_view::npos) return false;
      continue;
    }
    // The character after each of these is literal, a width to leave blank or a fill, so it is
    // skipped: "0_d" is no date.
    if (c == '\\' || c == '_' || c == '*') { ++i; continue; }
    if (c == '[') {
      std::size_t close = code.find(']', i);
      if (close == std::string_view::npos) return false;
      std::string_view inside = code.substr(i + 1, close - i - 1);
      // Elapsed time is one letter repeated, so [h] and [mm] count, while [Magenta] begins with an
      // M but goes on with other letters and is passed over.
      if (!inside.empty() && std::string_view("hHmMsS").find(inside[0]) != std::string_view::npos &&
          inside.find_first_not_of(inside[0]) == std::string_view::npos)
        return true;
      i = close;
      continue;
    }
    if (std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace xl::xlsx
