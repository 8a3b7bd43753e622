// Text typed into a cell of a small workbook: a formula is evaluated where it stands and moved as a
// copy moves it; any other entry is shown through the number format the host gives it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/typed_input.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

// Sheet1 A1:A3 = 1, 2, 3; B1:B3 = texts; C1 TRUE; D1 #N/A; E1 a date; A4 a formula whose value is
// not known yet. 数据 A1 = 10 with a formula that refers back. Names: a range, a constant, a name
// that refers to itself.
xl::Workbook& SmallWorkbook() {
  static xl::Workbook* wb = [] {
    auto* book = new xl::Workbook;
    for (const char* name : {"Sheet1", "数据"}) {
      auto ws = std::make_shared<xl::Worksheet>(book->StyleTablePtr());
      ws->SetNameUnchecked(name);
      book->AppendSheet(ws);
    }
    xl::CellStore& s = book->WorksheetAt(1).Store();
    s.SetValue(1, 1, 1.0);
    s.SetValue(2, 1, 2.0);
    s.SetValue(3, 1, 3.0);
    s.SetValue(1, 2, std::string("apple"));
    s.SetValue(2, 2, std::string("中文"));
    s.SetValue(3, 2, std::string(""));
    s.SetValue(1, 3, true);
    s.SetValue(1, 4, vb::Variant::Error(xl::kErrNA));
    s.SetValue(1, 5, vb::Variant::Date(45000.5));
    s.SetFormula(4, 1, "=SUM(A1:A3)*数据!A2", vb::Variant());
    xl::CellStore& d = book->WorksheetAt(2).Store();
    d.SetValue(1, 1, 10.0);
    d.SetFormula(2, 1, "=Sheet1!A1+A1", vb::Variant());
    book->Names().push_back({"Fruit", "=Sheet1!$B$1:$B$3", 0, true});
    book->Names().push_back({"Rate", "=0.5", 0, true});
    book->Names().push_back({"Loop", "=Loop+1", 0, true});
    return book;
  }();
  return *wb;
}

void CheckResult(const vb::Variant& v) {
  if (v.IsArray()) qorfuzz::Broken("a formula gave an array");
  if (v.IsDouble() && !std::isfinite(v.AsDouble())) qorfuzz::Broken("a formula gave an infinite or NaN number");
  if (v.IsError() && xl::ErrorLiteral(v.AsErrorCode()).empty()) qorfuzz::Broken("a formula gave no cell error");
}

bool SameEnd(const xl::formula::RefEnd& a, const xl::formula::RefEnd& b) {
  return a.row == b.row && a.col == b.col && a.hasRow == b.hasRow && a.hasCol == b.hasCol &&
         a.rowAbs == b.rowAbs && a.colAbs == b.colAbs;
}

bool SameTokens(const std::vector<xl::formula::Token>& a, const std::vector<xl::formula::Token>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const xl::formula::Token &x = a[i], &y = b[i];
    if (x.kind != y.kind) return false;
    if (x.kind != xl::formula::TokenKind::Reference) {
      if (x.text != y.text || x.number != y.number) return false;
    } else if (x.hasSheet != y.hasSheet || x.sheet != y.sheet || x.isRange != y.isRange ||
               !SameEnd(x.first, y.first) || (x.isRange && !SameEnd(x.last, y.last))) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(qorfuzz::Bytes(data, size));
  const xl::TypedValue typed = xl::ParseTypedText(text);
  if (typed.formula.empty()) {
    xl::FormatCellText(typed.value, typed.numberFormat.empty() ? "General" : typed.numberFormat);
    return 0;
  }
  xl::Worksheet& sheet = SmallWorkbook().WorksheetAt(1);
  CheckResult(xl::EvaluateFormula(sheet, 6, 3, typed.formula));

  // Moved by nothing, a formula reads as the same tokens (references may be spelt anew: "a03" as
  // "A3").
  const std::string same = xl::ShiftFormula(typed.formula, 0, 0);
  std::vector<xl::formula::Token> before, after;
  std::string error;
  const bool read = xl::formula::Tokenize(std::string_view(typed.formula).substr(1), before, error);
  if (read != xl::formula::Tokenize(std::string_view(same).substr(1), after, error) ||
      (read ? !SameTokens(before, after) : same != typed.formula))
    qorfuzz::Broken("a formula moved by nothing changed: " + qorfuzz::Quoted(typed.formula) + " became " +
                    qorfuzz::Quoted(same));
  const std::string moved = xl::ShiftFormula(typed.formula, 3, -2);
  CheckResult(xl::EvaluateFormula(sheet, 9, 1, moved));
  return 0;
}
