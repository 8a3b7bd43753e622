// Mathematical and trigonometric functions.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/formula/functions/criteria.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

Value Sum(const Args& a, const Context& cx) {
  double s = 0;
  for (const Value& arg : a) {
    double part = 0;
    int err = 0;
    // A reference's sum may be known already (running totals over areas that extend each other).
    if (arg.isRef && cx.cells.AreaSum(arg.ref.sheet, arg.ref.area, part, err)) s += part;
    else err = ForEachNumber({arg}, cx, [&](double x) { s += x; });
    if (err) return Error(err);
  }
  return Value::Of(s);
}


Value Round(const Args& a, const Context& cx) {
  double x = 0, d = 0;
  int err = 0;
  if (a.size() != 2) return Error(kErrValue);
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, d, err)) return Error(err);
  return Value::Of(RoundHalfAway(x, d));
}

Value Mod(const Args& a, const Context& cx) {
  double x = 0, y = 0;
  int err = 0;
  if (a.size() != 2) return Error(kErrValue);
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, y, err)) return Error(err);
  if (y == 0) return Error(kErrDiv0);
  return Value::Of(x - y * std::floor(x / y));
}


// SUMPRODUCT: the sum of the products of the arguments' items at the same place. Every argument is
// an array, a reference or a single value (an array of one item), all of the same rows and columns
// (#VALUE! otherwise); an item that is no number counts as 0, and an error item anywhere is the
// result. References are read by their cells that hold something, so whole columns cost no more
// than what they hold.
Value SumProduct(const Args& args, const Context& cx) {
  if (args.empty()) return Error(kErrValue);
  long rows = 0, cols = 0;
  for (const Value& a : args) {
    if (a.missing) return Error(kErrValue);
    const long r = a.IsArray() ? a.array->rows : a.isRef ? a.ref.area.Rows() : 1;
    const long c = a.IsArray() ? a.array->cols : a.isRef ? a.ref.area.Columns() : 1;
    if (rows != 0 && (r != rows || c != cols)) return Error(kErrValue);
    rows = r;
    cols = c;
  }
  // A single value, or a reference to a single cell, that holds text is no number to multiply.
  for (const Value& a : args)
    if (!a.IsArray() && (!a.isRef || a.ref.area.Count() == 1)) {
      const vb::Variant v = a.isRef ? cx.cells.Value(a.ref.sheet, a.ref.area.row1, a.ref.area.col1) : a.scalar;
      if (v.IsString()) return Error(kErrValue);
    }
  std::vector<Value> items(args);
  for (Value& a : items)
    if (!a.isRef && !a.IsArray()) {
      auto one = std::make_shared<Array>();
      one->rows = one->cols = 1;
      one->items.push_back(a.scalar);
      a = Value::Of(std::shared_ptr<const Array>(std::move(one)));
    }
  int err = 0;
  for (const Value& a : items)
    ForEachRun(a, cx, [&](const vb::Variant& v, long long) {
      if (v.IsError()) err = v.AsErrorCode();
      return err == 0;
    });
  if (err) return Error(err);
  auto number = [](const vb::Variant& v) { return v.IsNumber() || v.IsDate() ? v.NumberOrZero() : 0.0; };
  // The item at offset (r, c) of argument a.
  auto at = [&](const Value& a, long r, long c) {
    return a.IsArray() ? number(a.array->At(r, c))
                       : number(cx.cells.Value(a.ref.sheet, a.ref.area.row1 + r, a.ref.area.col1 + c));
  };
  auto product = [&](long r, long c) {
    double p = 1;
    for (const Value& a : items) p *= at(a, r, c);
    return p;
  };
  double sum = 0;
  auto add = [&](long r, long c) { sum += product(r, c); };
  // Arrays set the places to visit: the rows they hold item by item, then the rows of their tails
  // (the empty rows of whole columns) all at once. With references only, the cells the first one
  // holds.
  auto array = std::find_if(items.begin(), items.end(), [](const Value& a) { return a.IsArray(); });
  if (array != items.end()) {
    long held = 0;
    for (Value& a : items) {
      if (a.isRef) a = RangeArray(a.ref, cx);
      if (!a.IsArray()) return a;
      held = std::max(held, a.array->tail.empty() ? rows : a.array->HeldRows());
    }
    for (long r = 0; r < held; ++r)
      for (long c = 0; c < cols; ++c) add(r, c);
    for (long c = 0; c < cols && held < rows; ++c) sum += product(rows - 1, c) * static_cast<double>(rows - held);
  } else {
    const RangeRef& first = items.front().ref;
    cx.cells.ForEachValue(first.sheet, first.area,
                          [&](long r, long c, const vb::Variant&) { add(r - first.area.row1, c - first.area.col1); });
  }
  return std::isfinite(sum) ? Value::Of(sum) : Error(kErrNum);
}



