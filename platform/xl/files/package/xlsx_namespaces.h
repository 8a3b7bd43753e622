// Element names by namespace. The readers match the elements of a workbook's parts by their bare
// names ("sheet", "Relationship"), as most programs write them: in the part's default namespace.
// Some programs (those built on .NET's packaging library among them) write the same elements under
// a prefix ("<x:workbook xmlns:x=…>"). Where a part binds a prefix to a namespace whose elements
// the readers know by bare name, its elements are read without that prefix, once, as the part is
// parsed; a part without such a prefix costs no more than a look at the attributes of its tags.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace xl::xlsx {

// The namespaces whose elements the readers know by bare name: SpreadsheetML's main namespace, and
// the package's relationships and content types.
bool IsBareNamespace(std::string_view uri);

// The prefixes in scope that stand for a namespace of bare names, as the elements of a part open
// and close in document order; depths count from the root (0).
class BarePrefixes {
 public:
  // An element at depth opens: the declarations of the elements closed since go out of scope.
  void Open(int depth) {
    while (!scopes_.empty() && scopes_.back().depth >= depth) Pop();
  }
  // The element at depth closes: the declarations inside it go out of scope, its own stay until
  // the next element opens.
  void Close(int depth) {
    while (!scopes_.empty() && scopes_.back().depth > depth) Pop();
  }
  // An attribute of the element at depth, after Open; only declarations of prefixes ("xmlns:p")
  // count.
  void Declare(int depth, const char* name, const char* value);
  // The declarations of an element's attributes: name, value, …, nullptr.
  void DeclareAll(int depth, const char** attributes) {
    for (; *attributes; attributes += 2)
      if (IsPrefixDeclaration(*attributes)) Declare(depth, attributes[0], attributes[1]);
  }
  static bool IsPrefixDeclaration(const char* name) {
    return name[0] == 'x' && name[1] == 'm' && name[2] == 'l' && name[3] == 'n' && name[4] == 's' && name[5] == ':';
  }
  // Whether no prefix of bare names is in scope (nor one hiding such a prefix).
  bool Empty() const { return scopes_.empty(); }
  // The element's name without a prefix that stands for a namespace of bare names; uri (when
  // given) takes that namespace.
  const char* Bare(const char* name, const std::string** uri = nullptr) const {
    return scopes_.empty() ? name : Strip(name, uri);
  }

 private:
  // Only prefixes of bare names are kept, and declarations that bind such a prefix to another
  // namespace inside; a part without them keeps none.
  struct Scope {
    int depth;
    std::string prefix, uri;
    bool bare;
    std::ptrdiff_t hidden;  // the scope of the same prefix this one hides; -1 when none
  };
  // The scope that binds prefix to a namespace of bare names; nullptr when none does.
  const Scope* Find(std::string_view prefix) const;
  const char* Strip(const char* name, const std::string** uri) const;
  void Pop();
  std::vector<Scope> scopes_;
  // The innermost scope of each prefix in scope: a name is looked up at once, however many
  // declarations the elements around it make.
  std::map<std::string, std::size_t, std::less<>> innermost_;
};

// Parses a part into doc and names its elements of the namespaces of bare names without their
// prefix, keeping every element in its namespace (default namespace declarations are put in where
// the names need them), so that the document can also be written out again. False when the part
// is no well-formed XML to a strict parser (WellFormedXml).
bool LoadPart(pugi::xml_document& doc, std::string_view xml, unsigned options = pugi::parse_default);

}  // namespace xl::xlsx
