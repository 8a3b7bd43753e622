/*
 * Compares, hashes and stores cell formats so that equal ones share one index. Intern looks a
 * format up through Hash and Same and, when it is new, adds it to styles_ and index_ together;
 * InternFrom adapts another table's record and then goes the same way. An index is a position in
 * styles_, so records are appended and not removed. Get returns a reference into that vector,
 * which a later Intern can leave dangling when the vector grows.
 */
#include "platform/xl/model/style.h"

#include <functional>

namespace xl {

bool FileStyleElements::operator==(const FileStyleElements& o) const {
  for (int i = 0; i < kBorderSlots; ++i)
    if (!(borders[i] == o.borders[i])) return false;
  return font == o.font && fill == o.fill && fontXml == o.fontXml && fillXml == o.fillXml &&
         borderXml == o.borderXml && palette == o.palette && numberFormatEmpty == o.numberFormatEmpty;
}

bool CellStyle::operator==(const CellStyle& o) const {
  for (int i = 0; i < kBorderSlots; ++i)
    if (!(borders[i] == o.borders[i])) return false;
  return font == o.font && fill == o.fill && numberFormat == o.numberFormat &&
         horizontal == o.horizontal && vertical == o.vertical && wrapText == o.wrapText &&
         shrinkToFit == o.shrinkToFit && justifyLastLine == o.justifyLastLine &&
         readingOrder == o.readingOrder && indent == o.indent && orientation == o.orientation &&
         locked == o.locked && formulaHidden == o.formulaHidden && numberFormatId == o.numberFormatId &&
         namedStyle == o.namedStyle;
}

void CellStyle::SetNumberFormat(const std::string& code) {
  if (code == numberFormat) return;
  numberFormat = code;
  numberFormatId = -1;
}

// Comparing the pointers first spares the deep comparison for formats sharing one elements object.
// A format with file elements and one without stay two records.
bool StyleTable::Same::operator()(const CellStyle& a, const CellStyle& b) const {
  return a == b && (a.file == b.file || (a.file && b.file && *a.file == *b.file));
}

// Leaves out some compared fields, such as indent, orientation and border weight; records
// differing only there collide and Same separates them. A field hashed here must also be compared
// by Same, or equal records could be missed.
std::size_t StyleTable::Hash::operator()(const CellStyle& s) const {
  std::size_t h = std::hash<std::string>()(s.numberFormat);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>()(s.font.name));
  mix(std::hash<double>()(s.font.size));
  // One bit for each flag, with readingOrder from bit 11 up: bold and locked alone give 1 + 32 =
  // 33.
  mix(static_cast<std::size_t>(s.font.bold) | s.font.italic << 1 | s.font.strikethrough << 2 |
      s.wrapText << 3 | s.shrinkToFit << 4 | s.locked << 5 | s.formulaHidden << 6 | s.font.superscript << 7 |
      s.font.subscript << 8 | s.fill.colorAutomatic << 9 | s.justifyLastLine << 10 |
      static_cast<std::size_t>(s.readingOrder) << 11);
  mix(static_cast<std::size_t>(s.numberFormatId));
  mix(static_cast<std::size_t>(s.namedStyle));
  mix(static_cast<std::size_t>(s.font.underline));
  mix(static_cast<std::size_t>(s.font.color));
  mix(static_cast<std::size_t>(s.fill.pattern));
  mix(static_cast<std::size_t>(s.fill.color));
  mix(static_cast<std::size_t>(s.horizontal));
  mix(static_cast<std::size_t>(s.vertical));
  for (const auto& b : s.borders) {
    mix(static_cast<std::size_t>(b.lineStyle));
    mix(static_cast<std::size_t>(b.color));
  }
  return h;
}

StyleTable::StyleTable() {
  styles_.emplace_back();
  index_.emplace(styles_.back(), 0);
}

// An index beyond the table reads as the default format.
const CellStyle& StyleTable::Get(StyleId id) const {
  return id < styles_.size() ? styles_[id] : styles_[0];
}

StyleId StyleTable::Intern(const CellStyle& style) {
  auto it = index_.find(style);
  if (it != index_.end()) return it->second;
  StyleId id = static_cast<StyleId>(styles_.size());
  styles_.push_back(style);
  index_.emplace(style, id);
  return id;
}

StyleId StyleTable::InternFrom(const StyleTable& other, StyleId id) {
  CellStyle style = other.Get(id);
  style.namedStyle = 0;
  // The file's elements name the other workbook's theme colours.
  style.file = nullptr;
  return Intern(style);
}

void StyleTable::SetDefault(const CellStyle& style) {
  auto it = index_.find(styles_[0]);
  // After an earlier SetDefault with a format that record 5 already held, this key still leads to
  // 5. Erasing it would lose the lookup of record 5, so only an entry for 0 goes.
  if (it != index_.end() && it->second == 0) index_.erase(it);
  styles_[0] = style;
  index_.emplace(style, 0);  // an equal later record keeps its own index; lookups find 0 first
}

}  // namespace xl