// A function of one number: a result that is not finite is #NUM!; with zeroDivides, 0 is #DIV/0!.
template <double (*F)(double), bool zeroDivides = false>
Value One(const Args& a, const Context& cx) {
  double x = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err)) return Error(err);
  if (zeroDivides && x == 0) return Error(kErrDiv0);
  return Number(F(x));
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Acosh(double x) { return x < 1 ? kNaN : std::acosh(x); }
// Both from 1 / x, which keeps the digits of a large x (pi/2 - atan(x) and the logarithm of
// (x + 1) / (x - 1) lose them where the result nears 0).
double Acot(double x) { return x == 0 ? kPi / 2 : x > 0 ? std::atan(1 / x) : kPi + std::atan(1 / x); }
double Acoth(double x) { return std::fabs(x) <= 1 ? kNaN : std::atanh(1 / x); }
double Asin(double x) { return std::asin(x); }
double Asinh(double x) { return std::asinh(x); }
double Atan(double x) { return std::atan(x); }
double Atanh(double x) { return std::fabs(x) >= 1 ? kNaN : std::atanh(x); }
// The circular functions take angles below 2^27 in size; a larger one has lost the digits that place
// it in its turn, and gives #NUM!.
double Angle(double x) { return std::fabs(x) < 134217728.0 ? x : kNaN; }
double Cos(double x) { return std::cos(Angle(x)); }
double Cosh(double x) { return std::cosh(x); }
double Cot(double x) { return 1 / std::tan(Angle(x)); }
double Coth(double x) { return 1 / std::tanh(x); }
double Csc(double x) { return 1 / std::sin(Angle(x)); }
double Csch(double x) { return 1 / std::sinh(x); }
double Sec(double x) { return 1 / std::cos(Angle(x)); }
double Sech(double x) { return 1 / std::cosh(x); }
double Sin(double x) { return std::sin(Angle(x)); }
double Sinh(double x) { return std::sinh(x); }
double Tan(double x) { return std::tan(Angle(x)); }
double Tanh(double x) { return std::tanh(x); }
double Degrees(double x) { return x * 180 / kPi; }
double Radians(double x) { return x * kPi / 180; }
// A power of e too small for a normal number is 0, as the spreadsheet program gives it (no 5E-324).
double Exp(double x) {
  const double y = std::exp(x);
  return y < std::numeric_limits<double>::min() ? 0 : y;
}
double Ln(double x) { return x <= 0 ? kNaN : std::log(x); }
double Log10(double x) { return x <= 0 ? kNaN : std::log10(x); }
double Sqrt(double x) { return x < 0 ? kNaN : std::sqrt(x); }
double SqrtPi(double x) { return x < 0 ? kNaN : std::sqrt(x * kPi); }
double Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
double Int(double x) { return std::floor(x); }
// EVEN and ODD round away from zero.
double Even(double x) { return std::copysign(std::ceil(CleanQuotient(std::fabs(x) / 2)) * 2, x); }
double Odd(double x) {
  double v = std::ceil(CleanQuotient(std::fabs(x)));
  if (std::fmod(v, 2) == 0) v += 1;
  return x < 0 ? -v : v;
}
double Fact(double x) {
  if (x < 0) return kNaN;
  double f = 1;
  for (double n = std::trunc(x); n > 1 && std::isfinite(f); --n) f *= n;
  return f;
}
double FactDouble(double x) {
  if (x < 0) return kNaN;
  double f = 1;
  for (double n = std::trunc(x); n > 1 && std::isfinite(f); n -= 2) f *= n;
  return f;
}

// A function of two numbers, the second optional with its fallback.
template <Value (*F)(double, double), int fallback = 0>
Value Two(const Args& a, const Context& cx) {
  double x = 0, y = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, fallback, y, err)) return Error(err);
  return F(x, y);
}

Value Atan2(double x, double y) { return x == 0 && y == 0 ? Error(kErrDiv0) : Number(std::atan2(y, x)); }
Value Power(double x, double y) {
  if (x == 0 && y == 0) return Error(kErrNum);
  if (x == 0 && y < 0) return Error(kErrDiv0);
  return Number(std::pow(x, y));
}
Value Log(double x, double base) {
  if (x <= 0 || base <= 0) return Error(kErrNum);
  if (base == 1) return Error(kErrDiv0);
  return Number(std::log(x) / std::log(base));
}
Value Quotient(double x, double y) { return y == 0 ? Error(kErrDiv0) : Number(std::trunc(x / y)); }
Value MRound(double x, double m) {
  if (m == 0) return Value::Of(0.0);
  if ((x > 0 && m < 0) || (x < 0 && m > 0)) return Error(kErrNum);
  return Number(std::round(CleanQuotient(x / m)) * m);
}
// ROUNDUP and ROUNDDOWN: away from and toward zero at a number of decimals.
Value RoundUp(double x, double digits) {
  const double p = std::pow(10.0, std::trunc(digits));
  return Number(std::copysign(std::ceil(CleanQuotient(std::fabs(x) * p)), x) / p);
}
Value RoundDown(double x, double digits) {
  const double p = std::pow(10.0, std::trunc(digits));
  return Number(std::copysign(std::floor(CleanQuotient(std::fabs(x) * p)), x) / p);
}
Value Combin(double n, double k) {
  n = std::trunc(n), k = std::trunc(k);
  if (n < 0 || k < 0 || k > n) return Error(kErrNum);
  k = std::min(k, n - k);
  double c = 1;
  for (double i = 1; i <= k && std::isfinite(c); ++i) c = c * (n - k + i) / i;
  return Number(std::round(c));
}
Value CombinA(double n, double k) {
  n = std::trunc(n), k = std::trunc(k);
  if (n < 0 || k < 0 || (n == 0 && k > 0)) return Error(kErrNum);
  return k == 0 ? Value::Of(1.0) : Combin(n + k - 1, k);
}
// CEILING and FLOOR of the first version: to a multiple of a significance of the number's sign (a
// negative number may round to a positive one's multiple, toward zero for CEILING).
Value Ceiling(double x, double sig) {
  if (sig == 0 || x == 0) return Value::Of(0.0);
  if (x > 0 && sig < 0) return Error(kErrNum);
  return Number(std::ceil(CleanQuotient(x / sig)) * sig);
}
Value Floor(double x, double sig) {
  if (sig == 0) return x == 0 ? Value::Of(0.0) : Error(kErrDiv0);
  if (x > 0 && sig < 0) return Error(kErrNum);
  return Number(std::floor(CleanQuotient(x / sig)) * sig);
}
// ECMA.CEILING: away from zero to a multiple of a significance of the number's own sign (#NUM! for
// the other sign).
Value EcmaCeiling(double x, double sig) {
  if (sig == 0 || x == 0) return Value::Of(0.0);
  if ((x > 0) != (sig > 0)) return Error(kErrNum);
  return Ceiling(x, sig);
}
// CEILING.PRECISE and FLOOR.PRECISE: toward +∞ / −∞ at multiples of the significance's size.
Value CeilingPrecise(double x, double sig) {
  sig = std::fabs(sig);
  return sig == 0 ? Value::Of(0.0) : Number(std::ceil(CleanQuotient(x / sig)) * sig);
}
Value FloorPrecise(double x, double sig) {
  sig = std::fabs(sig);
  return sig == 0 ? Value::Of(0.0) : Number(std::floor(CleanQuotient(x / sig)) * sig);
}
// CEILING.MATH and FLOOR.MATH: as the PRECISE forms, a mode other than 0 rounding negative numbers
// the other way (away from zero for CEILING, toward zero for FLOOR).
Value RoundMath(const Args& a, const Context& cx, bool up) {
  double x = 0, sig = 1, mode = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 1, sig, err) || !NumberArg(a, 2, cx, 0, mode, err))
    return Error(err);
  sig = std::fabs(sig);
  if (sig == 0) return Value::Of(0.0);
  const double q = CleanQuotient(x / sig);
  if (x < 0 && mode != 0) return Number((up ? std::floor(q) : std::ceil(q)) * sig);
  return Number((up ? std::ceil(q) : std::floor(q)) * sig);
}
Value CeilingMath(const Args& a, const Context& cx) { return RoundMath(a, cx, true); }
Value FloorMath(const Args& a, const Context& cx) { return RoundMath(a, cx, false); }

