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

// Visits the formula elements of a chart part in document order, without recursion: a chart may
// nest deeper than a stack allows.
void ForEachFormula(pugi::xml_node root, const std::function<void(pugi::xml_node)>& visit) {
  for (pugi::xml_node n = root.first_child(); n;) {
    if (n.type() == pugi::node_element) {
      if (std::strcmp(LocalName(n), "f") == 0) {
        visit(n);
      } else if (n.first_child()) {
        n = n.first_child();
        continue;
      }
    }
    while (n != root && !n.next_sibling()) n = n.parent();
    n = n == root ? pugi::xml_node() : n.next_sibling();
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
