// Reading styles.xml and the theme's colours into the workbook's style table.
#include <cstring>
#include <sstream>

#include "platform/xl/files/xlsx_namespaces.h"
#include "platform/xl/files/xlsx_read.h"
#include "platform/xl/files/xlsx_style_map.h"

namespace xl::xlsx {
namespace {

// A colour element (<color rgb=…/>, theme=… with tint, indexed=…); false when it names none.
bool ReadColor(const pugi::xml_node& node, const std::vector<long>& theme, long& color) {
  // pugixml hands back a null node for a missing child, so callers can pass child() results
  // unchecked; color then keeps the value the caller gave it.
  if (!node) return false;
  bool found = false;
  // Only one source is consulted, in the order rgb, theme, indexed: an rgb value that fails to
  // parse does not fall through to the theme.
  if (pugi::xml_attribute rgb = node.attribute("rgb")) {
    found = ParseArgb(rgb.value(), color);
  } else if (pugi::xml_attribute th = node.attribute("theme")) {
    std::size_t i = th.as_uint();
    // An index past the end of the theme list counts as no colour, so the caller's default stands.
    if (i < theme.size()) { color = theme[i]; found = true; }
  } else if (pugi::xml_attribute ix = node.attribute("indexed")) {
    found = IndexedColor(ix.as_int(), color);
  }
  // The tint applies to whichever source gave the colour; a missing attribute reads as 0.
  if (found) color = ApplyTint(color, node.attribute("tint").as_double());
  return found;
}

FontFormat ReadFont(const pugi::xml_node& f, const std::vector<long>& theme) {
  FontFormat font;
  if (auto n = f.child("name")) font.name = n.attribute("val").value();
  // The current size is the fallback, so an element without val leaves the font's default.
  if (auto n = f.child("sz")) font.size = n.attribute("val").as_double(font.size);
  // <b/> means on; <b val="0"/> means off.
  auto flag = [&](const char* tag) { auto n = f.child(tag); return n && n.attribute("val").as_bool(true); };
  font.bold = flag("b");
  font.italic = flag("i");
  font.strikethrough = flag("strike");
  if (auto u = f.child("u")) {
    // A bare <u/> has no val and reads as an empty string, which stands for a single underline; a
    // name the lookup does not know leaves the default.
    const char* v = u.attribute("val").value();
    if (const AlignEntry* e = UnderlineByName(*v ? v : "single")) font.underline = e->value;
  }
  long color = 0;
  if (ReadColor(f.child("color"), theme, color)) font.color = color;
  return font;
}

FillFormat ReadFill(const pugi::xml_node& f, const std::vector<long>& theme) {
  FillFormat fill;
  pugi::xml_node p = f.child("patternFill");
  if (!p) return fill;
  const PatternEntry* e = PatternByName(p.attribute("patternType").value());
  // An unknown pattern name is treated like "none": the cell gets the default fill, and its
  // colours are not read.
  if (!e || e->pattern == xlPatternNone) return fill;
  fill.pattern = e->pattern;
  // White stands in as the background when a pattern names none; for a solid fill hasBg decides
  // whether bg counts at all.
  long fg = 0, bg = 0xFFFFFF;
  bool hasFg = ReadColor(p.child("fgColor"), theme, fg);
  bool hasBg = ReadColor(p.child("bgColor"), theme, bg);
  // A solid fill shows its foreground; other patterns draw the foreground over the background.
  if (e->pattern == xlSolid) {
    fill.color = hasFg ? fg : hasBg ? bg : 0;
  } else {
    fill.color = bg;
    if (hasFg) fill.patternColor = fg;
  }
  return fill;
}

// The colour a conditional format's fill shows: its background colour (a solid dxf fill keeps it
// there), else its foreground; none without a fill or with the pattern "none".
std::optional<long> ReadDxfFill(const pugi::xml_node& dxf, const std::vector<long>& theme) {
  pugi::xml_node p = dxf.child("fill").child("patternFill");
  if (!p || std::strcmp(p.attribute("patternType").value(), "none") == 0) return std::nullopt;
  long color = 0;
  // The order is the reverse of ReadFill's solid case, where the foreground wins.
  if (ReadColor(p.child("bgColor"), theme, color) || ReadColor(p.child("fgColor"), theme, color)) return color;
  return std::nullopt;
}

BorderLine ReadLine(const pugi::xml_node& n, const std::vector<long>& theme) {
  BorderLine line;
  if (!n) return line;
  // A side without a recognised style returns the default line, and its colour is dropped with it.
  const BorderEntry* e = BorderByName(n.attribute("style").value());
  if (!e) return line;
  line.lineStyle = e->lineStyle;
  line.weight = e->weight;
  long color = 0;
  if (ReadColor(n.child("color"), theme, color)) line.color = color;
  return line;
}

void ReadBorder(const pugi::xml_node& b, const std::vector<long>& theme, BorderLine (&out)[kBorderSlots]) {
  // Either naming of the sides is accepted, left/right or start/end; left and right win when both
  // are present.
  out[kBorderLeft] = ReadLine(b.child("left") ? b.child("left") : b.child("start"), theme);
  out[kBorderRight] = ReadLine(b.child("right") ? b.child("right") : b.child("end"), theme);
  out[kBorderTop] = ReadLine(b.child("top"), theme);
  out[kBorderBottom] = ReadLine(b.child("bottom"), theme);
  // One <diagonal> element describes both diagonals, and the two flags on <border> choose which
  // slots receive it. Without its flag a slot keeps what the caller had there.
  BorderLine diagonal = ReadLine(b.child("diagonal"), theme);
  if (b.attribute("diagonalDown").as_bool()) out[kBorderDiagDown] = diagonal;
  if (b.attribute("diagonalUp").as_bool()) out[kBorderDiagUp] = diagonal;
}

// Keeps document order with one entry per element, because the formats refer to fonts and fills by
// position.
template <class T, class F>
std::vector<T> ReadList(const pugi::xml_node& parent, const char* tag, F read) {
  std::vector<T> out;
  for (pugi::xml_node n : parent.children(tag)) out.push_back(read(n));
  return out;
}

}  // namespace

// The position in the result is the number a theme="…" attribute carries: 0 gives lt1, 1 gives
// dk1, 4 gives accent1. Slots missing from the scheme keep their default. Values hold red in the
// low byte, so 0x7D491F is RGB 1F497D.
std::vector<long> ReadThemeColors(const std::string& themeXml) {
  // The host's default theme, for files without one.
  std::vector<long> colors = {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F,
                              0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7};
  pugi::xml_document doc;
  if (themeXml.empty() || !doc.load_buffer(themeXml.data(), themeXml.size())) return colors;
  // Matching on the local name finds the scheme whatever namespace prefix the part uses.
  pugi::xml_node scheme = doc.select_node("//*[local-name()='clrScheme']").node();
  if (!scheme) return colors;
  static const char* kSlots[] = {"lt1", "dk1", "lt2", "dk2", "accent1", "accent2",
                                 "accent3", "accent4", "accent5", "accent6"};
  for (std::size_t i = 0; i < 10; ++i) {
    for (pugi::xml_node n : scheme.children()) {
      // Drops the prefix before comparing, so "a:dk1" matches "dk1".
      const char* name = std::strchr(n.name(), ':');
      if (std::strcmp(name ? name + 1 : n.name(), kSlots[i]) != 0) continue;
      pugi::xml_node c = n.first_child();
      // A system colour has a name such as windowText in val and its last known RGB in lastClr, so
      // lastClr is preferred.
      const char* v = c.attribute("lastClr") ? c.attribute("lastClr").value() : c.attribute("val").value();
      ParseArgb(v, colors[i]);
    }
  }
  return colors;
}

// The theme list must be complete before this runs, since fonts, fills, borders and conditional
// formats resolve their theme colours here.
void ReadStyleSheet(const std::string& stylesXml, const std::vector<long>& theme, StyleTable& table,
                    ReadStyles& out) {
  pugi::xml_document doc;
  if (stylesXml.empty() || !LoadPart(doc, stylesXml)) return;
  pugi::xml_node root = doc.child("styleSheet");
  std::vector<std::pair<int, std::string>> numFmts;
  for (pugi::xml_node n : root.child("numFmts").children("numFmt"))
    numFmts.emplace_back(n.attribute("numFmtId").as_int(), n.attribute("formatCode").value());
  auto fonts = ReadList<FontFormat>(root.child("fonts"), "font", [&](auto n) { return ReadFont(n, theme); });
  auto fills = ReadList<FillFormat>(root.child("fills"), "fill", [&](auto n) { return ReadFill(n, theme); });
  // Borders stay as nodes and are read for each format that uses them. The nodes point into doc,
  // which has to outlive the list.
  std::vector<pugi::xml_node> borders;
  for (pugi::xml_node n : root.child("borders").children("border")) borders.push_back(n);

  for (pugi::xml_node dxf : root.child("dxfs").children("dxf")) {
    // An entry is added even when there is no fill, so dxfFills and dxfXml stay parallel and a
    // dxf's position finds both.
    out.dxfFills.push_back(ReadDxfFill(dxf, theme));
    std::ostringstream xml;
    // The element is saved as text because doc and its nodes are gone once this function returns.
    dxf.print(xml, "", pugi::format_raw);
    out.dxfXml.push_back(xml.str());
  }

  std::size_t index = 0;
  for (pugi::xml_node xf : root.child("cellXfs").children("xf")) {
    CellStyle s;
    // A missing id reads as 0 and so picks the first entry; an id beyond its list leaves that part
    // of the style at its default.
    std::size_t font = xf.attribute("fontId").as_uint(), fill = xf.attribute("fillId").as_uint(),
                border = xf.attribute("borderId").as_uint();
    if (font < fonts.size()) s.font = fonts[font];
    if (fill < fills.size()) s.fill = fills[fill];
    if (border < borders.size()) ReadBorder(borders[border], theme, s.borders);
    int numFmt = xf.attribute("numFmtId").as_int();
    // The file's own codes are applied over the built-in one, and the last of several with the
    // same id wins. If neither gives a code, the style's default format remains.
    std::string code = BuiltinNumberFormat(numFmt);
    for (const auto& [id, c] : numFmts)
      if (id == numFmt) code = c;
    if (!code.empty()) s.numberFormat = code;
    if (pugi::xml_node a = xf.child("alignment")) {
      if (const AlignEntry* e = HorizontalByName(a.attribute("horizontal").value())) s.horizontal = e->value;
      if (const AlignEntry* e = VerticalByName(a.attribute("vertical").value())) s.vertical = e->value;
      s.wrapText = a.attribute("wrapText").as_bool();
      s.shrinkToFit = a.attribute("shrinkToFit").as_bool();
      s.indent = a.attribute("indent").as_int();
      // For example, 45 stays 45, 135 becomes 90 - 135 = -45, and 255 passes through unchanged.
      int rotation = a.attribute("textRotation").as_int();
      // 91…180 in the file are -1…-90 degrees; 255 is vertical text.
      s.orientation = rotation > 90 && rotation <= 180 ? 90 - rotation : rotation;
    }
    if (pugi::xml_node p = xf.child("protection")) {
      // Inside a <protection> element a missing locked means locked, while a missing hidden means
      // not hidden.
      s.locked = p.attribute("locked").as_bool(true);
      s.formulaHidden = p.attribute("hidden").as_bool();
    }
    // The first format is the workbook's normal format.
    StyleId id = kDefaultStyle;
    if (index == 0) table.SetDefault(s);
    else id = table.Intern(s);
    // One id and one date flag are added for every xf, even when styles repeat, so a cell's style
    // index can look up both lists directly.
    out.ids.push_back(id);
    out.dateXf.push_back(IsDateFormat(s.numberFormat));
    ++index;
  }
}

}  // namespace xl::xlsx
