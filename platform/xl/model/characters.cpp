/*
 * Reads and changes the text and font of a character part in the cells of a range. CellCharacters
 * keeps start and length as given, and PartOf cuts them to a text only when they are used, so one
 * part can cover different lengths in different cells. The setters of CharactersFont wrap their
 * value in a small function and hand it to Change, which applies it to character runs or to the
 * whole cell font; the getters go through Read.
 */
#include "platform/xl/model/characters.h"

#include <algorithm>

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

// The units [start, start + length) of a text of `units` units, start from 0, cut to the text.
std::pair<std::uint32_t, std::uint32_t> PartOf(long start, long length, std::uint32_t units) {
  // With 5 units, start 4 and length 10 give from 3 and count 2; start 9 gives from 5 and count 0.
  // The comparisons are made as long, before the casts could cut a large value.
  const std::uint32_t from = start - 1 >= static_cast<long>(units) ? units : static_cast<std::uint32_t>(start - 1);
  const std::uint32_t rest = units - from;
  const std::uint32_t count = length < 0 || length >= static_cast<long>(rest) ? rest : static_cast<std::uint32_t>(length);
  return {from, count};
}

}  // namespace

CellCharacters::CellCharacters(Range range, long start, long length)
    : range_(std::move(range)), start_(start), length_(length) {
  // PartOf and Read subtract one and cast to unsigned, so a start below 1 must not get past here.
  if (start_ < 1) throw HostError("Characters 的参数无效");
}

std::string CellCharacters::Text() const {
  const std::string text = range_.Cells(1, 1).Text();
  const auto [from, count] = PartOf(start_, length_, Utf16Length(text));
  const auto [begin, end] = Utf16Span(text, from, count);
  return text.substr(begin, end - begin);
}

long CellCharacters::Count() const {
  return static_cast<long>(PartOf(start_, length_, Utf16Length(range_.Cells(1, 1).Text())).second);
}

CellCharacters Range::Characters(long start, long length) const { return CellCharacters(*this, start, length); }

CharactersFont CellCharacters::Font() const { return CharactersFont(*this); }

FontFormat CharactersFont::Read() const {
  const Range& range = part_.range_;
  const Area& a = range.FirstArea();
  const Worksheet& ws = range.Parent();
  const FontFormat cell = ws.EffectiveFormat(a.row1, a.col1).font;
  const CharacterRuns* runs = ws.Store().Runs(a.row1, a.col1);
  if (runs == nullptr) return cell;
  // Only the first unit of the part decides; where no run covers it, the empty run font leaves the
  // cell's font as it is.
  return RunFontAt(*runs, static_cast<std::uint32_t>(part_.start_ - 1)).Over(cell);
}

void CharactersFont::Change(const std::function<void(RunFont&)>& change) const {
  const Range& range = part_.range_;
  Worksheet& ws = range.Parent();
  // A part of length zero returns before the protection check.
  if (part_.length_ == 0) return;
  ws.CheckAllowed(ws.Protection().options.allowFormattingCells);
  CellStore& store = ws.Store();
  for (const Area& a : range.AreaList())
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) {
        // A formula cell is treated as having no text, even when its result is a string.
        const vb::Variant value = store.Formula(r, c) ? vb::Variant() : store.Value(r, c);
        if (!value.IsString()) {
          // Running change on an empty run font records just the properties it sets, so Over
          // leaves the rest of the cell's font alone.
          Range(range.SheetPtr(), CellArea(r, c)).ChangeFormat([&](CellStyle& s) {
            RunFont font;
            change(font);
            s.font = font.Over(s.font);
          }, false);
          continue;
        }
        const auto [from, count] = PartOf(part_.start_, part_.length_, Utf16Length(value.AsString()));
        // The part starts behind this text; cells with longer texts still change.
        if (count == 0) continue;
        const CharacterRuns* held = store.Runs(r, c);
        CharacterRuns runs = held ? *held : CharacterRuns{};
        ChangeRunFont(runs, from, count, change);
        store.SetRuns(r, c, std::move(runs));
      }
}

void CharactersFont::SetColor(long color) const {
  Change([color](RunFont& f) { f.color = color; });
}

std::string CharactersFont::FontStyle() const {
  const FontFormat f = Read();
  return FontStyleName(f.bold, f.italic);
}

void CharactersFont::SetFontStyle(const std::string& style) const {
  bool bold = false, italic = false;
  if (!ParseFontStyle(style, bold, italic)) throw HostError("不能设置 Font 类的 FontStyle 属性");
  // Both flags are set, false included, so "倾斜" also takes bold away where the cell's own font is
  // bold.
  Change([bold, italic](RunFont& f) { f.bold = bold, f.italic = italic; });
}

void CharactersFont::SetBold(bool bold) const {
  Change([bold](RunFont& f) { f.bold = bold; });
}

void CharactersFont::SetItalic(bool italic) const {
  Change([italic](RunFont& f) { f.italic = italic; });
}

void CharactersFont::SetUnderline(int underline) const {
  Change([underline](RunFont& f) { f.underline = underline; });
}

void CharactersFont::SetSize(double size) const {
  // Written as a negated range so that NaN is refused too.
  if (!(size >= 1 && size <= 409)) throw HostError("不能设置 Font 类的 Size 属性");
  Change([size](RunFont& f) { f.size = size; });
}

void CharactersFont::SetName(const std::string& name) const {
  // Capturing by reference is enough, since Change has finished with the function when it returns.
  Change([&name](RunFont& f) { f.name = name; });
}

}  // namespace xl
