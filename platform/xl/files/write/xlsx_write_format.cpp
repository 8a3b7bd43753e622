// Cell formats as the writer library's formats, and the alignments the library changes put back.
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "platform/xl/files/parts/xlsx_library_limits.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/parts/xlsx_write.h"

namespace xl::xlsx {
namespace {

void ApplyBorders(lxw_format* f, const CellStyle& s) {
  using Setter = void (*)(lxw_format*, uint8_t);
  using ColorSetter = void (*)(lxw_format*, lxw_color_t);
  struct Edge {
    BorderSlot slot;
    Setter style;
    ColorSetter color;
  } edges[] = {{kBorderLeft, format_set_left, format_set_left_color},
               {kBorderTop, format_set_top, format_set_top_color},
               {kBorderRight, format_set_right, format_set_right_color},
               {kBorderBottom, format_set_bottom, format_set_bottom_color}};
  for (const Edge& e : edges) {
    const BorderLine& line = s.borders[e.slot];
    const BorderEntry* entry = BorderByValue(line.lineStyle, line.weight);
    if (!entry) continue;
    e.style(f, static_cast<uint8_t>(entry->lxw));
    if (line.color != 0) e.color(f, LxwColor(line.color));
  }
  const BorderLine& down = s.borders[kBorderDiagDown];
  const BorderLine& up = s.borders[kBorderDiagUp];
  const BorderEntry* downEntry = BorderByValue(down.lineStyle, down.weight);
  const BorderEntry* upEntry = BorderByValue(up.lineStyle, up.weight);
  if (!downEntry && !upEntry) return;
  // The file keeps one diagonal line, drawn up, down or both ways.
  format_set_diag_type(f, downEntry && upEntry ? LXW_DIAGONAL_BORDER_UP_DOWN
                          : upEntry            ? LXW_DIAGONAL_BORDER_UP
                                               : LXW_DIAGONAL_BORDER_DOWN);
  const BorderLine& line = upEntry ? up : down;
  format_set_diag_border(f, static_cast<uint8_t>((upEntry ? upEntry : downEntry)->lxw));
  if (line.color != 0) format_set_diag_color(f, LxwColor(line.color));
}

// The format of a style; numberFormat and builtinId give the number format (builtinId > 0: written
// as that built-in id, else as the code).
void ApplyStyle(lxw_format* f, const CellStyle& s, const std::string& numberFormat, int builtinId) {
  // A name or code longer than the library keeps goes as a stand-in, made whole in the styles part.
  format_set_font_name(f, LibraryFormatText(s.font.name).c_str());
  format_set_font_size(f, s.font.size);
  format_set_font_scheme(f, "");
  if (s.font.bold) format_set_bold(f);
  if (s.font.italic) format_set_italic(f);
  if (s.font.strikethrough) format_set_font_strikeout(f);
  if (const AlignEntry* u = UnderlineByValue(s.font.underline); u && u->lxw) format_set_underline(f, static_cast<uint8_t>(u->lxw));
  if (s.font.color != 0) format_set_font_color(f, LxwColor(s.font.color));
  if (s.font.superscript) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
  else if (s.font.subscript) format_set_font_script(f, LXW_FONT_SUBSCRIPT);

  if (const PatternEntry* p = PatternByValue(s.fill.pattern); p && p->lxw != LXW_PATTERN_NONE) {
    format_set_pattern(f, static_cast<uint8_t>(p->lxw));
    // The library writes the background colour of a solid fill as the fill's foreground. A pattern
    // over the automatic background is written without one.
    if (p->lxw == LXW_PATTERN_SOLID || !s.fill.colorAutomatic) format_set_bg_color(f, LxwColor(s.fill.color));
    if (p->lxw != LXW_PATTERN_SOLID) format_set_fg_color(f, LxwColor(s.fill.patternColor));
  }
  ApplyBorders(f, s);

  if (builtinId > 0) format_set_num_format_index(f, static_cast<uint8_t>(builtinId));
  else if (numberFormat != "General") format_set_num_format(f, LibraryFormatText(numberFormat).c_str());
  if (const AlignEntry* h = HorizontalByValue(s.horizontal); h && h->lxw != LXW_ALIGN_NONE)
    format_set_align(f, static_cast<uint8_t>(h->lxw));
  if (const AlignEntry* v = VerticalByValue(s.vertical); v && s.vertical != xlBottom)
    format_set_align(f, static_cast<uint8_t>(v->lxw));
  if (s.wrapText) format_set_text_wrap(f);
  // The library leaves shrinking out beside wrapping, distributed and justified text, and has no
  // justified last line: KeepAlignments writes both into the styles part.
  if (s.shrinkToFit) format_set_shrink(f);
  if (s.readingOrder != 0) format_set_reading_order(f, static_cast<uint8_t>(s.readingOrder));
  if (s.indent > 0) format_set_indent(f, static_cast<uint8_t>(s.indent));
  if (s.orientation == 255) format_set_rotation(f, 270);
  else if (s.orientation != 0) format_set_rotation(f, static_cast<int16_t>(s.orientation));
  if (!s.locked) format_set_unlocked(f);
  if (s.formulaHidden) format_set_hidden(f);
}

}  // namespace

FormatCache::FormatCache(lxw_workbook* book, const StyleTable& table, std::size_t namedStyles)
    : book_(book), table_(table), namedStyles_(namedStyles) {
  // The library's first format is the workbook's normal format (xf 0).
  const CellStyle& normal = table.Get(kDefaultStyle);
  Apply(STAILQ_FIRST(book->formats), normal, normal.numberFormat, normal.numberFormatId);
}

void FormatCache::Apply(lxw_format* f, const CellStyle& s, const std::string& numberFormat, int builtinId) const {
  ApplyStyle(f, s, numberFormat, builtinId);
  // The library writes the named style a format is based on (and keeps formats of different ones
  // apart); a style the workbook does not have is Normal.
  f->xf_id = static_cast<std::size_t>(s.namedStyle) < namedStyles_ ? s.namedStyle : 0;
}

lxw_format* FormatCache::Get(StyleId id) {
  if (id == kDefaultStyle || id >= table_.Size()) return nullptr;
  if (formats_.size() <= id) formats_.resize(id + 1, nullptr);
  if (!formats_[id]) {
    formats_[id] = workbook_add_format(book_);
    const CellStyle& s = table_.Get(id);
    Apply(formats_[id], s, s.numberFormat, s.numberFormatId);
  }
  return formats_[id];
}

lxw_format* FormatCache::GetDate(StyleId id, int builtinFormat) {
  const CellStyle& s = table_.Get(id < table_.Size() ? id : kDefaultStyle);
  if (IsDateFormat(s.numberFormat)) return Get(id);
  std::vector<lxw_format*>& cache = dates_[builtinFormat];
  if (cache.size() <= id) cache.resize(id + 1, nullptr);
  if (!cache[id]) {
    cache[id] = workbook_add_format(book_);
    Apply(cache[id], s, BuiltinNumberFormat(builtinFormat), -1);
  }
  return cache[id];
}

bool KeepAlignments(std::string& stylesXml, const std::vector<SheetCells>& sheets, const StyleTable& table) {
  // By cell format number: the alignment attributes to write as the style has them.
  std::map<int, std::vector<std::pair<const char*, const char*>>> kept;
  std::map<int, StyleId> byXf;
  for (const SheetCells& cells : sheets) cells.CollectFormats(byXf);
  for (const auto& [xf, style] : byXf) {
    const CellStyle& s = table.Get(style);
    auto& attributes = kept[xf];
    if (s.indent > 0 && s.horizontal != xlLeft && s.horizontal != xlRight && s.horizontal != xlDistributed)
      if (const AlignEntry* h = HorizontalByValue(s.horizontal)) attributes.emplace_back("horizontal", h->name);
    if (s.justifyLastLine) attributes.emplace_back("justifyLastLine", "1");
    if (s.shrinkToFit) attributes.emplace_back("shrinkToFit", "1");
    if (attributes.empty()) kept.erase(xf);
  }
  pugi::xml_document doc;
  if (kept.empty() ||
      !doc.load_buffer(stylesXml.data(), stylesXml.size(), pugi::parse_default | pugi::parse_declaration))
    return false;
  int xf = 0;
  for (pugi::xml_node x : doc.child("styleSheet").child("cellXfs").children("xf")) {
    auto it = kept.find(xf++);
    if (it == kept.end()) continue;
    pugi::xml_node alignment = x.child("alignment");
    // The alignment stands first among a format's elements.
    if (!alignment) alignment = x.prepend_child("alignment");
    for (const auto& [name, value] : it->second) {
      pugi::xml_attribute a = alignment.attribute(name);
      if (!a) a = alignment.append_attribute(name);
      a = value;
    }
    if (!x.attribute("applyAlignment")) x.append_attribute("applyAlignment") = "1";
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  stylesXml = out.str();
  return true;
}

}  // namespace xl::xlsx
