// Character runs: fonts set on parts of a cell's text (Range.Characters), kept beside the text as
// runs in UTF-16 positions, as the host counts characters. The parts of a text outside every run
// show the cell's own font. A new text drops its runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/model/style.h"

namespace xl {

// The font properties a run sets; those it leaves unset show the cell's font.
struct RunFont {
  std::optional<std::string> name;
  std::optional<double> size;
  std::optional<bool> bold, italic, strikethrough;
  std::optional<int> underline;
  std::optional<long> color;
  std::optional<bool> superscript, subscript;
  bool operator==(const RunFont&) const = default;
  bool Empty() const { return *this == RunFont{}; }
  // The cell's font with this run's properties over it.
  FontFormat Over(const FontFormat& cell) const;
};

// `length` UTF-16 units of a text from `start` (from 0), in `font`.
struct CharacterRun {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  RunFont font;
  bool operator==(const CharacterRun&) const = default;
};

// The runs of one text: ordered, apart, none empty.
using CharacterRuns = std::vector<CharacterRun>;

// Changes the font of units [start, start + length) through change: the runs there are split at both
// ends, the gaps between them become runs of their own, and neighbours that end up alike are joined.
void ChangeRunFont(CharacterRuns& runs, std::uint32_t start, std::uint32_t length,
                   const std::function<void(RunFont&)>& change);

// The run font at unit `at`; an empty font outside every run.
RunFont RunFontAt(const CharacterRuns& runs, std::uint32_t at);

// A text's length in UTF-16 units.
std::uint32_t Utf16Length(std::string_view text);

// The UTF-8 bytes [begin, end) of units [start, start + length) of a text; a bound inside a
// surrogate pair takes the whole character.
std::pair<std::size_t, std::size_t> Utf16Span(std::string_view text, std::uint32_t start, std::uint32_t length);

// A piece of a text as the writers take it: bytes [begin, end) of the UTF-8 text and the run font
// over them (nullptr: the cell's font).
struct TextPiece {
  std::size_t begin, end;
  const RunFont* font;
};
std::vector<TextPiece> SplitByRuns(std::string_view text, const CharacterRuns& runs);

// Font.FontStyle: "常规", "加粗", "倾斜", "加粗 倾斜" (the English names are taken too); false for a
// name the host does not know.
bool ParseFontStyle(std::string_view name, bool& bold, bool& italic);
std::string FontStyleName(bool bold, bool italic);

}  // namespace xl