Value Trunc(const Args& a, const Context& cx) {
  double x = 0, d = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, d, err)) return Error(err);
  return RoundDown(x, d);
}

Value Pi(const Args&, const Context&) { return Value::Of(kPi); }

Value Product(const Args& a, const Context& cx) {
  double p = 1;
  bool any = false;
  const int err = ForEachNumber(a, cx, [&](double x) { p *= x, any = true; });
  return err ? Error(err) : Number(any ? p : 0);
}

Value SumSq(const Args& a, const Context& cx) {
  double s = 0;
  const int err = ForEachNumber(a, cx, [&](double x) { s += x * x; });
  return err ? Error(err) : Number(s);
}

// Whole numbers that are not negative and below 2^53 (#NUM! otherwise), cut to their whole part.
bool WholeTerms(std::vector<double>& xs, int& err) {
  for (double& x : xs) {
    if (x < 0 || x >= 9007199254740992.0) {
      err = kErrNum;
      return false;
    }
    x = std::trunc(x);
  }
  return true;
}
// MULTINOMIAL's numbers: those of its arguments as the aggregate functions take them.
bool WholeNumbers(const Args& a, const Context& cx, std::vector<double>& out, int& err) {
  return NumbersOf(a, cx, out, err) && WholeTerms(out, err);
}
// GCD's and LCM's numbers, as the program reads them: every item of arrays and references as a
// number (a text that reads as one converted; other text and logical values #VALUE!), an empty cell
// of a range of several cells as 0, an empty single cell left out; an argument left out is #N/A, and
// arguments that give no number at all are #VALUE!.
bool Terms(const Args& a, const Context& cx, std::vector<double>& out, int& err) {
  auto term = [&](const vb::Variant& item) {
    double x = 0;
    if (err) return;
    if (item.IsBool()) err = kErrValue;
    else if (ToNumber(item, cx, x, err)) out.push_back(x);
  };
  for (const Value& v : a) {
    if (v.missing) {
      err = kErrNA;
      return false;
    }
    if (v.isRef && v.ref.area.IsSingleCell()) {
      if (const vb::Variant cell = Scalar(v, cx); !cell.IsEmpty()) term(cell);
    } else if (v.isRef) {
      long long held = 0;
      ForEachItem(v, cx, [&](const vb::Variant& item) {
        ++held;
        term(item);
      });
      if (held < v.ref.area.Count()) out.push_back(0);
    } else if (v.IsArray()) {
      ForEachItem(v, cx, term);
    } else {
      double x = 0;
      if (ToNumber(v.scalar, cx, x, err)) out.push_back(x);
    }
    if (err) return false;
  }
  if (out.empty()) err = kErrValue;
  return !out.empty() && WholeTerms(out, err);
}
double GcdOf(double x, double y) {
  while (y != 0) {
    const double r = std::fmod(x, y);
    x = y;
    y = r;
  }
  return x;
}
Value Gcd(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  if (!Terms(a, cx, xs, err)) return Error(err);
  double g = 0;
  for (double x : xs) g = GcdOf(x, g);
  return Number(g);
}
// LCM: #NUM! past 2^53, where a multiple no longer holds every digit.
Value Lcm(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  if (!Terms(a, cx, xs, err)) return Error(err);
  double l = 1;
  for (double x : xs) {
    if (x == 0) return Value::Of(0.0);
    l = l / GcdOf(l, x) * x;
  }
  return l >= 9007199254740992.0 ? Error(kErrNum) : Number(l);
}
Value Multinomial(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  if (!WholeNumbers(a, cx, xs, err)) return Error(err);
  // The product of the binomials (n + x over x) of each x with the sum n of those before it, each
  // over the fewer of n and x steps (a single number is 1, however large).
  double n = 0, m = 1;
  for (double x : xs) {
    const double k = std::min(n, x);
    for (double i = 1; i <= k && std::isfinite(m); ++i) m = m * (n + x - k + i) / i;
    n += x;
  }
  return Number(std::round(m));
}

