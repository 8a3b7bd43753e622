// The references a chart part holds (its c:f formulas: series names, values and categories, in the
// order of the part), read into the chart the sheet holds and written back once they moved.
#include <pugixml.hpp>

#include <cstring>
#include <functional>
#include <sstream>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_read.h"

namespace xl::xlsx {
namespace {

// Visits the formula elements of a chart part in document order.
void ForEachFormula(pugi::xml_node node, const std::function<void(pugi::xml_node)>& visit) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::strcmp(LocalName(child), "f") == 0) visit(child);
    else ForEachFormula(child, visit);
  }
}

}  // namespace

std::vector<std::string> ChartFormulas(const std::string& chartXml) {
  std::vector<std::string> formulas;
  pugi::xml_document doc;
  if (!doc.load_buffer(chartXml.data(), chartXml.size())) return formulas;
  ForEachFormula(doc, [&](pugi::xml_node f) { formulas.emplace_back(f.child_value()); });
  return formulas;
}

std::string WithChartFormulas(const std::string& chartXml, const std::vector<std::string>& formulas) {
  pugi::xml_document doc;
  if (!doc.load_buffer(chartXml.data(), chartXml.size(), pugi::parse_default | pugi::parse_declaration)) return chartXml;
  std::size_t i = 0;
  ForEachFormula(doc, [&](pugi::xml_node f) {
    if (i < formulas.size()) f.text().set(formulas[i].c_str());
    ++i;
  });
  if (i != formulas.size()) return chartXml;  // not the part the formulas were read from
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace xl::xlsx
