// The conditional formats of a sheet part. Files keep a rule's formulas without "=", as seen from
// the top left cell of its first area, and its format in a dxf of styles.xml. Expression and
// cell-value rules are held in the model's terms; every other kind (colour scales, data bars, icon
// sets, top/bottom, duplicates, texts, dates, blanks, errors) as the file stored it.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/xl/files/parts/xlsx_format_conditions.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/parts/xlsx_validations.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

struct Named {
  const char* name;
  int value;
};
constexpr Named kOperators[] = {{"between", xlBetween},   {"notBetween", xlNotBetween},
                                {"equal", xlEqual},       {"notEqual", xlNotEqual},
                                {"greaterThan", xlGreater}, {"lessThan", xlLess},
                                {"greaterThanOrEqual", xlGreaterEqual}, {"lessThanOrEqual", xlLessEqual}};
constexpr Named kKinds[] = {{"expression", xlExpression},
                            {"cellIs", xlCellValue},
                            {"colorScale", xlColorScale},
                            {"dataBar", xlDatabar},
                            {"iconSet", xlIconSets},
                            {"top10", xlTop10},
                            {"duplicateValues", xlUniqueValues},
                            {"uniqueValues", xlUniqueValues},
                            {"containsText", xlTextString},
                            {"notContainsText", xlTextString},
                            {"beginsWith", xlTextString},
                            {"endsWith", xlTextString},
                            {"timePeriod", xlTimePeriod},
                            {"aboveAverage", xlAboveAverageCondition},
                            {"containsBlanks", xlBlanksCondition},
                            {"notContainsBlanks", xlNoBlanksCondition},
                            {"containsErrors", xlErrorsCondition},
                            {"notContainsErrors", xlNoErrorsCondition}};

int ValueOf(const Named (&table)[8], const char* name) {
  for (const Named& n : table)
    if (std::strcmp(n.name, name) == 0) return n.value;
  return 0;
}

const char* NameOf(const Named (&table)[8], int value) {
  for (const Named& n : table)
    if (n.value == value) return n.name;
  return nullptr;
}

