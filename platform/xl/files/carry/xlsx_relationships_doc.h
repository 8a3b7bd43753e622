// A relationships part being added to: ids of its own for every relationship added.
#pragma once

#include <pugixml.hpp>

#include <set>
#include <sstream>
#include <string>

namespace xl::xlsx {

class RelationshipsDoc {
 public:
  explicit RelationshipsDoc(const std::string& xml) {
    if (xml.empty() || !doc_.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration) ||
        !doc_.child("Relationships")) {
      doc_.reset();
      pugi::xml_node decl = doc_.append_child(pugi::node_declaration);
      decl.append_attribute("version") = "1.0";
      decl.append_attribute("encoding") = "UTF-8";
      decl.append_attribute("standalone") = "yes";
      doc_.append_child("Relationships").append_attribute("xmlns") =
          "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    for (pugi::xml_node r : Root().children("Relationship")) ids_.insert(r.attribute("Id").value());
  }
  pugi::xml_node Root() const { return doc_.child("Relationships"); }
  std::string Add(const std::string& type, const std::string& target, bool external) {
    std::string id;
    for (std::size_t n = ids_.size() + 1; id.empty() || ids_.count(id); ++n) id = "rId" + std::to_string(n);
    ids_.insert(id);
    pugi::xml_node r = Root().append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = target.c_str();
    if (external) r.append_attribute("TargetMode") = "External";
    added_ = true;
    return id;
  }
  // The target of the relationship of an id, "" when none.
  std::string TargetOfId(const std::string& id) const {
    for (pugi::xml_node r : Root().children("Relationship"))
      if (id == r.attribute("Id").value()) return r.attribute("Target").value();
    return "";
  }
  // The target of the first relationship of a type ("drawing"), "" when none.
  std::string TargetOf(const char* lastSegment) const {
    for (pugi::xml_node r : Root().children("Relationship")) {
      const std::string type = r.attribute("Type").value();
      if (type.substr(type.rfind('/') + 1) == lastSegment) return r.attribute("Target").value();
    }
    return "";
  }
  void Remove(const std::string& id) {
    for (pugi::xml_node r : Root().children("Relationship"))
      if (id == r.attribute("Id").value()) {
        Root().remove_child(r);
        added_ = true;
        return;
      }
  }
  bool Added() const { return added_; }
  std::string Xml() const {
    std::ostringstream out;
    doc_.save(out, "", pugi::format_raw);
    return out.str();
  }

 private:
  pugi::xml_document doc_;
  std::set<std::string> ids_;
  bool added_ = false;
};

}  // namespace xl::xlsx
