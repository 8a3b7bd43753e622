// Data validation rules of a sheet and the Range.Validation object.
#include "platform/xl/model/validation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/xl/model/calculation.h"
#include "platform/xl/model/character_runs.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/typed_input.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

bool IsReferenceFormula(const std::string& f) { return !f.empty() && f[0] == '='; }

std::string Trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The shown text of every cell of a reference, as a list offers them.
std::vector<std::string> ReferencedTexts(const Worksheet& sheet, const std::string& formula) {
  std::vector<std::string> items;
  Reference ref;
  if (!ParseReference(std::string_view(formula).substr(1), ref)) return items;
  const Worksheet* source = &sheet;
  if (!ref.sheet.empty()) {
    source = nullptr;
    if (sheet.Parent()) source = dynamic_cast<const Worksheet*>(sheet.Parent()->FindSheet(ref.sheet));
    if (!source) return items;
  }
  for (const Area& a : ref.areas)
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c)
        items.push_back(ShownText(*source, r, c, source->Store().Value(r, c)));
  return items;
}

// A bound of a rule as a number of the workbook's count: a formula evaluated as seen from the cell,
// a literal (given through Range.Validation) read as typed. None when it gives no number.
std::optional<double> BoundOf(const Worksheet& sheet, const ValidationRule& rule, long row, long col,
                              const std::string& formula) {
  vb::Variant v;
  if (IsReferenceFormula(formula))
    v = EvaluateCellFormula(sheet, row, col, ShiftFormulaText(formula, row - rule.anchorRow, col - rule.anchorCol));
  else
    v = StoredDate(ParseTypedText(formula).value, Uses1904Dates(sheet));
  if (v.IsDate() || v.IsNumber()) return v.NumberOrZero();
  return std::nullopt;
}

bool Compares(double v, int op, double first, double second) {
  switch (op) {
    case xlNotBetween: return v < first || v > second;
    case xlEqual: return v == first;
    case xlNotEqual: return v != first;
    case xlGreater: return v > first;
    case xlLess: return v < first;
    case xlGreaterEqual: return v >= first;
    case xlLessEqual: return v <= first;
    default: return v >= first && v <= second;  // xlBetween
  }
}

// The number a rule of a whole number, a decimal, a date or a time checks: the cell's number; a
// text, a logical or an error is none, which such a rule refuses.
std::optional<double> CheckedNumber(const vb::Variant& value) {
  if (value.IsDate() || value.IsNumber()) return value.NumberOrZero();
  return std::nullopt;
}

// The number of characters of the cell's value as the rule of a text length counts them.
double TextLength(const vb::Variant& value) {
  if (value.IsString()) return static_cast<double>(vb::Len(value.AsString()));
  if (value.IsBool()) return value.AsBool() ? 4 : 5;
  if (value.IsDate() || value.IsNumber()) return static_cast<double>(GeneralNumberText(value.NumberOrZero()).size());
  return 0;
}

// Whether a rule's first formula is a literal list longer than the host takes, counted in
// characters as the host counts them (UTF-16 units), so that a list of Chinese items is measured as
// the person sees it.
bool IsOverlongLiteralList(const std::string& formula1) {
  return !IsReferenceFormula(formula1) && Utf16Length(formula1) > kMaxLiteralList;
}

bool IsTrue(const vb::Variant& v) {
  if (v.IsBool()) return v.AsBool();
  if (v.IsLong()) return v.AsLong() != 0;
  if (v.IsDouble()) return v.AsDouble() != 0;
  return false;
}

}  // namespace

std::vector<Area> SubtractArea(const std::vector<Area>& areas, const Area& cut) {
  std::vector<Area> out;
  for (const Area& a : areas) {
    Area o;
    if (!Intersect(a, cut, o)) {
      out.push_back(a);
      continue;
    }
    if (a.row1 < o.row1) out.push_back({a.row1, a.col1, o.row1 - 1, a.col2});
    if (o.col1 > a.col1) out.push_back({o.row1, a.col1, o.row2, o.col1 - 1});
    if (o.col2 < a.col2) out.push_back({o.row1, o.col2 + 1, o.row2, a.col2});
    if (o.row2 < a.row2) out.push_back({o.row2 + 1, a.col1, a.row2, a.col2});
  }
  return out;
}

