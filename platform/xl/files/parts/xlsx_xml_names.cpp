// The names of elements and attributes whatever prefix a part gives their namespace.
#include <cstring>

#include "platform/xl/files/parts/xlsx_read.h"

namespace xl::xlsx {

const char* LocalName(const pugi::xml_node& n) {
  const char* colon = std::strchr(n.name(), ':');
  return colon ? colon + 1 : n.name();
}

pugi::xml_node LocalChild(const pugi::xml_node& parent, const char* name) {
  for (pugi::xml_node c : parent.children())
    if (std::strcmp(LocalName(c), name) == 0) return c;
  return pugi::xml_node();
}

std::string PrefixedAttribute(const pugi::xml_node& node, const char* localName) {
  for (pugi::xml_attribute a : node.attributes()) {
    const char* colon = std::strchr(a.name(), ':');
    if (colon && std::strcmp(colon + 1, localName) == 0 && std::strncmp(a.name(), "xmlns:", 6) != 0) return a.value();
  }
  return "";
}

}  // namespace xl::xlsx
