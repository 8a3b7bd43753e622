// The host's conversions between cell values inside formulas.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/number_text.h"
#include "platform/xl/formula/text_order.h"

namespace xl::formula {

vb::Variant Scalar(const Value& v, const Context& cx) {
  if (v.missing) return vb::Variant();
  // Several areas have no single value.
  if (v.areas && v.areas->size() > 1) return Err(kErrValue);
  if (v.IsArray()) return v.array->items.empty() ? vb::Variant() : v.array->items.front();
  if (!v.isRef) return v.scalar;
  const Area& a = v.ref.area;
  if (a.IsSingleCell()) return cx.cells.Value(v.ref.sheet, a.row1, a.col1);
  // Implicit intersection with the formula's own row or column.
  if (a.col1 == a.col2 && cx.row >= a.row1 && cx.row <= a.row2)
    return cx.cells.Value(v.ref.sheet, cx.row, a.col1);
  if (a.row1 == a.row2 && cx.col >= a.col1 && cx.col <= a.col2)
    return cx.cells.Value(v.ref.sheet, a.row1, cx.col);
  return Err(kErrValue);
}

Value ArrayOperand(const Value& v, const Context& cx) {
  if (!cx.arrayMode || !v.isRef || v.ref.area.IsSingleCell()) return v;
  const Area& a = v.ref.area;
  std::shared_ptr<Array> out = NewArray(a.Rows(), a.Columns(), cx);
  if (!out) {
    ++CallsBeyondHost();
    return Value::Of(Err(kErrNum));
  }
  cx.cells.ForEachValue(v.ref.sheet, a, [&](long row, long col, const vb::Variant& value) {
    out->items[static_cast<std::size_t>((row - a.row1) * out->cols + (col - a.col1))] = value;
  });
  return Value::Of(std::shared_ptr<const Array>(std::move(out)));
}

Value SpillReference(const Value& anchor, const Context& cx) {
  if (anchor.scalar.IsError()) return anchor;
  if (!anchor.isRef || !anchor.ref.area.IsSingleCell()) return Value::Of(Err(kErrValue));
  Area area;
  if (!cx.cells.SpillArea(anchor.ref.sheet, anchor.ref.area.row1, anchor.ref.area.col1, area))
    return Value::Of(Err(kErrRef));
  return Value::Ref(anchor.ref.sheet, area);
}

bool ChargeItems(long long n, const Context& cx) {
  if (cx.arrayItemsLeft == nullptr || n > *cx.arrayItemsLeft) return false;
  *cx.arrayItemsLeft -= static_cast<long>(n);
  return true;
}

std::shared_ptr<Array> NewArray(long rows, long cols, const Context& cx) {
  if (rows < 1 || cols < 1) return nullptr;
  const long long count = static_cast<long long>(rows) * cols;
  if (!ChargeItems(count, cx)) return nullptr;
  auto a = std::make_shared<Array>();
  a->rows = rows;
  a->cols = cols;
  a->items.resize(static_cast<std::size_t>(count));
  return a;
}

Value MapItems(const std::vector<Value>& args, const Context& cx, const ItemRule& op) {
  long rows = 0, cols = 0;
  for (const Value& a : args)
    if (a.IsArray()) {
      rows = std::max(rows, a.array->rows);
      cols = std::max(cols, a.array->cols);
    }
  if (rows == 0) return op(args);
  std::shared_ptr<Array> out = NewArray(rows, cols, cx);
  if (!out) return Value::Of(Err(kErrNum));
  std::vector<Value> items(args);
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < cols; ++c) {
      bool lacking = false;
      for (std::size_t i = 0; i < args.size(); ++i) {
        const Array* a = args[i].array.get();
        if (a == nullptr) continue;
        const long ar = a->rows == 1 ? 0 : r, ac = a->cols == 1 ? 0 : c;
        if (ar >= a->rows || ac >= a->cols) lacking = true;
        else items[i] = Value::Of(a->At(ar, ac));
      }
      vb::Variant& item = out->items[static_cast<std::size_t>(r * cols + c)];
      item = lacking ? Err(kErrNA) : Scalar(op(items), cx);
      if (item.IsString() && !ChargeItems(static_cast<long long>(item.AsString().size() / 64), cx))
        return Value::Of(Err(kErrNum));
    }
  return Value::Of(std::shared_ptr<const Array>(std::move(out)));
}

