// Reading styles.xml and the theme's colours into the workbook's style table.
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <tuple>

#include "platform/xl/files/package/xlsx_namespaces.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/model/number_format.h"

namespace xl::xlsx {
namespace {

// A colour element (<color rgb=…/>, theme=… with tint, indexed=…); false when it names none.
bool ReadColor(const pugi::xml_node& node, const FileColors& colors, long& color) {
  if (!node) return false;
  auto value = [&](const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    return a ? a.value() : nullptr;
  };
  return FileColor(value("rgb"), value("theme"), value("indexed"), value("tint"), colors, color);
}

// The font the format assumes where a file has no styles part, and a font names no face of its own
// in a file whose first font names none either.
constexpr const char* kFileDefaultFont = "Calibri";

// defaultName: the face of a font that names none, the file's default font.
FontFormat ReadFont(const pugi::xml_node& f, const FileColors& colors, const std::string& defaultName) {
  FontFormat font;
  font.name = defaultName;
  if (auto n = f.child("name")) font.name = n.attribute("val").value();
  if (auto n = f.child("sz")) font.size = n.attribute("val").as_double(font.size);
  // <b/> means on; <b val="0"/> means off.
  auto flag = [&](const char* tag) { auto n = f.child(tag); return n && n.attribute("val").as_bool(true); };
  font.bold = flag("b");
  font.italic = flag("i");
  font.strikethrough = flag("strike");
  if (auto u = f.child("u")) {
    const char* v = u.attribute("val").value();
    if (const AlignEntry* e = UnderlineByName(*v ? v : "single")) font.underline = e->value;
  }
  long color = 0;
  if (ReadColor(f.child("color"), colors, color)) font.color = color;
  const std::string_view raised = f.child("vertAlign").attribute("val").value();
  font.superscript = raised == "superscript";
  font.subscript = raised == "subscript";
  return font;
}

FillFormat ReadFill(const pugi::xml_node& f, const FileColors& colors) {
  FillFormat fill;
  pugi::xml_node p = f.child("patternFill");
  if (!p) return fill;
  const PatternEntry* e = PatternByName(p.attribute("patternType").value());
  if (!e || e->pattern == xlPatternNone) return fill;
  fill.pattern = e->pattern;
  long fg = 0, bg = 0xFFFFFF;
  bool hasFg = ReadColor(p.child("fgColor"), colors, fg);
  bool hasBg = ReadColor(p.child("bgColor"), colors, bg);
  // A solid fill shows its foreground; other patterns draw the foreground over the background.
  if (e->pattern == xlSolid) {
    fill.color = hasFg ? fg : hasBg ? bg : 0;
  } else {
    // Without a background colour of its own a pattern lies over the automatic one.
    fill.color = bg;
    fill.colorAutomatic = !hasBg;
    if (hasFg) fill.patternColor = fg;
  }
  return fill;
}

// The colour a conditional format's fill shows: its background colour (a solid dxf fill keeps it
// there), else its foreground; none without a fill or with the pattern "none".
std::optional<long> ReadDxfFill(const pugi::xml_node& dxf, const FileColors& colors) {
  pugi::xml_node p = dxf.child("fill").child("patternFill");
  if (!p || std::strcmp(p.attribute("patternType").value(), "none") == 0) return std::nullopt;
  long color = 0;
  if (ReadColor(p.child("bgColor"), colors, color) || ReadColor(p.child("fgColor"), colors, color)) return color;
  return std::nullopt;
}

BorderLine ReadLine(const pugi::xml_node& n, const FileColors& colors);

// What a conditional format shows beside its fill: each part only where its dxf sets it (a font
// colour, <b/> or <b val="0"/>, an edge with a line style, a number format).
ConditionFormat ReadDxfFormat(const pugi::xml_node& dxf, const FileColors& colors) {
  ConditionFormat format;
  const pugi::xml_node font = dxf.child("font");
  if (long color = 0; ReadColor(font.child("color"), colors, color)) format.fontColor = color;
  if (pugi::xml_node b = font.child("b")) format.bold = b.attribute("val").as_bool(true);
  if (pugi::xml_node i = font.child("i")) format.italic = i.attribute("val").as_bool(true);
  const pugi::xml_node border = dxf.child("border");
  const std::pair<int, const char*> edges[] = {
      {kBorderLeft, "left"}, {kBorderTop, "top"}, {kBorderRight, "right"}, {kBorderBottom, "bottom"}};
  for (const auto& [slot, name] : edges)
    if (pugi::xml_node edge = border.child(name); edge && BorderByName(edge.attribute("style").value()))
      format.borders[slot] = ReadLine(edge, colors);
  if (pugi::xml_node n = dxf.child("numFmt")) {
    if (pugi::xml_attribute code = n.attribute("formatCode")) format.numberFormat = code.value();
    else if (const std::string builtin = BuiltinNumberFormat(n.attribute("numFmtId").as_int(-1)); !builtin.empty())
      format.numberFormat = builtin;
  }
  return format;
}

BorderLine ReadLine(const pugi::xml_node& n, const FileColors& colors) {
  BorderLine line;
  if (!n) return line;
  const BorderEntry* e = BorderByName(n.attribute("style").value());
  if (!e) return line;
  line.lineStyle = e->lineStyle;
  line.weight = e->weight;
  long color = 0;
  if (ReadColor(n.child("color"), colors, color)) line.color = color;
  return line;
}

void ReadBorder(const pugi::xml_node& b, const FileColors& colors, BorderLine (&out)[kBorderSlots]) {
  out[kBorderLeft] = ReadLine(b.child("left") ? b.child("left") : b.child("start"), colors);
  out[kBorderRight] = ReadLine(b.child("right") ? b.child("right") : b.child("end"), colors);
  out[kBorderTop] = ReadLine(b.child("top"), colors);
  out[kBorderBottom] = ReadLine(b.child("bottom"), colors);
  BorderLine diagonal = ReadLine(b.child("diagonal"), colors);
  if (b.attribute("diagonalDown").as_bool()) out[kBorderDiagDown] = diagonal;
  if (b.attribute("diagonalUp").as_bool()) out[kBorderDiagUp] = diagonal;
}

template <class T, class F>
std::vector<T> ReadList(const pugi::xml_node& parent, const char* tag, F read) {
  std::vector<T> out;
  for (pugi::xml_node n : parent.children(tag)) out.push_back(read(n));
  return out;
}

std::string NodeXml(const pugi::xml_node& node) {
  std::ostringstream xml;
  node.print(xml, "", pugi::format_raw);
  return xml.str();
}

// Whether entry `index` of the workbook's own palette is a colour other than the default palette's.
bool OwnPaletteColor(const std::vector<long>& palette, int index) {
  long own = 0, standard = 0;
  return index >= 0 && index < 64 && IndexedColor(index, palette, own) && IndexedColor(index, {}, standard) &&
         own != standard;
}

// An element as the file wrote it, to be written again; "" for one that uses a name of another
// namespace, whose declaration the styles part written would lack, for one that names an entry the
// workbook's own palette changed (the part written has the default palette, so the element is
// written with the colour it shows), and for an empty one unless keepEmpty (an empty fill or
// border says nothing, and some readers refuse an empty fill; an empty font is a font of no face,
// size or colour of its own, as spreadsheets of online programs write).
std::string OwnElementXml(const pugi::xml_node& node, const std::vector<long>& palette, bool keepEmpty = false) {
  if (!node.first_child() && !keepEmpty) return "";
  bool foreign = false;
  struct Walker : pugi::xml_tree_walker {
    bool& foreign;
    const std::vector<long>& palette;
    Walker(bool& f, const std::vector<long>& p) : foreign(f), palette(p) {}
    bool for_each(pugi::xml_node& n) override {
      if (std::strchr(n.name(), ':')) foreign = true;
      for (pugi::xml_attribute a : n.attributes())
        if (std::strchr(a.name(), ':') || (std::strcmp(a.name(), "indexed") == 0 && OwnPaletteColor(palette, a.as_int())))
          foreign = true;
      return !foreign;
    }
  } walker(foreign, palette);
  if (std::strchr(node.name(), ':')) return "";
  for (pugi::xml_attribute a : node.attributes())
    if (std::strchr(a.name(), ':')) return "";
  pugi::xml_node copy = node;
  copy.traverse(walker);
  return foreign ? "" : NodeXml(node);
}

// The number format of a format record: a code the file defines itself, else a built-in format by
// its id, shown through the host's own table and kept as that id (General, id 0, needs none).
// True where the file gave the format the empty code, which shows as General.
bool ReadNumberFormat(int id, const std::map<int, std::string>& numFmts, CellStyle& s) {
  if (auto own = numFmts.find(id); own != numFmts.end()) {
    if (!own->second.empty()) s.numberFormat = own->second;
    return own->second.empty();
  }
  if (id <= 0 || id >= kFirstCustomNumberFormat) return false;
  const std::string code = BuiltinNumberFormat(id);
  if (!code.empty()) s.numberFormat = code;
  s.numberFormatId = id;
  return false;
}

// The named cell styles: each record of cellStyleXfs with what its ids name, and the cellStyles
// list. A file with no list of names keeps none.
void ReadNamedStyles(const pugi::xml_node& root, const std::map<int, std::string>& numFmts,
                     CarriedNamedStyles& out) {
  pugi::xml_node names = root.child("cellStyles");
  if (!names || !root.child("cellStyleXfs").child("xf")) return;
  // Each element of a list as XML, made once however many styles use it.
  auto list = [&](const char* name, const char* tag) {
    std::vector<std::string> xml;
    for (pugi::xml_node n : root.child(name).children(tag)) xml.push_back(NodeXml(n));
    return xml;
  };
  const std::vector<std::string> fonts = list("fonts", "font"), fills = list("fills", "fill"),
                                 borders = list("borders", "border");
  auto nth = [](const std::vector<std::string>& xml, const pugi::xml_node& xf, const char* id) {
    const std::size_t i = xf.attribute(id).as_uint();
    return i < xml.size() ? xml[i] : std::string();
  };
  for (pugi::xml_node xf : root.child("cellStyleXfs").children("xf")) {
    CarriedNamedStyles::Record r;
    r.xf = NodeXml(xf);
    r.font = nth(fonts, xf, "fontId");
    r.fill = nth(fills, xf, "fillId");
    r.border = nth(borders, xf, "borderId");
    if (auto own = numFmts.find(xf.attribute("numFmtId").as_int()); own != numFmts.end()) r.numberFormat = own->second;
    out.records.push_back(std::move(r));
  }
  out.cellStyles = NodeXml(names);
  for (pugi::xml_attribute a : root.attributes()) {
    const std::string_view name = a.name();
    if (name.starts_with("xmlns:") || name.ends_with(":Ignorable")) out.namespaces.emplace_back(a.name(), a.value());
  }
}

}  // namespace

std::vector<long> ReadThemeColors(const std::string& themeXml) {
  // The host's default theme, for files without one.
  std::vector<long> colors = {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0,
                              0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7, 0xFF0000, 0x800080};
  pugi::xml_document doc;
  if (themeXml.empty() || !doc.load_buffer(themeXml.data(), themeXml.size())) return colors;
  pugi::xml_node scheme = doc.select_node("//*[local-name()='clrScheme']").node();
  if (!scheme) return colors;
  static const char* kSlots[] = {"lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",
                                 "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  for (std::size_t i = 0; i < std::size(kSlots); ++i) {
    for (pugi::xml_node n : scheme.children()) {
      const char* name = std::strchr(n.name(), ':');
      if (std::strcmp(name ? name + 1 : n.name(), kSlots[i]) != 0) continue;
      pugi::xml_node c = n.first_child();
      const char* v = c.attribute("lastClr") ? c.attribute("lastClr").value() : c.attribute("val").value();
      ParseArgb(v, colors[i]);
    }
  }
  return colors;
}

bool ReadStyleSheet(const std::string& stylesXml, const std::vector<long>& theme, StyleTable& table,
                    ReadStyles& out) {
  out.colors.theme = theme;
  pugi::xml_document doc;
  // Without a styles part, or with one that lists no cell format, every cell shows the format's
  // default font.
  const auto formatDefault = [&table] {
    CellStyle normal;
    normal.font.name = kFileDefaultFont;
    table.SetDefault(normal);
  };
  if (stylesXml.empty()) {
    formatDefault();
    return true;
  }
  if (!LoadPart(doc, stylesXml)) return false;
  pugi::xml_node root = doc.child("styleSheet");
  if (!root.child("cellXfs").child("xf")) formatDefault();
  // The workbook's own legacy palette, which indexed colours name in place of the default one.
  for (pugi::xml_node c : root.child("colors").child("indexedColors").children("rgbColor")) {
    long color = 0;  // an entry that names no colour shows black
    ParseArgb(c.attribute("rgb").value(), color);
    out.colors.palette.push_back(color);
  }
  // The palette goes back with the workbook, so the elements naming its entries are kept as written.
  if (!out.colors.palette.empty()) out.paletteXml = OwnElementXml(root.child("colors"), {});
  const std::vector<long>& elementPalette = out.paletteXml.empty() ? out.colors.palette : std::vector<long>{};
  const FileColors& colors = out.colors;
  std::map<int, std::string> numFmts;
  for (pugi::xml_node n : root.child("numFmts").children("numFmt"))
    numFmts.emplace(n.attribute("numFmtId").as_int(), n.attribute("formatCode").value());
  // A font that names no face shows the file's default font, its first one.
  const pugi::xml_node firstFont = root.child("fonts").child("font");
  const std::string defaultName =
      firstFont.child("name") ? firstFont.child("name").attribute("val").value() : kFileDefaultFont;
  std::vector<pugi::xml_node> fontNodes, fillNodes, borders;
  for (pugi::xml_node n : root.child("fonts").children("font")) fontNodes.push_back(n);
  for (pugi::xml_node n : root.child("fills").children("fill")) fillNodes.push_back(n);
  for (pugi::xml_node n : root.child("borders").children("border")) borders.push_back(n);
  auto fonts = ReadList<FontFormat>(root.child("fonts"), "font", [&](auto n) { return ReadFont(n, colors, defaultName); });
  auto fills = ReadList<FillFormat>(root.child("fills"), "fill", [&](auto n) { return ReadFill(n, colors); });
  // The file's own elements, made once for each combination the cell formats use.
  std::map<std::tuple<std::size_t, std::size_t, std::size_t, bool>, std::shared_ptr<const FileStyleElements>> elements;
  auto fileElements = [&](std::size_t font, std::size_t fill, std::size_t border, bool emptyCode, const CellStyle& s) {
    auto& kept = elements[{font, fill, border, emptyCode}];
    if (!kept) {
      auto e = std::make_shared<FileStyleElements>();
      e->font = s.font;
      e->fill = s.fill;
      std::copy(std::begin(s.borders), std::end(s.borders), std::begin(e->borders));
      if (font < fontNodes.size()) e->fontXml = OwnElementXml(fontNodes[font], elementPalette, true);
      if (fill < fillNodes.size()) e->fillXml = OwnElementXml(fillNodes[fill], elementPalette);
      if (border < borders.size()) e->borderXml = OwnElementXml(borders[border], elementPalette);
      e->palette = out.paletteXml;
      e->numberFormatEmpty = emptyCode;
      kept = std::move(e);
    }
    return kept;
  };

  for (pugi::xml_node dxf : root.child("dxfs").children("dxf")) {
    out.dxfFills.push_back(ReadDxfFill(dxf, colors));
    out.dxfFormats.push_back(ReadDxfFormat(dxf, colors));
    out.dxfXml.push_back(NodeXml(dxf));
  }
  ReadNamedStyles(root, numFmts, out.namedStyles);

  std::size_t index = 0;
  for (pugi::xml_node xf : root.child("cellXfs").children("xf")) {
    CellStyle s;
    std::size_t font = xf.attribute("fontId").as_uint(), fill = xf.attribute("fillId").as_uint(),
                border = xf.attribute("borderId").as_uint();
    if (font < fonts.size()) s.font = fonts[font];
    if (fill < fills.size()) s.fill = fills[fill];
    if (border < borders.size()) ReadBorder(borders[border], colors, s.borders);
    const bool emptyCode = ReadNumberFormat(xf.attribute("numFmtId").as_int(), numFmts, s);
    // A cell's format names its style only where the workbook has that style.
    const std::size_t named = xf.attribute("xfId").as_uint();
    if (named < out.namedStyles.records.size()) s.namedStyle = static_cast<int>(named);
    if (pugi::xml_node a = xf.child("alignment")) {
      if (const AlignEntry* e = HorizontalByName(a.attribute("horizontal").value())) s.horizontal = e->value;
      if (const AlignEntry* e = VerticalByName(a.attribute("vertical").value())) s.vertical = e->value;
      s.wrapText = a.attribute("wrapText").as_bool();
      s.shrinkToFit = a.attribute("shrinkToFit").as_bool();
      s.justifyLastLine = a.attribute("justifyLastLine").as_bool();
      if (const int order = a.attribute("readingOrder").as_int(); order == 1 || order == 2) s.readingOrder = order;
      s.indent = a.attribute("indent").as_int();
      int rotation = a.attribute("textRotation").as_int();
      // 91…180 in the file are -1…-90 degrees; 255 is vertical text.
      s.orientation = rotation > 90 && rotation <= 180 ? 90 - rotation : rotation;
    }
    if (pugi::xml_node p = xf.child("protection")) {
      s.locked = p.attribute("locked").as_bool(true);
      s.formulaHidden = p.attribute("hidden").as_bool();
    }
    s.file = fileElements(font, fill, border, emptyCode, s);
    // The first format is the workbook's normal format.
    StyleId id = kDefaultStyle;
    if (index == 0) table.SetDefault(s);
    else id = table.Intern(s);
    out.ids.push_back(id);
    out.dateXf.push_back(IsDateFormat(s.numberFormat));
    ++index;
  }
  return true;
}

}  // namespace xl::xlsx