long RowsOf(const Value& v) { return v.IsArray() ? v.array->rows : v.ref.area.Rows(); }
long ColsOf(const Value& v) { return v.IsArray() ? v.array->cols : v.ref.area.Columns(); }

// Sums the numbers of a sum range at the places where every criterion range holds a value its
// criterion matches. Only the cells the sum range holds are visited: an empty one adds nothing.
Value SumWhere(const Value& sums, const std::vector<std::pair<Value, Criterion>>& tests, const Context& cx) {
  double s = 0;
  int err = 0;
  auto visit = [&](long r, long c, const vb::Variant& v) {
    if (err || !(v.IsNumber() || v.IsDate() || v.IsError())) return;
    for (const auto& [range, criterion] : tests)
      if (!criterion.Matches(ItemAt(range, r, c, cx))) return;
    if (v.IsError()) err = v.AsErrorCode();
    else s += v.NumberOrZero();
  };
  std::vector<std::pair<const Value*, const Criterion*>> indexed;
  for (const auto& [range, criterion] : tests) indexed.emplace_back(&range, &criterion);
  std::vector<std::pair<long, long>> places;
  if (sums.IsArray()) {
    for (long r = 0; r < sums.array->rows; ++r)
      for (long c = 0; c < sums.array->cols; ++c) visit(r, c, sums.array->At(r, c));
  } else if (CriteriaCandidates(indexed, cx, places)) {
    for (const auto& [r, c] : places) visit(r, c, ItemAt(sums, r, c, cx));
  } else {
    const Area& at = sums.ref.area;
    cx.cells.ForEachValue(sums.ref.sheet, at, [&](long row, long col, const vb::Variant& v) {
      visit(row - at.row1, col - at.col1, v);
    });
  }
  return err ? Error(err) : Number(s);
}

// A range argument that is no reference nor array: its own error (#REF! of a deleted range), else
// #VALUE!.
Value NotARange(const Value& v) { return Error(!v.missing && v.scalar.IsError() ? v.scalar.AsErrorCode() : kErrValue); }

Value SumIf(const Args& a, const Context& cx) {
  if (!a[0].isRef && !a[0].IsArray()) return NotARange(a[0]);
  // An error as the criterion sums the places of the cells holding that error.
  const vb::Variant crit = ArgValue(a, 1, cx);
  Value sums = a[0];
  if (Given(a, 2)) {
    if (!a[2].isRef) return NotARange(a[2]);
    // The sum range stands for one of the criteria range's size from its first cell.
    sums = InShapeFrom(a[2], RowsOf(a[0]), ColsOf(a[0]));
  }
  return SumWhere(sums, {{a[0], Criterion(crit, cx)}}, cx);
}

Value SumIfs(const Args& a, const Context& cx) {
  if (a.size() % 2 == 0) return Error(kErrValue);
  if (!a[0].isRef && !a[0].IsArray()) return NotARange(a[0]);
  std::vector<std::pair<Value, Criterion>> tests;
  for (std::size_t i = 1; i + 1 < a.size(); i += 2) {
    if (!a[i].isRef && !a[i].IsArray()) return NotARange(a[i]);
    if (RowsOf(a[i]) != RowsOf(a[0]) || ColsOf(a[i]) != ColsOf(a[0])) return Error(kErrValue);
    const vb::Variant crit = ArgValue(a, i + 1, cx);
    if (crit.IsError()) return Error(crit.AsErrorCode());
    tests.emplace_back(a[i], Criterion(crit, cx));
  }
  return SumWhere(a[0], tests, cx);
}

// The functions SUBTOTAL and AGGREGATE apply, by their number.
constexpr std::string_view kSubtotalFunctions[] = {"AVERAGE", "COUNT", "COUNTA", "MAX", "MIN", "PRODUCT",
                                                   "STDEV", "STDEVP", "SUM", "VAR", "VARP"};
constexpr std::string_view kAggregateFunctions[] = {
    "AVERAGE", "COUNT", "COUNTA", "MAX", "MIN", "PRODUCT", "STDEV.S", "STDEV.P", "SUM", "VAR.S",
    "VAR.P", "MEDIAN", "MODE.SNGL", "LARGE", "SMALL", "PERCENTILE.INC", "QUARTILE.INC",
    "PERCENTILE.EXC", "QUARTILE.EXC"};

// Which hidden rows SUBTOTAL and AGGREGATE leave out.
enum class HiddenRows { Kept, Filtered, Left };