bool ToNumber(const vb::Variant& v, const Context& cx, double& out, int& err) {
  if (v.IsError()) { err = v.AsErrorCode(); return false; }
  if (v.IsEmpty()) { out = 0; return true; }
  if (v.IsBool()) { out = v.AsBool() ? 1 : 0; return true; }
  if (v.IsString()) {
    if (NumberOfText(v.AsString(), cx.cells.Dates1904(), out)) return true;
    err = kErrValue;
    return false;
  }
  out = v.NumberOrZero();
  return true;
}

std::string ToText(const vb::Variant& v) {
  if (v.IsString()) return v.AsString();
  if (v.IsEmpty()) return "";
  if (v.IsBool()) return v.AsBool() ? "TRUE" : "FALSE";
  if (v.IsError()) return ErrorLiteral(v.AsErrorCode());
  return vb::NumberText(v.NumberOrZero());
}

bool ToBool(const vb::Variant& v, bool& out, int& err) {
  if (v.IsError()) { err = v.AsErrorCode(); return false; }
  if (v.IsBool()) { out = v.AsBool(); return true; }
  if (v.IsString()) {
    if (vb::StrComp(v.AsString(), "TRUE", vb::CompareMethod::Text) == 0) { out = true; return true; }
    if (vb::StrComp(v.AsString(), "FALSE", vb::CompareMethod::Text) == 0) { out = false; return true; }
    err = kErrValue;
    return false;
  }
  out = v.NumberOrZero() != 0;
  return true;
}

namespace {
// Rank of a value's kind in the host's ordering; Empty takes the kind of the other side.
int Rank(const vb::Variant& v) { return v.IsString() ? 1 : v.IsBool() ? 2 : 0; }
}  // namespace

int CompareValues(const vb::Variant& a, const vb::Variant& b) {
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsEmpty()) return -CompareValues(b, a);
  if (b.IsEmpty()) {
    if (a.IsString()) return a.AsString().empty() ? 0 : 1;
    if (a.IsBool()) return a.AsBool() ? 1 : 0;
    double x = a.NumberOrZero();
    return x < 0 ? -1 : x > 0 ? 1 : 0;
  }
  int ra = Rank(a), rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 1) return CompareTexts(a.AsString(), b.AsString());
  double x = a.IsBool() ? (a.AsBool() ? 1 : 0) : a.NumberOrZero();
  double y = b.IsBool() ? (b.AsBool() ? 1 : 0) : b.NumberOrZero();
  return x < y ? -1 : x > y ? 1 : 0;
}

double FifteenDigits(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return std::strtod(buf, nullptr);
}

int CompareOperands(const vb::Variant& a, const vb::Variant& b) {
  const bool numbers = (a.IsNumber() || a.IsDate()) && (b.IsNumber() || b.IsDate());
  if (!numbers) return CompareValues(a, b);
  double x = a.NumberOrZero(), y = b.NumberOrZero();
  // Only numbers that differ past their 14th digit can be equal to 15; the others keep their order.
  if (x != y && std::fabs(x - y) <= 1e-13 * std::max(std::fabs(x), std::fabs(y))) {
    x = FifteenDigits(x);
    y = FifteenDigits(y);
  }
  return x < y ? -1 : x > y ? 1 : 0;
}

bool CancelOut(double x, double y) {
  const double sum = x + y;
  if (sum == 0 || std::fabs(sum) > 1e-13 * std::fabs(x)) return false;
  return FifteenDigits(x) == -FifteenDigits(y);
}

}  // namespace xl::formula
