// What the writer library cannot write put into the styles part it made, from the file the
// workbook came from: the named cell styles (the fonts, fills, borders and number formats they use
// added to the part's lists, their records in place of the library's cellStyleXfs, their names in
// place of its cellStyles, and the namespaces the file declared for them on the part's root), and
// the file's own font, fill and border elements of the cell formats.
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/parts/xlsx_write.h"

namespace xl::xlsx {
namespace {

void SetCount(pugi::xml_node list, const char* tag) {
  const auto all = list.children(tag);
  list.remove_attribute("count");
  list.prepend_attribute("count") = static_cast<unsigned>(std::distance(all.begin(), all.end()));
}

void SetNumber(pugi::xml_node node, const char* name, unsigned value) {
  if (!node.attribute(name)) node.append_attribute(name);
  node.attribute(name) = value;
}

// A list of the part (fonts, fills, borders) taking elements as XML, each distinct one once; the
// index of an element added, 0 (the list's first) for none.
class ElementList {
 public:
  ElementList(pugi::xml_node sheet, const char* list, const char* tag) : list_(sheet.child(list)), tag_(tag) {
    for ([[maybe_unused]] pugi::xml_node n : list_.children(tag)) ++size_;
  }
  unsigned Add(const std::string& xml) {
    if (xml.empty() || !list_) return 0;
    if (auto it = added_.find(xml); it != added_.end()) return it->second;
    pugi::xml_document element;
    if (!element.load_buffer(xml.data(), xml.size()) || !element.first_child()) return 0;
    list_.append_copy(element.first_child());
    added_.emplace(xml, size_);
    return size_++;
  }
  ~ElementList() {
    if (list_ && !added_.empty()) SetCount(list_, tag_);
  }

