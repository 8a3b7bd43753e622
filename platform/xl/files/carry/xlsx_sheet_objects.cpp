// Hyperlinks, the autofilter and the tables of a sheet part, read into the model and written from
// it. Reading takes their elements out of what the sheet carries; a table keeps its part, written
// again with the name, range, header and totals rows and style the model holds.
#include <pugixml.hpp>

#include <cstring>
#include <sstream>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/package/xlsx_namespaces.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

std::string Print(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// The value of an element's r:id, whatever prefix the file gives the relationships namespace.
std::string IdOf(const pugi::xml_node& node) { return PrefixedAttribute(node, "id"); }

void ReadHyperlinks(const pugi::xml_node& list, const std::map<std::string, CarriedRelationship>& rels,
                    Worksheet& sheet) {
  for (pugi::xml_node h : list.children("hyperlink")) {
    HyperlinkData link;
    if (!ParseArea(h.attribute("ref").value(), link.area)) continue;
    if (auto it = rels.find(IdOf(h)); it != rels.end()) link.address = it->second.target;
    link.subAddress = h.attribute("location").value();
    link.screenTip = DecodeCharacterEscapes(h.attribute("tooltip").value());
    link.textToDisplay = DecodeCharacterEscapes(h.attribute("display").value());
    // A link that only shows a tip over its cells is kept too.
    if (!link.address.empty() || !link.subAddress.empty() || !link.screenTip.empty())
      sheet.HyperlinkList().push_back(std::move(link));
  }
}

void ReadAutoFilter(const pugi::xml_node& filter, Worksheet& sheet) {
  AutoFilterData data;
  if (!ParseArea(filter.attribute("ref").value(), data.range)) return;
  for (pugi::xml_node c : filter.children()) {
    if (c.type() != pugi::node_element) continue;
    const bool column = std::strcmp(c.name(), "filterColumn") == 0;
    data.columns.push_back({column ? c.attribute("colId").as_int(-1) : -1, Print(c)});
  }
  sheet.AutoFilterState() = std::move(data);
}

// False when the part is no table.
bool ReadTable(const std::string& xml, Worksheet& sheet) {
  pugi::xml_document doc;
  if (!LoadPart(doc, xml)) return false;
  pugi::xml_node t = doc.child("table");
  ListObjectData table;
  if (!t || !ParseArea(t.attribute("ref").value(), table.range)) return false;
  table.name = t.attribute("displayName").value();
  if (table.name.empty()) table.name = t.attribute("name").value();
  table.headerRow = t.attribute("headerRowCount").as_int(1) != 0;
  table.totalsRow = t.attribute("totalsRowCount").as_int(0) != 0;
  table.style = t.child("tableStyleInfo").attribute("name").value();
  table.partXml = xml;
  sheet.ListObjectList().push_back(std::move(table));
  return true;
}

}  // namespace

void ReadSheetObjects(const ZipPackage& zip, const std::string& sheetPart, CarriedSheet& carried, Worksheet& sheet,
                      HeldParts& held) {
  std::map<std::string, CarriedRelationship> rels;
  for (CarriedRelationship& r : ReadCarriedRelationships(zip, sheetPart)) rels[r.id] = std::move(r);
  std::erase_if(carried.elements, [&](const CarriedElement& e) {
    if (e.name != "hyperlinks" && e.name != "autoFilter" && e.name != "tableParts") return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(e.xml.data(), e.xml.size())) return true;
    pugi::xml_node node = doc.first_child();
    if (e.name == "hyperlinks") {
      ReadHyperlinks(node, rels, sheet);
    } else if (e.name == "autoFilter") {
      ReadAutoFilter(node, sheet);
    } else {
      // A table whose part the package lacks is none; one it holds that cannot be read as a table
      // (cut short, empty, no table) is left out: the sheet's list of tables no longer names it.
      for (pugi::xml_node part : node.children("tablePart")) {
        auto it = rels.find(IdOf(part));
        if (it == rels.end() || it->second.external || !zip.Has(it->second.target)) continue;
        std::string xml;
        if (!zip.Read(it->second.target, xml) || !ReadTable(xml, sheet)) held.LeaveOut(it->second.target);
      }
    }
    return true;
  });
}

std::string TablePartXml(const ListObjectData& table, const std::string& name, long id) {
  pugi::xml_document doc;
  if (table.partXml.empty() || !LoadPart(doc, table.partXml) || !doc.child("table")) {
    doc.reset();
    pugi::xml_node t = doc.append_child("table");
    t.append_attribute("xmlns") = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  }
  pugi::xml_node t = doc.child("table");
  const std::string ref = AreaAddress(table.range, false, false);
  auto set = [&](const char* attribute, const std::string& value) {
    if (!t.attribute(attribute)) t.append_attribute(attribute);
    t.attribute(attribute).set_value(value.c_str());
  };
  set("id", std::to_string(id));
  set("name", name);
  set("displayName", name);
  set("ref", ref);
  if (table.headerRow) t.remove_attribute("headerRowCount");
  else set("headerRowCount", "0");
  // A table without totals keeps the count of 0 its file may give.
  if (table.totalsRow) set("totalsRowCount", "1");
  else if (t.attribute("totalsRowCount")) set("totalsRowCount", "0");
  // The table's own filter covers it without its totals row.
  if (pugi::xml_node filter = t.child("autoFilter")) {
    Area cover = table.range;
    if (table.totalsRow && cover.row2 > cover.row1) --cover.row2;
    filter.attribute("ref").set_value(AreaAddress(cover, false, false).c_str());
  }
  if (!table.style.empty()) {
    pugi::xml_node info = t.child("tableStyleInfo");
    if (!info) info = t.append_child("tableStyleInfo");
    if (!info.attribute("name")) info.append_attribute("name");
    info.attribute("name").set_value(table.style.c_str());
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace xl::xlsx
