// The <dataValidations> of a sheet part: written into the part the writer library made, and read
// back into the sheet's rules. Files keep formulas without "=" as seen from the top left cell of
// the first area, and literal lists in double quotes.
#include <pugixml.hpp>

#include <array>
#include <sstream>
#include <string_view>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_validations.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

// Converts a sheet's validation rules to XML and back, with the name tables shared by both
// directions. Going out, InsertValidations has ValidationsXml build the element, formulas passing
// through FileFormula, and splices it in where SettingsInsertionPoint says. Coming in,
// ReadValidations makes one rule per element, RuleFormula undoing the file's form of the formulas.
// A name's position in its table is the number the rule holds, so reordering a table changes the
// meaning of rules in both directions. Defaults left out on writing are filled in on reading, so
// both sides must agree on them.
constexpr std::array<std::string_view, 8> kTypes{"none", "whole", "decimal", "list", "date", "time", "textLength",
                                                 "custom"};
// The empty first name keeps the numbering starting at 1; 0 has no name in the file.
constexpr std::array<std::string_view, 4> kStyles{"", "stop", "warning", "information"};
constexpr std::array<std::string_view, 9> kOperators{"",         "between",     "notBetween",
                                                     "equal",    "notEqual",    "greaterThan",
                                                     "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
constexpr std::array<std::string_view, 11> kImeModes{"noControl",  "on",           "off",       "disabled",
                                                     "hiragana",   "fullKatakana", "halfKatakana", "fullAlpha",
                                                     "halfAlpha",  "fullHangul",   "halfHangul"};

// An empty name never matches. Without that check a missing errorStyle, read as "", would give 0
// from kStyles instead of the fallback 1.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name, int fallback) {
  for (std::size_t i = 0; i < N; ++i)
    if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
  return fallback;
}

// An index outside the table gives an empty name, which callers can test to leave the attribute
// out.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : std::string_view();
}

// A formula of a rule as a file keeps it: seen from the file's anchor, without "=", a literal
// list quoted.
std::string FileFormula(const ValidationRule& rule, const std::string& formula) {
  if (formula.empty()) return "";
  // Text without a leading "=" is a literal: Yes,No becomes "Yes,No", and a quote inside it is
  // doubled so that RuleFormula can tell it from the closing one.
  if (formula[0] != '=') {
    std::string quoted = "\"";
    for (char c : formula) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  }
  // The rule needs at least one area. Its formula is relative to the rule's anchor, so it is moved
  // to the first area's top left cell: with the anchor in row 5 and the area starting in row 2,
  // the shift is -3 rows.
  const Area& first = rule.areas.front();
  return FormulaForFile(ShiftFormula(formula, first.row1 - rule.anchorRow, first.col1 - rule.anchorCol)).substr(1);
}

std::string RuleFormula(std::string_view text) {
  // The length check keeps a lone quote, which is both front and back, from being taken for a
  // quoted literal.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    std::string literal;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      literal += text[i];
      // A doubled quote yields one: in "a""b" the quote at index 2 is copied, the one at 3
      // skipped, and the result is a"b.
      if (text[i] == '"' && text[i + 1] == '"') ++i;
    }
    return literal;
  }
  return text.empty() ? std::string() : "=" + std::string(text);
}

// A flag that is off is left out, which ReadValidations takes as false.
void SetFlag(pugi::xml_node node, const char* name, bool on) {
  if (on) node.append_attribute(name) = "1";
}

}  // namespace

std::size_t SettingsInsertionPoint(const std::string& xml) {
  // Elements that follow the validations in a sheet part, where the order of children is fixed.
  // The closing tag comes last so that a sheet with none of the others still has a place.
  static const char* const kAfter[] = {"<hyperlinks",  "<printOptions", "<pageMargins",    "<pageSetup",
                                       "<headerFooter", "<rowBreaks",    "<colBreaks",      "<customProperties",
                                       "<cellWatches",  "<ignoredErrors", "<smartTags",      "<drawing",
                                       "<legacyDrawing", "<picture",     "<oleObjects",     "<controls",
                                       "<webPublishItems", "<tableParts", "<extLst",        "</worksheet>"};
  std::size_t at = std::string::npos;
  // A tag that is absent gives npos, the largest value, so the minimum passes over it; npos
  // remains only when no tag is found.
  for (const char* tag : kAfter) at = std::min(at, xml.find(tag));
  return at;
}