 private:
  pugi::xml_node list_;
  const char* tag_;
  unsigned size_ = 0;
  std::map<std::string, unsigned> added_;
};

// The id of a number format code of the file's own: the part's own id for the code, else a new one.
unsigned NumberFormatId(pugi::xml_node sheet, const std::string& code) {
  pugi::xml_node list = sheet.child("numFmts");
  if (!list) list = sheet.prepend_child("numFmts");
  unsigned next = kFirstCustomNumberFormat;
  for (pugi::xml_node n : list.children("numFmt")) {
    if (code == n.attribute("formatCode").value()) return n.attribute("numFmtId").as_uint();
    next = std::max(next, n.attribute("numFmtId").as_uint() + 1);
  }
  pugi::xml_node added = list.append_child("numFmt");
  added.append_attribute("numFmtId") = next;
  added.append_attribute("formatCode") = code.c_str();
  SetCount(list, "numFmt");
  return next;
}

}  // namespace

std::string AddNamedStyles(const std::string& stylesXml, const CarriedNamedStyles& named) {
  pugi::xml_document doc;
  if (named.Empty() ||
      !doc.load_buffer(stylesXml.data(), stylesXml.size(), pugi::parse_default | pugi::parse_declaration))
    return stylesXml;
  pugi::xml_node sheet = doc.child("styleSheet");
  pugi::xml_node records = sheet.child("cellStyleXfs"), names = sheet.child("cellStyles");
  pugi::xml_document givenNames;
  if (!records || !names || !givenNames.load_buffer(named.cellStyles.data(), named.cellStyles.size()))
    return stylesXml;
  {
    ElementList fonts(sheet, "fonts", "font"), fills(sheet, "fills", "fill"), borders(sheet, "borders", "border");
    while (records.first_child()) records.remove_child(records.first_child());
    for (const CarriedNamedStyles::Record& r : named.records) {
      pugi::xml_document given;
      pugi::xml_node xf = given.load_buffer(r.xf.data(), r.xf.size()) && given.child("xf")
                              ? records.append_copy(given.child("xf"))
                              : records.append_child("xf");
      SetNumber(xf, "fontId", fonts.Add(r.font));
      SetNumber(xf, "fillId", fills.Add(r.fill));
      SetNumber(xf, "borderId", borders.Add(r.border));
      if (!r.numberFormat.empty()) SetNumber(xf, "numFmtId", NumberFormatId(sheet, r.numberFormat));
      else if (!xf.attribute("numFmtId")) SetNumber(xf, "numFmtId", 0);
    }
    SetCount(records, "xf");
  }
  sheet.insert_copy_after(givenNames.first_child(), names);
  sheet.remove_child(names);
  // The namespaces the styles' XML may use, as the file declared them.
  for (const auto& [name, value] : named.namespaces)
    if (!sheet.attribute(name.c_str())) sheet.append_attribute(name.c_str()) = value.c_str();
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

std::string AddPalette(const std::string& stylesXml, const std::string& palette) {
  pugi::xml_document doc, given;
  if (palette.empty() || !given.load_buffer(palette.data(), palette.size()) || !given.first_child() ||
      !doc.load_buffer(stylesXml.data(), stylesXml.size(), pugi::parse_default | pugi::parse_declaration))
    return stylesXml;
  pugi::xml_node sheet = doc.child("styleSheet");
  if (pugi::xml_node written = sheet.child("colors")) sheet.remove_child(written);
  // <colors> comes last but for the extension list.
  if (pugi::xml_node ext = sheet.child("extLst")) sheet.insert_copy_before(given.first_child(), ext);
  else sheet.append_copy(given.first_child());
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

bool KeepFileElements(std::string& stylesXml, std::vector<SheetCells>& sheets, const StyleTable& table,
                      const std::string& palette) {
  bool any = table.Get(kDefaultStyle).file != nullptr;
  for (SheetCells& cells : sheets) cells.VisitFormats([&](StyleId style, int&) { any = any || table.Get(style).file; });
  pugi::xml_document doc;
  if (!any || !doc.load_buffer(stylesXml.data(), stylesXml.size(), pugi::parse_default | pugi::parse_declaration))
    return false;
  pugi::xml_node sheet = doc.child("styleSheet");
  pugi::xml_node list = sheet.child("cellXfs");
  std::vector<pugi::xml_node> xfs;
  for (pugi::xml_node x : list.children("xf")) xfs.push_back(x);
  // The style each format number stands for. The library gives one number to styles that look the
  // same; those the file wrote apart (a theme colour and the colour it shows) get a copy each.
  std::map<int, StyleId> byXf{{0, kDefaultStyle}};
  std::map<std::pair<int, const FileStyleElements*>, int> copies;
  for (SheetCells& cells : sheets)
    cells.VisitFormats([&](StyleId style, int& xf) {
      if (xf < 0 || static_cast<std::size_t>(xf) >= xfs.size()) return;
      auto [it, added] = byXf.emplace(xf, style);
      if (added || table.Get(it->second).file == table.Get(style).file) return;
      auto [copy, made] = copies.emplace(std::pair{xf, table.Get(style).file.get()}, 0);
      if (made) {
        copy->second = static_cast<int>(xfs.size());
        xfs.push_back(list.append_copy(xfs[static_cast<std::size_t>(xf)]));
        byXf.emplace(copy->second, style);
      }
      xf = copy->second;
    });
  if (!copies.empty()) SetCount(list, "xf");
  {
    ElementList fonts(sheet, "fonts", "font"), fills(sheet, "fills", "fill"), borders(sheet, "borders", "border");
    for (const auto& [xf, style] : byXf) {
      const CellStyle& s = table.Get(style);
      if (!s.file || static_cast<std::size_t>(xf) >= xfs.size()) continue;
      const FileStyleElements& file = *s.file;
      // Elements naming entries of another workbook's palette would show other colours here.
      if (!file.palette.empty() && file.palette != palette) continue;
      pugi::xml_node x = xfs[static_cast<std::size_t>(xf)];
      // Each element the format still has as it was read goes back as the file wrote it.
      auto keep = [&](const std::string& xml, ElementList& elements, const char* id) {
        if (xml.empty()) return;
        if (const unsigned index = elements.Add(xml)) SetNumber(x, id, index);
      };
      // The workbook's normal font and border are the lists' first elements, which readers take for
      // a cell of no format: they are replaced where they stand.
      auto replace = [&](const std::string& xml, const char* listName, const char* tag, const char* id) {
        pugi::xml_document given;
        if (xml.empty() || !given.load_buffer(xml.data(), xml.size()) || !given.first_child()) return;
        unsigned index = x.attribute(id).as_uint();
        for (pugi::xml_node n : sheet.child(listName).children(tag))
          if (index-- == 0) {
            n.parent().insert_copy_before(given.first_child(), n);
            n.parent().remove_child(n);
            return;
          }
      };
      if (s.font == file.font) xf == 0 ? replace(file.fontXml, "fonts", "font", "fontId") : keep(file.fontXml, fonts, "fontId");
      if (s.fill == file.fill) keep(file.fillXml, fills, "fillId");
      if (std::equal(std::begin(s.borders), std::end(s.borders), std::begin(file.borders)))
        xf == 0 ? replace(file.borderXml, "borders", "border", "borderId") : keep(file.borderXml, borders, "borderId");
      if (file.numberFormatEmpty && s.numberFormat == "General" && s.numberFormatId < 0)
        SetNumber(x, "numFmtId", NumberFormatId(sheet, ""));
    }
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  stylesXml = out.str();
  return true;
}

}  // namespace xl::xlsx