std::string Print(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

std::string HexColor(long color) {
  char text[9];
  std::snprintf(text, sizeof text, "FF%02lX%02lX%02lX", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

// The names of an element's children in the order the file format sets them.
using ChildOrder = std::initializer_list<std::string_view>;
constexpr ChildOrder kDxfOrder = {"font", "numFmt", "fill", "alignment", "border", "protection", "extLst"};
constexpr ChildOrder kFontOrder = {"b", "i", "strike", "condense", "extend", "outline", "shadow", "u",
                                   "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};
constexpr ChildOrder kBorderOrder = {"left", "start", "right", "end", "top", "bottom", "diagonal", "vertical",
                                     "horizontal"};

// A new child of parent where the order puts it, in place of any of that name.
pugi::xml_node PutChild(pugi::xml_node parent, const char* name, ChildOrder order) {
  parent.remove_child(name);
  auto rank = [&](std::string_view n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
  for (pugi::xml_node n : parent.children())
    if (rank(n.name()) > rank(name)) return parent.insert_child_before(name, n);
  return parent.append_child(name);
}

// The child of that name, made where the order puts it when there is none.
pugi::xml_node ChildMade(pugi::xml_node parent, const char* name, ChildOrder order) {
  pugi::xml_node n = parent.child(name);
  return n ? n : PutChild(parent, name, order);
}

// The id a rule's own number format is written with: the built-in id of its code, else one of the
// file's own ids, the same for the same code.
unsigned NumberFormatId(const std::string& code) {
  for (int id = 1; id < kFirstCustomNumberFormat; ++id)
    if (BuiltinNumberFormat(id) == code) return static_cast<unsigned>(id);
  unsigned sum = 0;
  for (unsigned char ch : code) sum = sum * 31 + ch;
  return static_cast<unsigned>(kFirstCustomNumberFormat) + 200 + sum % 1000;
}

// The parts of a rule's format beside its fill (font colour, bold, italic, number format, edges)
// written into its dxf where the model's differ from those the file's dxf gave; the rest of the
// file's dxf stays as it was.
void PutConditionFormat(const FormatConditionRule& rule, pugi::xml_node dxf) {
  const ConditionFormat &now = rule.format, &read = rule.dxfFormat;
  auto flag = [&](const char* tag, const std::optional<bool>& on, const std::optional<bool>& was) {
    if (on == was) return;
    pugi::xml_node font = ChildMade(dxf, "font", kDxfOrder);
    font.remove_child(tag);
    if (!on) return;
    pugi::xml_node n = PutChild(font, tag, kFontOrder);
    if (!*on) n.append_attribute("val") = "0";
  };
  flag("b", now.bold, read.bold);
  flag("i", now.italic, read.italic);
  if (now.fontColor != read.fontColor) {
    pugi::xml_node font = ChildMade(dxf, "font", kDxfOrder);
    font.remove_child("color");
    if (now.fontColor) PutChild(font, "color", kFontOrder).append_attribute("rgb") = HexColor(*now.fontColor).c_str();
  }
  if (now.numberFormat != read.numberFormat) {
    dxf.remove_child("numFmt");
    if (now.numberFormat) {
      pugi::xml_node n = PutChild(dxf, "numFmt", kDxfOrder);
      n.append_attribute("numFmtId") = NumberFormatId(*now.numberFormat);
      n.append_attribute("formatCode") = now.numberFormat->c_str();
    }
  }
  const std::pair<int, const char*> edges[] = {
      {kBorderLeft, "left"}, {kBorderRight, "right"}, {kBorderTop, "top"}, {kBorderBottom, "bottom"}};
  for (const auto& [slot, name] : edges) {
    if (now.borders[slot] == read.borders[slot]) continue;
    pugi::xml_node border = ChildMade(dxf, "border", kDxfOrder);
    border.remove_child(name);
    const BorderEntry* entry = now.borders[slot] ? BorderByValue(now.borders[slot]->lineStyle, now.borders[slot]->weight)
                                                 : nullptr;
    if (!entry) continue;
    pugi::xml_node edge = PutChild(border, name, kBorderOrder);
    edge.append_attribute("style") = entry->name;
    edge.append_child("color").append_attribute("rgb") = HexColor(now.borders[slot]->color).c_str();
  }
}

// The format a rule shows: as the file stored it, with the fill and the other parts the model
// holds now.
std::string RuleFormat(const FormatConditionRule& rule) {
  pugi::xml_document doc;
  if (rule.dxfXml.empty() || !doc.load_buffer(rule.dxfXml.data(), rule.dxfXml.size()) || !doc.child("dxf")) {
    doc.reset();
    doc.append_child("dxf");
  }
  pugi::xml_node dxf = doc.child("dxf");
  // A fill the file gave as a colour of its own stays as it was written while it shows the same.
  pugi::xml_node pattern = dxf.child("fill").child("patternFill");
  long stored = -1;
  const bool same = rule.interiorColor &&
                    (ParseArgb(pattern.child("bgColor").attribute("rgb").value(), stored) ||
                     ParseArgb(pattern.child("fgColor").attribute("rgb").value(), stored)) &&
                    stored == *rule.interiorColor;
  if (rule.interiorColor && !same) {
    dxf.remove_child("fill");
    pugi::xml_node fill = dxf.child("border") ? dxf.insert_child_before("fill", dxf.child("border")) : dxf.append_child("fill");
    fill.append_child("patternFill").append_child("bgColor").append_attribute("rgb") = HexColor(*rule.interiorColor).c_str();
  }
  PutConditionFormat(rule, dxf);
  return Print(dxf);
}

// A formula as the file keeps it: seen from the first cell of the rule's first area, without "=".
std::string FileFormula(const FormatConditionRule& rule, const std::string& formula) {
  const Area& first = rule.areas.front();
  const std::string shifted =
      FormulaForFile(ShiftFormula(formula, first.row1 - rule.anchorRow, first.col1 - rule.anchorCol));
  return shifted.size() > 1 && shifted[0] == '=' ? shifted.substr(1) : shifted;
}

// The rule's <cfRule> without its priority and format; false when it cannot be written.
bool RuleElement(const FormatConditionRule& rule, pugi::xml_node block) {
  pugi::xml_document stored;
  if (rule.ruleXml.empty() ? rule.formula1.size() < 2
                           : !stored.load_buffer(rule.ruleXml.data(), rule.ruleXml.size()) || !stored.child("cfRule"))
    return false;
  pugi::xml_node cf;
  if (!rule.ruleXml.empty()) {
    cf = block.append_copy(stored.child("cfRule"));
    // Its formulas, as stored, are seen from where the rule's cells started; an empty one stays so.
    for (pugi::xml_node f : cf.children("formula"))
      if (*f.child_value()) f.text() = FileFormula(rule, std::string("=") + f.child_value()).c_str();
  } else {
    cf = block.append_child("cfRule");
    const char* op = rule.type == xlCellValue ? NameOf(kOperators, rule.op) : nullptr;
    cf.append_attribute("type") = op ? "cellIs" : "expression";
    if (op) cf.append_attribute("operator") = op;
    cf.append_child("formula").text() = FileFormula(rule, rule.formula1).c_str();
    if (op && (rule.op == xlBetween || rule.op == xlNotBetween) && rule.formula2.size() > 1)
      cf.append_child("formula").text() = FileFormula(rule, rule.formula2).c_str();
  }
  cf.remove_attribute("priority");
  cf.remove_attribute("dxfId");
  return true;
}

// The rules in the order their file wrote them, each <conditionalFormatting> with the rules it held
// (rules of one element whose cells have come apart since go in elements of their own), then the
// rules made here. The file's priorities are kept as written; a rule made here comes last, as the
// spreadsheet program adds one, numbered after every other, and joins the element of its cells.
std::string RulesXml(const Worksheet& sheet, std::vector<std::string>& dxfs, std::size_t dxfBase) {
  const std::vector<FormatConditionRule>& rules = sheet.FormatConditionRules();
  std::vector<std::pair<const FormatConditionRule*, int>> ordered;  // each rule and its priority
  int top = 0;
  for (const FormatConditionRule& rule : rules) top = std::max(top, rule.priority);
  for (const FormatConditionRule& rule : rules) ordered.emplace_back(&rule, rule.priority > 0 ? rule.priority : ++top);
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    const FormatConditionRule &x = *a.first, &y = *b.first;
    if ((x.fileBlock == 0) != (y.fileBlock == 0)) return y.fileBlock == 0;
    return x.fileBlock != y.fileBlock ? x.fileBlock < y.fileBlock : x.filePlace < y.filePlace;
  });
  pugi::xml_document doc;
  struct Block {
    int fileBlock;
    const std::vector<Area>* areas;
    pugi::xml_node node;
  };
  std::vector<Block> blocks;
  for (const auto& [rule, priority] : ordered) {
    if (rule->areas.empty()) continue;
    // A rule of the file joins the element it stood in while it holds the same cells; a rule made
    // here the last element of its cells.
    pugi::xml_node node;
    for (auto b = blocks.rbegin(); b != blocks.rend() && !node; ++b)
      if (*b->areas == rule->areas && (rule->fileBlock == 0 || b->fileBlock == rule->fileBlock)) node = b->node;
    const bool made = !node;
    if (made) {
      node = doc.append_child("conditionalFormatting");
      node.append_attribute("sqref") = SqrefOf(rule->areas).c_str();
    }
    // An element holds at least one rule: one made for a rule that cannot be written goes with it.
    if (!RuleElement(*rule, node)) {
      if (made) doc.remove_child(node);
      continue;
    }
    if (made) blocks.push_back({rule->fileBlock, &rule->areas, node});
    pugi::xml_node cf = node.last_child();
    if (!rule->dxfXml.empty() || rule->interiorColor || !rule->format.Empty()) {
      // A format the list has already (the file's own, kept in its place) is used where it stands.
      std::string format = RuleFormat(*rule);
      auto same = std::find(dxfs.begin(), dxfs.end(), format);
      if (same == dxfs.end()) same = dxfs.insert(same, std::move(format));
      cf.prepend_attribute("dxfId") = static_cast<unsigned>(dxfBase + static_cast<std::size_t>(same - dxfs.begin()));
    }
    cf.insert_attribute_after("priority", cf.attribute("type")) = priority;
    if (rule->stopIfTrue && !cf.attribute("stopIfTrue")) cf.append_attribute("stopIfTrue") = "1";
  }
  std::ostringstream out;
  for (pugi::xml_node block : doc.children()) block.print(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

std::string InsertFormatConditions(const std::string& tail, const Worksheet& sheet, std::vector<std::string>& dxfs,
                                   std::size_t dxfBase) {
  if (sheet.FormatConditionRules().empty()) return tail;
  const std::size_t at = SettingsInsertionPoint(tail);
  if (at == std::string::npos) return tail;
  return tail.substr(0, at) + RulesXml(sheet, dxfs, dxfBase) + tail.substr(at);
}

std::size_t DifferentialFormatCount(const std::string& stylesXml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(stylesXml.data(), stylesXml.size())) return 0;
  const auto dxfs = doc.child("styleSheet").child("dxfs").children("dxf");
  return static_cast<std::size_t>(std::distance(dxfs.begin(), dxfs.end()));
}

std::string AddDifferentialFormats(const std::string& stylesXml, const std::vector<std::string>& dxfs) {
  pugi::xml_document doc;
  if (dxfs.empty() || !doc.load_buffer(stylesXml.data(), stylesXml.size(), pugi::parse_default | pugi::parse_declaration))
    return stylesXml;
  pugi::xml_node sheet = doc.child("styleSheet");
  pugi::xml_node list = sheet.child("dxfs");
  if (!list) {
    // dxfs follow cellStyles.
    pugi::xml_node after = sheet.child("cellStyles") ? sheet.child("cellStyles") : sheet.child("cellXfs");
    list = after ? sheet.insert_child_after("dxfs", after) : sheet.append_child("dxfs");
  }
  for (const std::string& xml : dxfs) {
    pugi::xml_document dxf;
    if (dxf.load_buffer(xml.data(), xml.size())) list.append_copy(dxf.first_child());
  }
  const auto all = list.children("dxf");
  list.remove_attribute("count");
  list.prepend_attribute("count") = static_cast<unsigned>(std::distance(all.begin(), all.end()));
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

void ReadFormatConditions(pugi::xml_node root, const ReadStyles& styles, Worksheet& sheet) {
  std::vector<std::pair<long, FormatConditionRule>> read;
  int blockNumber = 0;
  for (pugi::xml_node block : root.children("conditionalFormatting")) {
    ++blockNumber;
    const std::vector<Area> areas = SqrefAreas(block.attribute("sqref").value());
    if (areas.empty()) continue;
    int place = 0;
    for (pugi::xml_node cf : block.children("cfRule")) {
      const char* kind = cf.attribute("type").value();
      FormatConditionRule rule;
      rule.type = 0;
      for (const Named& k : kKinds)
        if (std::strcmp(k.name, kind) == 0) rule.type = k.value;
      if (rule.type == 0) continue;
      rule.areas = areas;
      rule.anchorRow = areas.front().row1;
      rule.anchorCol = areas.front().col1;
      rule.stopIfTrue = cf.attribute("stopIfTrue").as_bool();
      pugi::xml_node formula = cf.child("formula");
      if (formula) rule.formula1 = std::string("=") + formula.child_value();
      if (rule.type == xlCellValue) {
        rule.op = ValueOf(kOperators, cf.attribute("operator").value());
        if (pugi::xml_node second = formula.next_sibling("formula")) rule.formula2 = std::string("=") + second.child_value();
      }
      // Only expressions and cell values the model writes in its own terms; a rule whose first
      // formula is empty, or that has more formulas than its kind takes, is kept as the file has it.
      const bool given = formula && *formula.child_value();
      const auto formulas = cf.children("formula");
      const long count = std::distance(formulas.begin(), formulas.end());
      const bool ownTerms = (rule.type == xlExpression && given && count == 1) ||
                            (rule.type == xlCellValue && rule.op != 0 && given && count <= 2);
      if (!ownTerms) {
        pugi::xml_document copy;
        pugi::xml_node c = copy.append_copy(cf);
        c.remove_attribute("priority");
        c.remove_attribute("dxfId");
        rule.ruleXml = Print(c);
      }
      if (pugi::xml_attribute dxf = cf.attribute("dxfId"); dxf && dxf.as_uint() < styles.dxfFills.size()) {
        rule.interiorColor = styles.dxfFills[dxf.as_uint()];
        if (dxf.as_uint() < styles.dxfXml.size()) rule.dxfXml = styles.dxfXml[dxf.as_uint()];
        if (dxf.as_uint() < styles.dxfFormats.size()) rule.format = rule.dxfFormat = styles.dxfFormats[dxf.as_uint()];
      }
      rule.priority = std::max(cf.attribute("priority").as_int(), 0);
      rule.fileBlock = blockNumber;
      rule.filePlace = ++place;
      read.emplace_back(rule.priority, std::move(rule));
    }
  }
  std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [priority, rule] : read) sheet.FormatConditionRules().push_back(std::move(rule));
}

}  // namespace xl::xlsx
