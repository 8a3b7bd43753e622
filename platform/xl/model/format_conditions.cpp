// Conditional formats of a sheet and the Range.FormatConditions object.
#include "platform/xl/model/format_conditions.h"

#include <algorithm>

#include "platform/xl/model/calculation.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

constexpr const char* kObjectError = "应用程序定义或对象定义错误";

// Called before a rule is touched, so a refused change leaves the sheet's rules as they were.
void CheckUnprotected(const Worksheet& sheet) {
  if (sheet.ProtectContents()) throw HostError(kObjectError);
}

bool Overlaps(const std::vector<Area>& a, const std::vector<Area>& b) {
  for (const Area& x : a)
    for (const Area& y : b)
      if (x.Intersects(y)) return true;
  return false;
}

// Condition objects hold a position in the rule list, not the rule itself, so each access goes
// through this check. The reference returned is valid until the list grows or shrinks.
FormatConditionRule& RuleOf(Worksheet& sheet, std::size_t index) {
  auto& rules = sheet.FormatConditionRules();
  // A condition object kept past the deletion of its rule names none.
  if (index >= rules.size()) throw HostError(kObjectError);
  return rules[index];
}

}  // namespace

namespace {

// Results of another type, such as text or an empty value, count as not holding.
bool IsTrue(const vb::Variant& v) {
  if (v.IsBool()) return v.AsBool();
  if (v.IsLong()) return v.AsLong() != 0;
  if (v.IsDouble()) return v.AsDouble() != 0;
  return false;
}

// A rule's formula as seen from cell (row, col), without its "=".
std::string FormulaAt(const FormatConditionRule& rule, const std::string& formula, long row, long col) {
  // The shift is the distance from the anchor: with the anchor at A1, =B1>5 becomes =B3>5 when
  // seen from A3.
  const std::string shifted = ShiftFormulaText(formula, row - rule.anchorRow, col - rule.anchorCol);
  // The parentheses keep the formula one operand inside a larger comparison. For the bound B1=2,
  // the test reads A1=(B1=2); without them it would be read as (A1=B1)=2.
  return "(" + (shifted.size() > 1 && shifted[0] == '=' ? shifted.substr(1) : shifted) + ")";
}

// The comparison of a cell-value rule as a formula of the cell itself.
std::string CellValueTest(const FormatConditionRule& rule, long row, long col) {
  const std::string cell = ColumnLetters(col) + std::to_string(row);
  const std::string a = FormulaAt(rule, rule.formula1, row, col);
  // Without a second bound the first serves as both, so xlBetween then asks for equality with it.
  const std::string b = rule.formula2.empty() ? a : FormulaAt(rule, rule.formula2, row, col);
  switch (rule.op) {
    // MIN and MAX let the bounds stand in either order: with 10 and 5, a cell holding 7 passes
    // because 7>=5 and 7<=10.
    case xlBetween: return "=AND(" + cell + ">=MIN(" + a + "," + b + ")," + cell + "<=MAX(" + a + "," + b + "))";
    case xlNotBetween: return "=OR(" + cell + "<MIN(" + a + "," + b + ")," + cell + ">MAX(" + a + "," + b + "))";
    case xlEqual: return "=" + cell + "=" + a;
    case xlNotEqual: return "=" + cell + "<>" + a;
    case xlGreater: return "=" + cell + ">" + a;
    case xlLess: return "=" + cell + "<" + a;
    case xlGreaterEqual: return "=" + cell + ">=" + a;
    case xlLessEqual: return "=" + cell + "<=" + a;
    // An unknown operator gives no formula, which ConditionHolds takes as a rule that does not
    // hold.
    default: return "";
  }
}

// Whether a cell's value comes up again (duplicate) or once only (unique) in the rule's cells;
// blank cells count as neither, texts are compared without regard to case.
bool CountHolds(const Worksheet& sheet, const FormatConditionRule& rule, long row, long col) {
  const vb::Variant mine = EvaluateCellFormula(sheet, row, col, "=" + ColumnLetters(col) + std::to_string(row));
  if (mine.IsEmpty() || (mine.IsString() && mine.AsString().empty())) return false;
  // The rule's kept XML tells the two kinds apart: without this type name the rule is taken as one
  // for unique values.
  const bool duplicates = rule.ruleXml.find("\"duplicateValues\"") != std::string::npos;
  long same = 0;
  for (const Area& a : rule.areas) {
    // Each area is counted separately and the counts are added, so a value found once in each of
    // two areas comes to 2.
    const std::string test = "=COUNTIF(" + AreaAddress(a, true, true) + "," + ColumnLetters(col) + std::to_string(row) + ")";
    const vb::Variant n = EvaluateCellFormula(sheet, row, col, test);
    if (n.IsDouble()) same += static_cast<long>(n.AsDouble());
    else if (n.IsLong()) same += n.AsLong();
  }
  // The cell itself is among those counted, so a value without a twin gives 1, not 0.
  return duplicates ? same > 1 : same == 1;
}

}  // namespace

