#include "platform/xl/files/package/xlsx_namespaces.h"

#include <cstring>
#include <utility>

#include "platform/xl/files/package/xlsx_xml_stream.h"

namespace xl::xlsx {

bool IsBareNamespace(std::string_view uri) {
  return uri == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
         uri == "http://schemas.openxmlformats.org/package/2006/relationships" ||
         uri == "http://schemas.openxmlformats.org/package/2006/content-types";
}

void BarePrefixes::Declare(int depth, const char* name, const char* value) {
  const std::string_view prefix = name + 6;  // after "xmlns:"
  const bool bare = IsBareNamespace(value);
  // A prefix of no interest needs no scope, unless it hides one of bare names for a while.
  if (!bare && !Find(prefix)) return;
  auto [at, added] = innermost_.try_emplace(std::string(prefix), scopes_.size());
  const std::ptrdiff_t hidden = added ? -1 : static_cast<std::ptrdiff_t>(std::exchange(at->second, scopes_.size()));
  scopes_.push_back({depth, std::string(prefix), value, bare, hidden});
}

void BarePrefixes::Pop() {
  const Scope& s = scopes_.back();
  if (s.hidden < 0) innermost_.erase(s.prefix);
  else innermost_.find(s.prefix)->second = static_cast<std::size_t>(s.hidden);
  scopes_.pop_back();
}

const BarePrefixes::Scope* BarePrefixes::Find(std::string_view prefix) const {
  const auto at = innermost_.find(prefix);
  if (at == innermost_.end()) return nullptr;
  const Scope& s = scopes_[at->second];
  return s.bare ? &s : nullptr;
}

const char* BarePrefixes::Strip(const char* name, const std::string** uri) const {
  const char* colon = std::strchr(name, ':');
  if (!colon) return name;
  const Scope* scope = Find(std::string_view(name, static_cast<std::size_t>(colon - name)));
  if (!scope) return name;
  if (uri) *uri = &scope->uri;
  return colon + 1;
}

namespace {

// The default namespace in scope as the file gives it, and as the document gives it once its
// elements are renamed; indexes into the names met.
struct Defaults {
  std::size_t original = 0, written = 0;
};

class Unprefixer {
 public:
  void Element(pugi::xml_node element, int depth) {
    prefixes_.Open(depth);
    defaults_.resize(static_cast<std::size_t>(depth) + 1);
    Defaults d = defaults_.back();
    for (pugi::xml_attribute a : element.attributes()) {
      const char* name = a.name();
      if (BarePrefixes::IsPrefixDeclaration(name)) prefixes_.Declare(depth, name, a.value());
      else if (std::strcmp(name, "xmlns") == 0) d.original = d.written = Intern(a.value());
    }
    const std::string* uri = nullptr;
    const char* bare = prefixes_.Bare(element.name(), &uri);
    if (bare != element.name()) {
      const std::string local(bare);
      element.set_name(local.c_str());
      Written(element, d, Intern(*uri));
    } else if (d.written != d.original && !std::strchr(bare, ':')) {
      // An element that kept its bare name stays in the namespace the file gave it.
      Written(element, d, d.original);
    }
    defaults_.push_back(d);
  }

 private:
  std::size_t Intern(const std::string& uri) {
    const auto [at, added] = indexes_.try_emplace(uri, names_.size());
    if (added) names_.push_back(uri);
    return at->second;
  }
  void Written(pugi::xml_node element, Defaults& d, std::size_t uri) {
    if (d.written == uri) return;
    pugi::xml_attribute a = element.attribute("xmlns");
    if (!a) a = element.prepend_attribute("xmlns");
    a.set_value(names_[uri].c_str());
    d.written = uri;
  }

  BarePrefixes prefixes_;
  std::vector<std::string> names_{""};  // 0: no namespace
  std::map<std::string, std::size_t> indexes_{{"", 0}};  // of names_, by namespace
  std::vector<Defaults> defaults_{Defaults{}};
};

}  // namespace

bool LoadPart(pugi::xml_document& doc, std::string_view xml, unsigned options) {
  // pugixml takes what a strict parser refuses (a bare "&", an attribute twice): such a part is as
  // damaged to other programs as one cut short.
  if (!WellFormedXml(xml) || !doc.load_buffer(xml.data(), xml.size(), options)) return false;
  // In document order, without recursion: a part may nest deeper than a stack allows.
  Unprefixer unprefixer;
  int depth = 0;
  for (pugi::xml_node n = doc.first_child(); n;) {
    if (n.type() == pugi::node_element) {
      unprefixer.Element(n, depth);
      if (n.first_child()) {
        n = n.first_child();
        ++depth;
        continue;
      }
    }
    while (n != doc && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    n = n == doc ? pugi::xml_node() : n.next_sibling();
  }
  return true;
}

}  // namespace xl::xlsx