const ValidationRule* RuleAt(const Worksheet& sheet, long row, long col) {
  for (const ValidationRule& r : sheet.Validations())
    for (const Area& a : r.areas)
      if (a.Contains(row, col)) return &r;
  return nullptr;
}

std::vector<std::string> ListItems(const Worksheet& sheet, const ValidationRule& rule, long row, long col) {
  if (IsReferenceFormula(rule.formula1))
    return ReferencedTexts(sheet, ShiftFormulaText(rule.formula1, row - rule.anchorRow, col - rule.anchorCol));
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = rule.formula1.find(',', start);
    items.push_back(Trimmed(rule.formula1.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

bool RuleAccepts(const Worksheet& sheet, const ValidationRule& rule, long row, long col, const std::string& text) {
  if (text.empty()) return rule.ignoreBlank || rule.type == xlValidateInputOnly;
  switch (rule.type) {
    case xlValidateList: {
      std::string shown = ShownText(sheet, row, col, sheet.Store().Value(row, col));
      for (const std::string& item : ListItems(sheet, rule, row, col))
        if (item == text || item == shown) return true;
      return false;
    }
    case xlValidateCustom:
      return IsTrue(EvaluateCellFormula(sheet, row, col,
                                        ShiftFormulaText(rule.formula1, row - rule.anchorRow, col - rule.anchorCol)));
    case xlValidateWholeNumber:
    case xlValidateDecimal:
    case xlValidateDate:
    case xlValidateTime:
    case xlValidateTextLength: {
      const vb::Variant value = sheet.Store().Value(row, col);
      std::optional<double> checked =
          rule.type == xlValidateTextLength ? std::optional<double>(TextLength(value)) : CheckedNumber(value);
      if (!checked) return false;
      if (rule.type == xlValidateWholeNumber && *checked != std::floor(*checked)) return false;
      const std::optional<double> first = BoundOf(sheet, rule, row, col, rule.formula1);
      const bool two = rule.op == xlBetween || rule.op == xlNotBetween;
      const std::optional<double> second = two ? BoundOf(sheet, rule, row, col, rule.formula2) : first;
      // A bound that gives no number checks nothing, as the rule cannot be read.
      if (!first || !second) return true;
      return Compares(*checked, rule.op, *first, *second);
    }
    default:
      return true;
  }
}

Validation::Validation(const Range& range) : sheet_(range.Parent()), areas_(range.AreaList()) {}

namespace {
void CheckUnprotected(const Worksheet& ws) {
  if (ws.ProtectContents()) throw HostError("应用程序定义或对象定义错误");
}
}  // namespace

void Validation::Delete() const {
  CheckUnprotected(sheet_);
  auto& rules = sheet_.Validations();
  for (ValidationRule& r : rules)
    for (const Area& a : areas_) r.areas = SubtractArea(r.areas, a);
  rules.erase(std::remove_if(rules.begin(), rules.end(), [](const ValidationRule& r) { return r.areas.empty(); }),
              rules.end());
}

void Validation::Add(int type, int alertStyle, int op, const std::string& formula1,
                     const std::string& formula2) const {
  CheckUnprotected(sheet_);
  for (const ValidationRule& r : sheet_.Validations())
    for (const Area& a : r.areas)
      for (const Area& b : areas_)
        if (a.Intersects(b)) throw HostError("应用程序定义或对象定义错误");
  if (type != xlValidateInputOnly && type != xlValidateList && type != xlValidateCustom)
    throw HostError("应用程序定义或对象定义错误");
  if (type != xlValidateInputOnly && formula1.empty()) throw HostError("应用程序定义或对象定义错误");
  if (type == xlValidateList && IsOverlongLiteralList(formula1)) throw HostError("应用程序定义或对象定义错误");
  // A custom rule's formula must be one the host can read ("=COUNT(FIND(""",B3))" is not).
  if (type == xlValidateCustom && !IsReadableFormula(formula1)) throw HostError("应用程序定义或对象定义错误");
  ValidationRule rule;
  rule.type = type;
  rule.alertStyle = alertStyle;
  rule.op = op;
  if (type != xlValidateInputOnly) {
    rule.formula1 = formula1;
    rule.formula2 = formula2;
  }
  rule.areas = areas_;
  rule.anchorRow = areas_.front().row1;
  rule.anchorCol = areas_.front().col1;
  sheet_.Validations().push_back(std::move(rule));
}

const ValidationRule& Validation::Rule() const {
  const ValidationRule* r = RuleAt(sheet_, areas_.front().row1, areas_.front().col1);
  if (!r) throw HostError("应用程序定义或对象定义错误");
  return *r;
}

template <class F>
void Validation::Change(F&& change) const {
  CheckUnprotected(sheet_);
  bool any = false;
  for (ValidationRule& r : sheet_.Validations()) {
    bool hit = false;
    for (const Area& a : r.areas)
      for (const Area& b : areas_)
        if (a.Intersects(b)) hit = true;
    if (hit) {
      change(r);
      any = true;
    }
  }
  if (!any) throw HostError("应用程序定义或对象定义错误");
}

std::string Validation::Formula1() const {
  const ValidationRule& r = Rule();
  if (!IsReferenceFormula(r.formula1)) return r.formula1;
  return ShiftFormulaText(r.formula1, areas_.front().row1 - r.anchorRow, areas_.front().col1 - r.anchorCol);
}

std::string Validation::Formula2() const {
  const ValidationRule& r = Rule();
  if (!IsReferenceFormula(r.formula2)) return r.formula2;
  return ShiftFormulaText(r.formula2, areas_.front().row1 - r.anchorRow, areas_.front().col1 - r.anchorCol);
}

void Validation::SetType(int v) const { Change([&](ValidationRule& r) { r.type = v; }); }
void Validation::SetAlertStyle(int v) const { Change([&](ValidationRule& r) { r.alertStyle = v; }); }
void Validation::SetOperator(int v) const { Change([&](ValidationRule& r) { r.op = v; }); }
void Validation::SetFormula1(const std::string& v) const {
  if (IsOverlongLiteralList(v)) throw HostError("应用程序定义或对象定义错误");
  Change([&](ValidationRule& r) {
    r.formula1 = v;
    r.anchorRow = areas_.front().row1;
    r.anchorCol = areas_.front().col1;
  });
}
void Validation::SetIgnoreBlank(bool v) const { Change([&](ValidationRule& r) { r.ignoreBlank = v; }); }
void Validation::SetInCellDropdown(bool v) const { Change([&](ValidationRule& r) { r.inCellDropdown = v; }); }
void Validation::SetShowInput(bool v) const { Change([&](ValidationRule& r) { r.showInput = v; }); }
void Validation::SetShowError(bool v) const { Change([&](ValidationRule& r) { r.showError = v; }); }
void Validation::SetInputTitle(const std::string& v) const { Change([&](ValidationRule& r) { r.inputTitle = v; }); }
void Validation::SetInputMessage(const std::string& v) const { Change([&](ValidationRule& r) { r.inputMessage = v; }); }
void Validation::SetErrorTitle(const std::string& v) const { Change([&](ValidationRule& r) { r.errorTitle = v; }); }
void Validation::SetErrorMessage(const std::string& v) const { Change([&](ValidationRule& r) { r.errorMessage = v; }); }
void Validation::SetIMEMode(int v) const { Change([&](ValidationRule& r) { r.imeMode = v; }); }

}  // namespace xl