bool ConditionHolds(const Worksheet& sheet, const FormatConditionRule& rule, long row, long col) {
  // Unique and duplicate rules are decided before the next test, which turns away rules kept as
  // XML and would reject them too.
  if (rule.type == xlUniqueValues) return CountHolds(sheet, rule, row, col);
  // Kinds kept as XML, such as colour scales and data bars, do not hold for any cell here, so they
  // add nothing to what ConditionsShownAt gathers.
  if (!rule.ruleXml.empty() || rule.formula1.empty()) return false;
  if (rule.type == xlCellValue) {
    const std::string test = CellValueTest(rule, row, col);
    return !test.empty() && IsTrue(EvaluateCellFormula(sheet, row, col, test));
  }
  if (rule.type != xlExpression) return false;
  return IsTrue(EvaluateCellFormula(sheet, row, col,
                                    ShiftFormulaText(rule.formula1, row - rule.anchorRow, col - rule.anchorCol)));
}

bool ConditionFormat::Empty() const { return *this == ConditionFormat{}; }

ShownConditions ConditionsShownAt(const Worksheet& sheet, long row, long col) {
  ShownConditions shown;
  // A part once set is not replaced. If the first rule that holds gives a red fill and the second
  // a blue fill and bold, the cell shows red and bold.
  auto take = [](auto& part, const auto& given) {
    if (!part && given) part = given;
  };
  for (const FormatConditionRule& rule : sheet.FormatConditionRules()) {
    // Rules with nothing to show are skipped before their formula is evaluated. One that stops the
    // others has to stay in, as it affects the cell even without a format of its own.
    if (!rule.interiorColor && rule.format.Empty() && !rule.stopIfTrue) continue;
    const bool over = std::any_of(rule.areas.begin(), rule.areas.end(),
                                  [&](const Area& a) { return a.Contains(row, col); });
    if (!over || !ConditionHolds(sheet, rule, row, col)) continue;
    take(shown.fill, rule.interiorColor);
    ConditionFormat& f = shown.format;
    take(f.fontColor, rule.format.fontColor);
    take(f.bold, rule.format.bold);
    take(f.italic, rule.format.italic);
    // Each edge is taken by itself, so the left line may come from one rule and the top line from
    // another.
    for (int e = 0; e < 4; ++e) take(f.borders[e], rule.format.borders[e]);
    take(f.numberFormat, rule.format.numberFormat);
    // The stop comes after the rule's own parts were taken, so the stopping rule still shows its
    // format.
    if (rule.stopIfTrue) break;
  }
  return shown;
}

long DisplayedFillColor(const Worksheet& sheet, long row, long col) {
  if (const std::optional<long> fill = ConditionsShownAt(sheet, row, col).fill) return *fill;
  const FillFormat& fill = sheet.EffectiveFormat(row, col).fill;
  // The pattern decides whether there is a fill; a colour stored beside xlPatternNone is not
  // reported.
  return fill.pattern == xlPatternNone ? xlNone : fill.color;
}

void RemoveConditionsIn(Worksheet& sheet, const std::vector<Area>& areas) {
  auto& rules = sheet.FormatConditionRules();
  // Subtracting may split an area into several. The anchor stays where it was even if its own cell
  // is taken out, so the formula keeps its meaning for the cells that remain.
  for (FormatConditionRule& rule : rules)
    for (const Area& a : areas) rule.areas = SubtractArea(rule.areas, a);
  std::erase_if(rules, [](const FormatConditionRule& r) { return r.areas.empty(); });
}

