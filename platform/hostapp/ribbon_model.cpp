#include "platform/hostapp/ribbon_model.h"

#include <pugixml.hpp>

#include <functional>

namespace hostapp {
namespace {

constexpr const char* kNamespace2006 = "http://schemas.microsoft.com/office/2006/01/customui";
constexpr const char* kNamespace2009 = "http://schemas.microsoft.com/office/2009/07/customui";

// "mso:tab" → "tab".
std::string LocalName(const char* name) {
  std::string n(name);
  auto colon = n.find(':');
  return colon == std::string::npos ? n : n.substr(colon + 1);
}

// The namespace the element's prefix stands for, looked up through its ancestors.
std::string NamespaceOf(const pugi::xml_node& node) {
  std::string n(node.name());
  auto colon = n.find(':');
  std::string attr = colon == std::string::npos ? "xmlns" : "xmlns:" + n.substr(0, colon);
  for (pugi::xml_node p = node; p; p = p.parent()) {
    if (pugi::xml_attribute a = p.attribute(attr.c_str())) return a.value();
  }
  return {};
}

std::unique_ptr<RibbonNode> Convert(const pugi::xml_node& element, RibbonNode* parent) {
  auto node = std::make_unique<RibbonNode>();
  node->kind = LocalName(element.name());
  node->parent = parent;
  for (const pugi::xml_attribute& a : element.attributes()) {
    std::string name = a.name();
    if (name.rfind("xmlns", 0) == 0) continue;
    node->attributes[LocalName(name.c_str())] = a.value();
  }
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_element) node->children.push_back(Convert(child, node.get()));
  }
  return node;
}

pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
  for (const pugi::xml_node& c : node.children())
    if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
  return {};
}

}  // namespace

std::string RibbonNode::Attribute(const std::string& name) const {
  auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

std::string RibbonNode::Id() const {
  for (const char* key : {"id", "idMso", "idQ"})
    if (Has(key)) return Attribute(key);
  return {};
}

RibbonNode* RibbonDocument::Find(const std::string& id) const {
  std::function<RibbonNode*(RibbonNode&)> walk = [&](RibbonNode& node) -> RibbonNode* {
    if (node.Id() == id) return &node;
    for (auto& child : node.children)
      if (RibbonNode* found = walk(*child)) return found;
    return nullptr;
  };
  for (auto& tab : tabs)
    if (RibbonNode* found = walk(*tab)) return found;
  return nullptr;
}

bool ParseRibbonXml(const std::string& xml, RibbonDocument& document, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    error = std::string("the ribbon XML is not well-formed: ") + parsed.description() +
            " at offset " + std::to_string(parsed.offset);
    return false;
  }
  pugi::xml_node root = doc.document_element();
  std::string ns = NamespaceOf(root);
  if (LocalName(root.name()) != "customUI" || (ns != kNamespace2006 && ns != kNamespace2009)) {
    error = "the ribbon XML has no customUI root of the ribbon namespace";
    return false;
  }
  document = RibbonDocument{};
  document.onLoad = root.attribute("onLoad").value();
  pugi::xml_node tabs = Child(Child(root, "ribbon"), "tabs");
  for (const pugi::xml_node& tab : tabs.children()) {
    if (tab.type() == pugi::node_element && LocalName(tab.name()) == "tab")
      document.tabs.push_back(Convert(tab, nullptr));
  }
  return true;
}

}  // namespace hostapp