// The values of a reference as SUBTOTAL and AGGREGATE see them: its cells that hold something,
// leaving out, as asked, those of other subtotals and aggregates, of hidden (or filtered) rows and
// errors; an array of one empty item when none is left.
Value SubtotalValues(const Value& ref, bool skipNested, HiddenRows hidden, bool skipErrors, const Context& cx) {
  auto kept = std::make_shared<Array>();
  kept->cols = 1;
  auto callsSubtotal = [&](long row, long col) {
    const std::string* f = cx.cells.Formula(ref.ref.sheet, row, col);
    if (!f) return false;
    const std::string upper = vb::AsciiUpper(*f);
    return upper.find("SUBTOTAL(") != std::string::npos || upper.find("AGGREGATE(") != std::string::npos;
  };
  cx.cells.ForEachValue(ref.ref.sheet, ref.ref.area, [&](long row, long col, const vb::Variant& v) {
    const bool leftOut = hidden == HiddenRows::Left      ? cx.cells.RowHidden(ref.ref.sheet, row)
                         : hidden == HiddenRows::Filtered ? cx.cells.RowFiltered(ref.ref.sheet, row)
                                                          : false;
    if ((skipErrors && v.IsError()) || leftOut ||
        (skipNested && callsSubtotal(row, col)))
      return;
    kept->items.push_back(v);
  });
  if (kept->items.empty()) kept->items.emplace_back();
  kept->rows = static_cast<long>(kept->items.size());
  if (!ChargeItems(kept->rows, cx)) return Error(kErrNum);
  return Value::Of(std::shared_ptr<const Array>(std::move(kept)));
}

Value Subtotal(const Args& a, const Context& cx) {
  long long n = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, n, err)) return Error(err);
  const bool skipHidden = n > 100;
  if (skipHidden) n -= 100;
  if (n < 1 || n > 11) return Error(kErrValue);
  Args values;
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (!a[i].isRef) return NotARange(a[i]);
    // Rows the filter hides are left out by every form; other hidden rows by 101 to 111.
    const Value v = SubtotalValues(a[i], true, skipHidden ? HiddenRows::Left : HiddenRows::Filtered, false, cx);
    if (!v.IsArray()) return v;
    values.push_back(v);
  }
  return CallFunction(std::string(kSubtotalFunctions[n - 1]), values, cx);
}

// AGGREGATE: the function of its number over the references' numbers, leaving out the errors
// when the option asks so (2, 3, 6, 7); 14 to 19 take an array and a k.
Value Aggregate(const Args& a, const Context& cx) {
  long long n = 0, option = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, n, err) || !WholeArg(a, 1, cx, 0, option, err)) return Error(err);
  if (n < 1 || n > 19 || option < 0 || option > 7) return Error(kErrValue);
  const bool skipErrors = option == 2 || option == 3 || option == 6 || option == 7;
  const std::string name(kAggregateFunctions[n - 1]);
  const std::size_t valuesEnd = n >= 14 ? 3 : a.size();
  if (n >= 14 && a.size() != 4) return Error(kErrValue);
  // Options 0 to 3 leave out nested subtotals and aggregates, 4 to 7 nothing; odd ones hidden rows
  // too, 2, 3, 6 and 7 errors.
  const bool skipHidden = option == 1 || option == 3 || option == 5 || option == 7;
  Args values;
  for (std::size_t i = 2; i < valuesEnd; ++i) {
    if (a[i].isRef) {
      const Value v = SubtotalValues(a[i], option < 4, skipHidden ? HiddenRows::Left : HiddenRows::Kept, skipErrors, cx);
      if (!v.IsArray()) return v;
      values.push_back(v);
      continue;
    }
    if (!skipErrors || !a[i].IsArray()) {
      values.push_back(a[i]);
      continue;
    }
    auto kept = std::make_shared<Array>();
    kept->cols = 1;
    ForEachItem(a[i], cx, [&](const vb::Variant& v) {
      if (!v.IsError()) kept->items.push_back(v);
    });
    kept->rows = static_cast<long>(kept->items.size());
    if (kept->rows > 0) values.push_back(Value::Of(std::shared_ptr<const Array>(std::move(kept))));
  }
  if (values.empty()) return Error(n == 2 || n == 3 ? kErrValue : kErrDiv0);
  if (n >= 14) values.push_back(a[3]);
  return CallFunction(name, values, cx);
}

// SUMX2MY2, SUMX2PY2 and SUMXMY2: over the pairs of items at the same place that both are numbers
// (#N/A for arguments of different sizes, #DIV/0! when no pair is of two numbers).
template <double (*F)(double, double)>
Value SumPairs(const Args& a, const Context& cx) {
  Grid x, y;
  int err = 0;
  if (!ReadGrid(a[0], cx, x, err) || !ReadGrid(a[1], cx, y, err)) return Error(err);
  if (x.items.size() != y.items.size()) return Error(kErrNA);
  double s = 0;
  bool any = false;
  for (std::size_t i = 0; i < x.items.size(); ++i) {
    const vb::Variant &u = x.items[i], &v = y.items[i];
    if (u.IsError()) return Error(u.AsErrorCode());
    if (v.IsError()) return Error(v.AsErrorCode());
    if ((u.IsNumber() || u.IsDate()) && (v.IsNumber() || v.IsDate())) {
      s += F(u.NumberOrZero(), v.NumberOrZero());
      any = true;
    }
  }
  return any ? Number(s) : Error(kErrDiv0);
}
double X2MinusY2(double x, double y) { return x * x - y * y; }
double X2PlusY2(double x, double y) { return x * x + y * y; }
double XMinusY2(double x, double y) { return (x - y) * (x - y); }