std::string ValidationsXml(const Worksheet& sheet) {
  if (sheet.Validations().empty()) return "";
  pugi::xml_document doc;
  pugi::xml_node list = doc.append_child("dataValidations");
  list.append_attribute("count") = static_cast<unsigned>(sheet.Validations().size());
  for (const ValidationRule& r : sheet.Validations()) {
    pugi::xml_node v = list.append_child("dataValidation");
    if (r.type != 0) v.append_attribute("type") = std::string(NameOf(kTypes, r.type)).c_str();
    if (r.alertStyle != 1 && !NameOf(kStyles, r.alertStyle).empty())
      v.append_attribute("errorStyle") = std::string(NameOf(kStyles, r.alertStyle)).c_str();
    if (r.imeMode != 0 && !NameOf(kImeModes, r.imeMode).empty())
      v.append_attribute("imeMode") = std::string(NameOf(kImeModes, r.imeMode)).c_str();
    if (r.op != 1 && !NameOf(kOperators, r.op).empty())
      v.append_attribute("operator") = std::string(NameOf(kOperators, r.op)).c_str();
    SetFlag(v, "allowBlank", r.ignoreBlank);
    // The file's flag says the in-cell drop-down is hidden.
    SetFlag(v, "showDropDown", !r.inCellDropdown);
    SetFlag(v, "showInputMessage", r.showInput);
    SetFlag(v, "showErrorMessage", r.showError);
    // Only the characters XML cannot hold are escaped here; pugixml escapes the markup itself, and
    // doing both would escape it twice.
    if (!r.errorTitle.empty()) v.append_attribute("errorTitle") = CharacterEscaped(r.errorTitle).c_str();
    if (!r.errorMessage.empty()) v.append_attribute("error") = CharacterEscaped(r.errorMessage).c_str();
    if (!r.inputTitle.empty()) v.append_attribute("promptTitle") = CharacterEscaped(r.inputTitle).c_str();
    if (!r.inputMessage.empty()) v.append_attribute("prompt") = CharacterEscaped(r.inputMessage).c_str();
    v.append_attribute("sqref") = SqrefOf(r.areas).c_str();
    if (!r.formula1.empty()) v.append_child("formula1").text() = FileFormula(r, r.formula1).c_str();
    if (!r.formula2.empty()) v.append_child("formula2").text() = FileFormula(r, r.formula2).c_str();
  }
  std::ostringstream out;
  // Saved without indentation or an XML declaration, as the text goes into the middle of an
  // existing part.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

// Returns the part unchanged when there are no rules or no place for them.
std::string InsertValidations(const std::string& sheetXml, const Worksheet& sheet) {
  std::string part = ValidationsXml(sheet);
  std::size_t at = SettingsInsertionPoint(sheetXml);
  if (part.empty() || at == std::string::npos) return sheetXml;
  return sheetXml.substr(0, at) + part + sheetXml.substr(at);
}

std::string SqrefOf(const std::vector<Area>& areas) {
  std::string sqref;
  for (const Area& a : areas) {
    if (!sqref.empty()) sqref += ' ';
    sqref += ColumnLetters(a.col1) + std::to_string(a.row1);
    if (!a.IsSingleCell()) sqref += ":" + ColumnLetters(a.col2) + std::to_string(a.row2);
  }
  return sqref;
}

std::vector<Area> SqrefAreas(std::string_view sqref) {
  std::vector<Area> areas;
  while (!sqref.empty()) {
    const std::size_t blank = sqref.find(' ');
    Area a;
    // A blank at the very start means an empty piece, from a leading or doubled blank, and is
    // skipped. "A1  B2" gives A1, then an empty piece, then B2.
    if (blank != 0 && ParseArea(sqref.substr(0, blank), a)) areas.push_back(a);
    if (blank == std::string_view::npos) break;
    sqref.remove_prefix(blank + 1);
  }
  return areas;
}

// Appends to the rules the sheet already has, in file order.
void ReadValidations(pugi::xml_node list, Worksheet& sheet) {
  for (pugi::xml_node v : list.children("dataValidation")) {
    ValidationRule r;
    r.areas = SqrefAreas(v.attribute("sqref").value());
    // A rule without a readable area is dropped, since its anchor is taken from the first area and
    // FileFormula relies on there being one.
    if (r.areas.empty()) continue;
    // The fallbacks serve missing and unknown names alike, and equal the values ValidationsXml
    // leaves out: type 0, alert style 1, operator 1, IME mode 0.
    r.type = IndexOf(kTypes, v.attribute("type").value(), 0);
    r.alertStyle = IndexOf(kStyles, v.attribute("errorStyle").value(), 1);
    r.op = IndexOf(kOperators, v.attribute("operator").value(), 1);
    r.imeMode = IndexOf(kImeModes, v.attribute("imeMode").value(), 0);
    r.ignoreBlank = v.attribute("allowBlank").as_bool(false);
    r.inCellDropdown = !v.attribute("showDropDown").as_bool(false);
    r.showInput = v.attribute("showInputMessage").as_bool(false);
    r.showError = v.attribute("showErrorMessage").as_bool(false);
    r.errorTitle = DecodeCharacterEscapes(v.attribute("errorTitle").value());
    r.errorMessage = DecodeCharacterEscapes(v.attribute("error").value());
    r.inputTitle = DecodeCharacterEscapes(v.attribute("promptTitle").value());
    r.inputMessage = DecodeCharacterEscapes(v.attribute("prompt").value());
    // File formulas are seen from this cell, so anchoring the rule here lets them be kept
    // unshifted, and writing them back with the same areas shifts them by zero.
    r.anchorRow = r.areas.front().row1;
    r.anchorCol = r.areas.front().col1;
    r.formula1 = RuleFormula(v.child_value("formula1"));
    r.formula2 = RuleFormula(v.child_value("formula2"));
    sheet.Validations().push_back(std::move(r));
  }
}

}  // namespace xl::xlsx