long ConditionInterior::Color() const { return RuleOf(sheet_, rule_).interiorColor.value_or(0xFFFFFF); }

void ConditionInterior::SetColor(long color) const {
  CheckUnprotected(sheet_);
  RuleOf(sheet_, rule_).interiorColor = color;
}

int FormatCondition::Type() const { return RuleOf(sheet_, rule_).type; }

std::string FormatCondition::Formula1() const {
  const FormatConditionRule& rule = RuleOf(sheet_, rule_);
  // For a rule anchored at B2 with =B2>1, a range starting at B5 is told =B5>1. The stored formula
  // is not changed.
  return ShiftFormulaText(rule.formula1, from_.row1 - rule.anchorRow, from_.col1 - rule.anchorCol);
}

std::string FormatCondition::AppliesTo() const {
  std::string text;
  for (const Area& a : RuleOf(sheet_, rule_).areas) text += (text.empty() ? "" : ",") + AreaAddress(a, true, true);
  return text;
}

void FormatCondition::Delete() const {
  CheckUnprotected(sheet_);
  // Called for its check alone: it raises the error for a position past the end before the erase
  // below could use it.
  RuleOf(sheet_, rule_);
  auto& rules = sheet_.FormatConditionRules();
  // The rules after this one move down a place, so condition objects for them must be fetched
  // again.
  rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(rule_));
}

// The areas are copied but the sheet is held by reference, so the sheet must outlive this object.
FormatConditions::FormatConditions(const Range& range) : sheet_(range.Parent()), areas_(range.AreaList()) {}

// Worked out anew on each call, so Count and Item follow rules added or removed since. A rule is
// listed once, however many of the areas it overlaps.
std::vector<std::size_t> FormatConditions::Applying() const {
  std::vector<std::size_t> found;
  const auto& rules = sheet_.FormatConditionRules();
  for (std::size_t i = 0; i < rules.size(); ++i)
    if (Overlaps(rules[i].areas, areas_)) found.push_back(i);
  return found;
}

long FormatConditions::Count() const { return static_cast<long>(Applying().size()); }

FormatCondition FormatConditions::Item(long index) const {
  const std::vector<std::size_t> found = Applying();
  if (index < 1 || index > static_cast<long>(found.size())) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  // If rules 0 and 2 of the sheet overlap the range, Item(2) refers to rule 2. A match needs an
  // overlapping area, so areas_ is not empty at this point.
  return FormatCondition(sheet_, found[static_cast<std::size_t>(index - 1)], areas_.front());
}

FormatCondition FormatConditions::Add(int type, int op, const std::string& formula1) const {
  CheckUnprotected(sheet_);
  // Expressions and single-bound cell values are made here; a formula is given with its "=" or without.
  const bool cellValue = type == xlCellValue && op >= xlEqual && op <= xlLessEqual;
  if ((type != xlExpression && !cellValue) || formula1.empty() || formula1 == "=") throw HostError(kObjectError);
  FormatConditionRule rule;
  rule.type = type;
  if (cellValue) rule.op = op;
  rule.formula1 = formula1[0] == '=' ? formula1 : "=" + formula1;
  rule.areas = areas_;
  // Relative references in the formula are read from this cell, the first of the first area, even
  // when the rule covers several areas.
  rule.anchorRow = areas_.front().row1;
  rule.anchorCol = areas_.front().col1;
  auto& rules = sheet_.FormatConditionRules();
  rules.push_back(std::move(rule));
  // The new rule stands last, so in ConditionsShownAt it supplies just the parts that earlier
  // holding rules left open.
  return FormatCondition(sheet_, rules.size() - 1, areas_.front());
}

void FormatConditions::Delete() const {
  CheckUnprotected(sheet_);
  RemoveConditionsIn(sheet_, areas_);
}

xl::FormatConditions Range::FormatConditions() const {
  // Tested before the constructor runs, because that reads the range's sheet and areas.
  if (IsNothing()) throw HostError("对象变量或 With 块变量未设置");
  return xl::FormatConditions(*this);
}

}  // namespace xl