Value SeriesSum(const Args& a, const Context& cx) {
  double x = 0, n = 0, m = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, n, err) || !NumberArg(a, 2, cx, 0, m, err))
    return Error(err);
  Grid grid;
  std::vector<double> coefficients;
  if (!NumberGrid(a[3], cx, grid, coefficients, err)) return Error(err);
  double s = 0;
  for (std::size_t i = 0; i < coefficients.size(); ++i) s += coefficients[i] * std::pow(x, n + m * static_cast<double>(i));
  return Number(s);
}

// A square or rectangular matrix of numbers, row by row.
struct Matrix {
  long rows = 0, cols = 0;
  std::vector<double> at;
  double& operator()(long r, long c) { return at[static_cast<std::size_t>(r * cols + c)]; }
};
bool ReadMatrix(const Value& v, const Context& cx, Matrix& m, int& err) {
  Grid grid;
  if (!NumberGrid(v, cx, grid, m.at, err)) return false;
  m.rows = grid.rows;
  m.cols = grid.cols;
  return true;
}
Value MatrixResult(Matrix m, const Context& cx) {
  std::shared_ptr<Array> out = NewArray(m.rows, m.cols, cx);
  if (!out) return Error(kErrNum);
  for (std::size_t i = 0; i < m.at.size(); ++i) {
    if (!std::isfinite(m.at[i])) return Error(kErrNum);
    out->items[i] = m.at[i];
  }
  if (m.rows == 1 && m.cols == 1) return Value::Of(out->items.front());
  return Value::Of(std::shared_ptr<const Array>(std::move(out)));
}

Value MMult(const Args& a, const Context& cx) {
  Matrix x, y;
  int err = 0;
  if (!ReadMatrix(a[0], cx, x, err) || !ReadMatrix(a[1], cx, y, err)) return Error(err);
  if (x.cols != y.rows) return Error(kErrValue);
  Matrix p{x.rows, y.cols, std::vector<double>(static_cast<std::size_t>(x.rows * y.cols))};
  for (long r = 0; r < x.rows; ++r)
    for (long c = 0; c < y.cols; ++c)
      for (long k = 0; k < x.cols; ++k) p(r, c) += x(r, k) * y(k, c);
  return MatrixResult(std::move(p), cx);
}

// Gauss-Jordan elimination with partial pivoting on a square matrix: its determinant, and with
// inverse set the inverse in place of the matrix (false when it has none).
double Eliminate(Matrix& m, Matrix* inverse) {
  const long n = m.rows;
  double det = 1;
  for (long col = 0; col < n; ++col) {
    long pivot = col;
    for (long r = col + 1; r < n; ++r)
      if (std::fabs(m(r, col)) > std::fabs(m(pivot, col))) pivot = r;
    if (m(pivot, col) == 0) return 0;
    if (pivot != col) {
      det = -det;
      for (long c = 0; c < n; ++c) {
        std::swap(m(pivot, c), m(col, c));
        if (inverse) std::swap((*inverse)(pivot, c), (*inverse)(col, c));
      }
    }
    const double p = m(col, col);
    det *= p;
    for (long c = 0; c < n; ++c) {
      m(col, c) /= p;
      if (inverse) (*inverse)(col, c) /= p;
    }
    for (long r = 0; r < n; ++r) {
      if (r == col || m(r, col) == 0) continue;
      const double f = m(r, col);
      for (long c = 0; c < n; ++c) {
        m(r, c) -= f * m(col, c);
        if (inverse) (*inverse)(r, c) -= f * (*inverse)(col, c);
      }
    }
  }
  return det;
}
Matrix Identity(long n) {
  Matrix m{n, n, std::vector<double>(static_cast<std::size_t>(n * n))};
  for (long i = 0; i < n; ++i) m(i, i) = 1;
  return m;
}

Value MDeterm(const Args& a, const Context& cx) {
  Matrix m;
  int err = 0;
  if (!ReadMatrix(a[0], cx, m, err)) return Error(err);
  if (m.rows != m.cols) return Error(kErrValue);
  return Number(Eliminate(m, nullptr));
}

Value MInverse(const Args& a, const Context& cx) {
  Matrix m;
  int err = 0;
  if (!ReadMatrix(a[0], cx, m, err)) return Error(err);
  if (m.rows != m.cols) return Error(kErrValue);
  Matrix inverse = Identity(m.rows);
  if (Eliminate(m, &inverse) == 0) return Error(kErrNum);
  return MatrixResult(std::move(inverse), cx);
}

Value MUnit(const Args& a, const Context& cx) {
  long long n = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, n, err)) return Error(err);
  if (n < 1 || n > 65536) return Error(kErrValue);
  if (!ChargeItems(n * n, cx)) return Error(kErrNum);
  return MatrixResult(Identity(static_cast<long>(n)), cx);
}

// The size of an array a function makes (SEQUENCE, RANDARRAY): rows and columns of at least 1.
bool ArraySize(const Args& a, const Context& cx, long long& rows, long long& cols, int& err) {
  if (!WholeArg(a, 0, cx, 1, rows, err) || !WholeArg(a, 1, cx, 1, cols, err)) return false;
  if (rows < 1 || cols < 1) {
    err = kErrValue;
    return false;
  }
  if (rows * cols > kMaxArrayItems) {
    err = kErrNum;
    return false;
  }
  return true;
}

Value Sequence(const Args& a, const Context& cx) {
  long long rows = 0, cols = 0;
  double start = 1, step = 1;
  int err = 0;
  if (!ArraySize(a, cx, rows, cols, err) || !NumberArg(a, 2, cx, 1, start, err) || !NumberArg(a, 3, cx, 1, step, err))
    return Error(err);
  Matrix m{static_cast<long>(rows), static_cast<long>(cols), std::vector<double>(static_cast<std::size_t>(rows * cols))};
  for (std::size_t i = 0; i < m.at.size(); ++i) m.at[i] = start + step * static_cast<double>(i);
  return MatrixResult(std::move(m), cx);
}

