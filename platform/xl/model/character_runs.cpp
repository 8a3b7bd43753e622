/*
 * Keeps the fonts set on parts of a text as a sorted list of runs, and converts between the UTF-16
 * units those runs count in and the UTF-8 bytes of the text. ChangeRunFont rebuilds the list in
 * order and without empty runs; SplitByRuns depends on that order, since it walks the text once
 * and never steps back. Font style names and the bold and italic flags are matched in both
 * directions through one table.
 */
#include "platform/xl/model/character_runs.h"

#include <algorithm>

#include "platform/vb/utf8.h"

namespace xl {

FontFormat RunFont::Over(const FontFormat& cell) const {
  FontFormat f = cell;
  if (name) f.name = *name;
  if (size) f.size = *size;
  if (bold) f.bold = *bold;
  if (italic) f.italic = *italic;
  if (strikethrough) f.strikethrough = *strikethrough;
  if (underline) f.underline = *underline;
  if (color) f.color = *color;
  if (superscript) f.superscript = *superscript;
  if (subscript) f.subscript = *subscript;
  return f;
}

void ChangeRunFont(CharacterRuns& runs, std::uint32_t start, std::uint32_t length,
                   const std::function<void(RunFont&)>& change) {
  if (length == 0) return;
  // CharactersFont::Change passes a span already cut to the text, so this 32-bit sum stays within
  // the text's length.
  const std::uint32_t end = start + length;
  CharacterRuns out;
  out.reserve(runs.size() + 2);
  // Callers may pass an empty stretch or an empty font: both are dropped here, because text
  // outside the runs shows the cell's font anyway. Joining needs the previous run to touch this
  // one and to have an equal font.
  auto push = [&out](std::uint32_t from, std::uint32_t to, RunFont font) {
    if (to <= from || font.Empty()) return;
    if (!out.empty() && out.back().start + out.back().length == from && out.back().font == font) {
      out.back().length += to - from;
      return;
    }
    out.push_back({from, to - from, std::move(font)});
  };
  std::uint32_t at = start;  // the first unit of the changed span not yet given out
  bool changedOut = false;
  auto flushGap = [&](std::uint32_t upTo) {
    if (upTo > at) {
      RunFont font;
      change(font);
      push(at, upTo, std::move(font));
      at = upTo;
    }
  };
  // Italic over [0, 8) with a bold run at [2, 5) gives italic [0, 2), bold italic [2, 5) and,
  // after the loop, italic [5, 8).
  for (const CharacterRun& r : runs) {
    const std::uint32_t rEnd = r.start + r.length;
    if (rEnd <= start || r.start >= end) {
      // What is left of the span must go out before the first run behind it, or the output would
      // lose its order.
      if (r.start >= end && !changedOut) flushGap(end), changedOut = true;
      push(r.start, rEnd, r.font);
      continue;
    }
    push(r.start, std::max(r.start, start), r.font);  // the part before the span
    flushGap(std::max(r.start, start));
    RunFont changed = r.font;
    change(changed);
    const std::uint32_t inEnd = std::min(rEnd, end);
    push(std::max(r.start, start), inEnd, std::move(changed));
    at = inEnd;
    push(inEnd, rEnd, r.font);  // the part after the span
  }
  if (!changedOut) flushGap(end);
  // The old list stays whole until here, so a change function that throws leaves it as it was.
  runs.swap(out);
}

RunFont RunFontAt(const CharacterRuns& runs, std::uint32_t at) {
  for (const CharacterRun& r : runs)
    if (at >= r.start && at < r.start + r.length) return r.font;
  return {};
}

namespace {
// Code points from U+10000 up take a surrogate pair in UTF-16.
std::uint32_t UnitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }
}  // namespace

std::uint32_t Utf16Length(std::string_view text) {
  std::uint32_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) units += UnitsOf(vb::NextCodePoint(text, pos));
  return units;
}

std::pair<std::size_t, std::size_t> Utf16Span(std::string_view text, std::uint32_t start, std::uint32_t length) {
  // Summed in 64 bits, so a huge length runs to the end of the text instead of wrapping.
  const std::uint64_t end = std::uint64_t{start} + length;
  std::size_t pos = 0, begin = text.size();
  std::uint64_t unit = 0;
  bool begun = false;
  while (pos < text.size()) {
    const std::size_t here = pos;
    const std::uint32_t units = UnitsOf(vb::NextCodePoint(text, pos));
    // Finds the character that holds start. In "a", U+1F600, "b", start 2 lies inside the pair, so
    // with length 1 the result is bytes [1, 5), the whole character.
    if (!begun && unit + units > start) begin = here, begun = true;
    if (begun && unit >= end) return {begin, here};
    unit += units;
  }
  return {begin, text.size()};
}

// The pieces cover the text in order without holes. Their font pointers lead into runs, which must
// outlive them unchanged.
std::vector<TextPiece> SplitByRuns(std::string_view text, const CharacterRuns& runs) {
  std::vector<TextPiece> pieces;
  std::size_t pos = 0;
  std::uint32_t unit = 0;
  // Walks the text once, cutting at every run's bounds.
  auto advanceTo = [&](std::uint32_t target) {
    while (unit < target && pos < text.size()) unit += UnitsOf(vb::NextCodePoint(text, pos));
    return pos;
  };
  for (const CharacterRun& r : runs) {
    const std::size_t before = pos;
    const std::size_t from = advanceTo(r.start);
    if (from > before) pieces.push_back({before, from, nullptr});
    const std::size_t to = advanceTo(r.start + r.length);
    // A run wholly behind the end of the text gives no piece, as the walk stops at the last byte.
    if (to > from) pieces.push_back({from, to, &r.font});
  }
  if (pos < text.size()) pieces.push_back({pos, text.size(), nullptr});
  return pieces;
}

namespace {
struct StyleName {
  const char* chinese;
  const char* english;
  bool bold, italic;
};
// One row for each pair of flags, so FontStyleName finds a match for every input.
constexpr StyleName kStyleNames[] = {
    {"常规", "Regular", false, false},
    {"加粗", "Bold", true, false},
    {"倾斜", "Italic", false, true},
    {"加粗 倾斜", "Bold Italic", true, true},
};
}  // namespace

// The match is exact, case included; bold and italic are left untouched when no row fits.
bool ParseFontStyle(std::string_view name, bool& bold, bool& italic) {
  for (const StyleName& s : kStyleNames)
    if (name == s.chinese || name == s.english) {
      bold = s.bold, italic = s.italic;
      return true;
    }
  return false;
}

std::string FontStyleName(bool bold, bool italic) {
  for (const StyleName& s : kStyleNames)
    if (s.bold == bold && s.italic == italic) return s.chinese;
  return kStyleNames[0].chinese;
}

}  // namespace xl
