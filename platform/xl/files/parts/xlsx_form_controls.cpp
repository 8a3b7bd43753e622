/*
 * Translates between control kinds and the type names a file uses for them, and extracts shape
 * numbers from legacy ids. One table serves the lookups in both directions: names going out are
 * spelled as it has them, names coming in match in any letter case.
 */
#include "platform/xl/files/parts/xlsx_form_controls.h"

#include <cctype>

#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

using Kind = FormControl::Kind;

struct KindNames {
  Kind kind;
  const char* vml;
  const char* properties;
};
constexpr KindNames kKinds[] = {
    {Kind::CheckBox, "Checkbox", "CheckBox"},
    {Kind::OptionButton, "Radio", "Radio"},
    {Kind::GroupBox, "GBox", "GBox"},
};

// The casts matter: std::tolower is undefined for negative char values, which bytes beyond ASCII
// can be.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const char* VmlObjectType(Kind kind) {
  for (const KindNames& k : kKinds)
    if (k.kind == kind) return k.vml;
  return "";
}

std::optional<Kind> KindOfVmlObjectType(std::string_view type) {
  for (const KindNames& k : kKinds)
    if (SameLetters(type, k.vml)) return k.kind;
  return std::nullopt;
}

const char* PropertiesObjectType(Kind kind) {
  for (const KindNames& k : kKinds)
    if (k.kind == kind) return k.properties;
  return "";
}

std::optional<Kind> KindOfPropertiesObjectType(std::string_view type) {
  for (const KindNames& k : kKinds)
    if (SameLetters(type, k.properties)) return k.kind;
  return std::nullopt;
}

bool HasFormControls(const Worksheet& sheet) {
  for (const auto& shape : sheet.Shapes())
    if (dynamic_cast<const FormControl*>(shape.get()) != nullptr) return true;
  return false;
}

long VmlShapeNumber(std::string_view id) {
  // The digits that end the id, after the "_s" of the program's "_x0000_s1025".
  std::size_t start = id.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(id[start - 1]))) --start;
  // For "_x0000_s1025" start is 8, with "_s" at 6 and four digits after it. Testing start < 2
  // first keeps start - 2 from wrapping around; at most nine digits fit even a 32-bit long.
  if (start == id.size() || start < 2 || id.substr(start - 2, 2) != "_s" || id.size() - start > 9) return 0;
  long n = 0;
  for (std::size_t i = start; i < id.size(); ++i) n = n * 10 + (id[i] - '0');
  return n;
}

}  // namespace xl::xlsx