std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}
double Uniform() { return std::uniform_real_distribution<double>(0, 1)(Generator()); }

Value Rand(const Args&, const Context&) { return Value::Of(Uniform()); }

Value RandBetween(const Args& a, const Context& cx) {
  double low = 0, high = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, low, err) || !NumberArg(a, 1, cx, 0, high, err)) return Error(err);
  low = std::ceil(low), high = std::floor(high);
  if (low > high) return Error(kErrNum);
  return Number(low + std::floor(Uniform() * (high - low + 1)));
}

Value RandArray(const Args& a, const Context& cx) {
  long long rows = 0, cols = 0;
  double low = 0, high = 1;
  bool whole = false;
  int err = 0;
  if (!ArraySize(a, cx, rows, cols, err) || !NumberArg(a, 2, cx, 0, low, err) || !NumberArg(a, 3, cx, 1, high, err) ||
      !BoolArg(a, 4, cx, false, whole, err))
    return Error(err);
  if (whole) low = std::ceil(low), high = std::floor(high);
  if (low > high) return Error(kErrValue);
  Matrix m{static_cast<long>(rows), static_cast<long>(cols), std::vector<double>(static_cast<std::size_t>(rows * cols))};
  for (double& x : m.at)
    x = whole ? low + std::floor(Uniform() * (high - low + 1)) : low + Uniform() * (high - low);
  return MatrixResult(std::move(m), cx);
}

// ROMAN: the classic form (0) and the shorter ones (1 to 4, TRUE as 0, FALSE as 4), which let a
// numeral subtract from ever larger ones (499 is CDXCIX, LDVLIV, XDIX, VDIV, ID).
Value Roman(const Args& a, const Context& cx) {
  double x = 0, form = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err)) return Error(err);
  if (Given(a, 1)) {
    const vb::Variant f = ArgValue(a, 1, cx);
    if (f.IsBool()) form = f.AsBool() ? 0 : 4;
    else if (!ToNumber(f, cx, form, err)) return Error(err);
  }
  x = std::trunc(x), form = std::trunc(form);
  if (x < 0 || x > 3999 || form < 0 || form > 4) return Error(kErrValue);
  static const char kChars[] = {'M', 'D', 'C', 'L', 'X', 'V', 'I'};
  static const int kValues[] = {1000, 500, 100, 50, 10, 5, 1};
  const int last = 6, mode = static_cast<int>(form);
  int value = static_cast<int>(x);
  std::string out;
  for (int i = 0; i <= last / 2; ++i) {
    int index = 2 * i;
    const int digit = value / kValues[index];
    if (digit % 5 == 4) {
      const int index2 = digit == 4 ? index - 1 : index - 2;
      for (int steps = 0; steps < mode && index < last; ++steps) {
        if (kValues[index2] - kValues[index + 1] <= value) ++index;
        else break;
      }
      out += kChars[index];
      out += kChars[index2];
      value += kValues[index] - kValues[index2];
    } else {
      if (digit > 4) out += kChars[index - 1];
      out.append(static_cast<std::size_t>(digit % 5), kChars[index]);
      value %= kValues[index];
    }
  }
  return Value::Of(out);
}

Value Arabic(const Args& a, const Context& cx) {
  std::string s;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err)) return Error(err);
  std::string_view t = vb::TrimBlanks(s);
  if (t.size() > 255) return Error(kErrValue);
  const bool negative = !t.empty() && t.front() == '-';
  if (negative) t.remove_prefix(1);
  auto valueOf = [](char c) {
    switch (c >= 'a' && c <= 'z' ? c - 32 : c) {
      case 'I': return 1; case 'V': return 5; case 'X': return 10; case 'L': return 50;
      case 'C': return 100; case 'D': return 500; case 'M': return 1000; default: return 0;
    }
  };
  double total = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const int v = valueOf(t[i]);
    if (v == 0) return Error(kErrValue);
    const int next = i + 1 < t.size() ? valueOf(t[i + 1]) : 0;
    total += next > v ? -v : v;
  }
  return Value::Of(negative ? -total : total);
}

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Value Base(const Args& a, const Context& cx) {
  double x = 0, radix = 0, length = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, radix, err) || !NumberArg(a, 2, cx, 0, length, err))
    return Error(err);
  x = std::trunc(x), radix = std::trunc(radix), length = std::trunc(length);
  if (x < 0 || x >= 9007199254740992.0 || radix < 2 || radix > 36 || length < 0 || length > 255)
    return Error(kErrNum);
  std::string out;
  for (auto n = static_cast<unsigned long long>(x); n > 0; n /= static_cast<unsigned long long>(radix))
    out.insert(out.begin(), kDigits[n % static_cast<unsigned long long>(radix)]);
  if (out.size() < static_cast<std::size_t>(length)) out.insert(0, static_cast<std::size_t>(length) - out.size(), '0');
  if (out.empty()) out = "0";
  return Value::Of(out);
}

Value Decimal(const Args& a, const Context& cx) {
  std::string s;
  double radix = 0;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err) || !NumberArg(a, 1, cx, 0, radix, err)) return Error(err);
  radix = std::trunc(radix);
  if (radix < 2 || radix > 36) return Error(kErrNum);
  if (s.size() > 255) return Error(kErrValue);
  double total = 0;
  for (char c : s) {
    const std::size_t d = kDigits.find(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    if (d == std::string_view::npos || d >= radix) return Error(kErrNum);
    total = total * radix + static_cast<double>(d);
  }
  return Number(total);
}

