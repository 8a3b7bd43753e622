// An add-in's ribbon customization as the host reads it: the customUI document parsed into a tree of
// tabs, groups and controls with their attributes (static values and callback names).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hostapp {

struct RibbonNode {
  std::string kind;  // element name without namespace: tab, group, button, toggleButton, …
  std::map<std::string, std::string> attributes;
  std::vector<std::unique_ptr<RibbonNode>> children;
  RibbonNode* parent = nullptr;

  std::string Attribute(const std::string& name) const;
  bool Has(const std::string& name) const { return attributes.count(name) != 0; }
  // id, or idMso / idQ for controls that refer to built-in ones.
  std::string Id() const;
};

struct RibbonDocument {
  std::string onLoad;                              // callback of the customUI root
  std::vector<std::unique_ptr<RibbonNode>> tabs;   // the tabs of ribbon/tabs, in document order

  // The control with that id anywhere below the tabs; nullptr when none.
  RibbonNode* Find(const std::string& id) const;
};

// Parses a customUI document of the 2006/01 or 2009/07 namespace. False with a reason when the text
// is not well-formed XML or its root is not customUI of one of those namespaces.
bool ParseRibbonXml(const std::string& xml, RibbonDocument& document, std::string& error);

}  // namespace hostapp