const FunctionSpec kFunctions[] = {
    {"SUM", Sum},
    {"ROUND", Round, 2, 2, true},
    {"MOD", Mod, 2, 2, true},
    {"SUMPRODUCT", SumProduct, 1},
    {"ABS", One<Abs>, 1, 1, true},
    {"ACOS", One<Acos>, 1, 1, true},
    {"ACOSH", One<Acosh>, 1, 1, true},
    {"ACOT", One<Acot>, 1, 1, true},
    {"ACOTH", One<Acoth>, 1, 1, true},
    {"ASIN", One<Asin>, 1, 1, true},
    {"ASINH", One<Asinh>, 1, 1, true},
    {"ATAN", One<Atan>, 1, 1, true},
    {"ATANH", One<Atanh>, 1, 1, true},
    {"COS", One<Cos>, 1, 1, true},
    {"COSH", One<Cosh>, 1, 1, true},
    {"COT", One<Cot, true>, 1, 1, true},
    {"COTH", One<Coth, true>, 1, 1, true},
    {"CSC", One<Csc, true>, 1, 1, true},
    {"CSCH", One<Csch, true>, 1, 1, true},
    {"SEC", One<Sec>, 1, 1, true},
    {"SECH", One<Sech>, 1, 1, true},
    {"SIN", One<Sin>, 1, 1, true},
    {"SINH", One<Sinh>, 1, 1, true},
    {"TAN", One<Tan>, 1, 1, true},
    {"TANH", One<Tanh>, 1, 1, true},
    {"DEGREES", One<Degrees>, 1, 1, true},
    {"RADIANS", One<Radians>, 1, 1, true},
    {"EXP", One<Exp>, 1, 1, true},
    {"LN", One<Ln>, 1, 1, true},
    {"LOG10", One<Log10>, 1, 1, true},
    {"SQRT", One<Sqrt>, 1, 1, true},
    {"SQRTPI", One<SqrtPi>, 1, 1, true},
    {"SIGN", One<Sign>, 1, 1, true},
    {"INT", One<Int>, 1, 1, true},
    {"EVEN", One<Even>, 1, 1, true},
    {"ODD", One<Odd>, 1, 1, true},
    {"FACT", One<Fact>, 1, 1, true},
    {"FACTDOUBLE", One<FactDouble>, 1, 1, true},
    {"ATAN2", Two<Atan2>, 2, 2, true},
    {"POWER", Two<Power>, 2, 2, true},
    {"LOG", Two<Log, 10>, 1, 2, true},
    {"QUOTIENT", Two<Quotient>, 2, 2, true},
    {"MROUND", Two<MRound>, 2, 2, true},
    {"ROUNDUP", Two<RoundUp>, 2, 2, true},
    {"ROUNDDOWN", Two<RoundDown>, 2, 2, true},
    {"TRUNC", Trunc, 1, 2, true},
    {"COMBIN", Two<Combin>, 2, 2, true},
    {"COMBINA", Two<CombinA>, 2, 2, true},
    {"CEILING", Two<Ceiling>, 2, 2, true},
    {"ECMA.CEILING", Two<EcmaCeiling>, 2, 2, true},
    {"FLOOR", Two<Floor>, 2, 2, true},
    {"CEILING.PRECISE", Two<CeilingPrecise, 1>, 1, 2, true},
    {"ISO.CEILING", Two<CeilingPrecise, 1>, 1, 2, true},
    {"FLOOR.PRECISE", Two<FloorPrecise, 1>, 1, 2, true},
    {"CEILING.MATH", CeilingMath, 1, 3, true},
    {"FLOOR.MATH", FloorMath, 1, 3, true},
    {"PI", Pi, 0, 0},
    {"PRODUCT", Product, 1},
    {"SUMSQ", SumSq, 1},
    {"GCD", Gcd, 1},
    {"LCM", Lcm, 1},
    {"MULTINOMIAL", Multinomial, 1},
    {"SUMIF", SumIf, 2, 3},
    {"SUMIFS", SumIfs, 3},
    {"SUBTOTAL", Subtotal, 2},
    {"AGGREGATE", Aggregate, 3},
    {"SUMX2MY2", SumPairs<X2MinusY2>, 2, 2},
    {"SUMX2PY2", SumPairs<X2PlusY2>, 2, 2},
    {"SUMXMY2", SumPairs<XMinusY2>, 2, 2},
    {"SERIESSUM", SeriesSum, 4, 4},
    {"MMULT", MMult, 2, 2},
    {"MDETERM", MDeterm, 1, 1},
    {"MINVERSE", MInverse, 1, 1},
    {"MUNIT", MUnit, 1, 1},
    {"SEQUENCE", Sequence, 1, 4},
    {"RAND", Rand, 0, 0, false, true},
    {"RANDBETWEEN", RandBetween, 2, 2, true, true},
    {"RANDARRAY", RandArray, 0, 5, false, true},
    {"ROMAN", Roman, 1, 2, true},
    {"ARABIC", Arabic, 1, 1, true},
    {"BASE", Base, 2, 3, true},
    {"DECIMAL", Decimal, 2, 2, true},
};

}  // namespace

std::span<const FunctionSpec> MathFunctions() { return kFunctions; }

}  // namespace xl::formula
