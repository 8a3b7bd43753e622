// Statistical functions: counts and averages, criteria (COUNTIFS, AVERAGEIFS, MAXIFS), order
// statistics, moments, paired data and regression, and the distributions (Boost.Math computes
// their densities, tails and inverses).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/lognormal.hpp>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/weibull.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/formula/functions/criteria.h"

namespace xl::formula {
namespace {

namespace bm = boost::math;

// ---------------------------------------------------------------------------------------------
// Counts, averages and extremes.

Value Average(const Args& a, const Context& cx, Take take) {
  double s = 0;
  long n = 0;
  int err = ForEachNumber(a, cx, [&](double x) { s += x; ++n; }, take);
  if (err) return Error(err);
  return n ? Number(s / n) : Error(kErrDiv0);
}
Value AverageN(const Args& a, const Context& cx) { return Average(a, cx, Take::Numbers); }
Value AverageA(const Args& a, const Context& cx) { return Average(a, cx, Take::NumbersTextZero); }

// MAX and MIN (and their A forms): 0 when there is no number.
Value Extreme(const Args& a, const Context& cx, bool max, Take take) {
  double best = 0;
  bool any = false;
  int err = ForEachNumber(a, cx, [&](double x) {
    if (!any || (max ? x > best : x < best)) best = x;
    any = true;
  }, take);
  return err ? Error(err) : Value::Of(best);
}
Value Max(const Args& a, const Context& cx) { return Extreme(a, cx, true, Take::Numbers); }
Value Min(const Args& a, const Context& cx) { return Extreme(a, cx, false, Take::Numbers); }
Value MaxA(const Args& a, const Context& cx) { return Extreme(a, cx, true, Take::NumbersTextZero); }
Value MinA(const Args& a, const Context& cx) { return Extreme(a, cx, false, Take::NumbersTextZero); }

// COUNT and COUNTA count an argument left out ("COUNT(1,,2)") as the program does: as the value 0.
Value Count(const Args& args, const Context& cx) {
  double n = 0;
  for (const Value& a : args) {
    if (a.missing) {
      ++n;
      continue;
    }
    if (a.isRef || a.IsArray()) {
      ForEachItem(a, cx, [&](const vb::Variant& v) {
        if (v.IsNumber() || v.IsDate()) ++n;
      });
    } else {
      double x = 0;
      int err = 0;
      if (ToNumber(a.scalar, cx, x, err) && !a.scalar.IsEmpty()) ++n;
    }
  }
  return Value::Of(n);
}

Value CountA(const Args& args, const Context& cx) {
  double n = 0;
  for (const Value& a : args) {
    if (a.missing) ++n;
    else if (a.isRef) cx.cells.ForEachValue(a.ref.sheet, a.ref.area, [&](long, long, const vb::Variant&) { ++n; });
    else if (a.IsArray()) ForEachItem(a, cx, [&](const vb::Variant& v) { n += v.IsEmpty() ? 0 : 1; });
    else ++n;
  }
  return Value::Of(n);
}

// COUNTBLANK: the empty cells of a reference and those holding an empty text.
Value CountBlank(const Args& a, const Context& cx) {
  if (!a[0].isRef) return Error(kErrValue);
  long long held = 0;
  cx.cells.ForEachValue(a[0].ref.sheet, a[0].ref.area, [&](long, long, const vb::Variant& v) {
    if (!(v.IsString() && v.AsString().empty())) ++held;
  });
  return Value::Of(static_cast<double>(a[0].ref.area.Count() - held));
}

// COUNTIF: cells equal to a value, or meeting a criterion text such as ">5", "<>done", "张*"; an
// error as the criterion counts the cells holding that error.
Value CountIf(const Args& a, const Context& cx) {
  if (!a[0].isRef && !a[0].IsArray()) return Error(kErrValue);
  const Criterion criterion(ArgValue(a, 1, cx), cx);
  double n = 0;
  if (a[0].IsArray()) {
    ForEachItem(a[0], cx, [&](const vb::Variant& v) { n += criterion.Matches(v) ? 1 : 0; });
    return Value::Of(n);
  }
  std::vector<std::pair<long, long>> places;
  const std::pair<const Value*, const Criterion*> test{&a[0], &criterion};
  if (CriteriaCandidates({&test, 1}, cx, places)) {
    for (const auto& [r, c] : places) n += criterion.Matches(ItemAt(a[0], r, c, cx)) ? 1 : 0;
    return Value::Of(n);
  }
  // Empty cells are met only by a criterion that asks for them; they are counted apart, so that a
  // whole column costs no more than what it holds.
  long long held = 0;
  cx.cells.ForEachValue(a[0].ref.sheet, a[0].ref.area, [&](long, long, const vb::Variant& v) {
    ++held;
    if (criterion.Matches(v)) ++n;
  });
  if (criterion.Matches(vb::Variant())) n += static_cast<double>(a[0].ref.area.Count() - held);
  return Value::Of(n);
}

Value CountIfs(const Args& a, const Context& cx) {
  double n = 0;
  const int err = ForEachMatch(a, 0, cx, [&](long, long) { ++n; }, nullptr, &n);
  return err ? Error(err) : Value::Of(n);
}

// The numbers of `values` at the places where the criteria from argument `first` on are met, or
// the first error among them; `values` is read at the places of the first criteria range.
int NumbersMatched(const Args& a, const Value& values, std::size_t first, const Context& cx, std::vector<double>& out) {
  // An error as a criterion is the result of the functions that read values where the criteria are
  // met (COUNTIFS counts the cells holding it).
  for (std::size_t i = first + 1; i < a.size(); i += 2) {
    const vb::Variant crit = ArgValue(a, i, cx);
    if (crit.IsError()) return crit.AsErrorCode();
  }
  int valueErr = 0;
  const int err = ForEachMatch(a, first, cx, [&](long r, long c) {
    const vb::Variant v = ItemAt(values, r, c, cx);
    if (v.IsNumber() || v.IsDate()) out.push_back(v.NumberOrZero());
    else if (v.IsError() && !valueErr) valueErr = v.AsErrorCode();
  }, &values);
  return err ? err : valueErr;
}

// The same where `values` must have the shape of the first criteria range (the -IFS functions).
int NumbersWhere(const Args& a, const Value& values, std::size_t first, const Context& cx, std::vector<double>& out) {
  if (a.size() > first && (a[first].isRef || a[first].IsArray())) {
    long r = 0, c = 0, vr = 0, vc = 0;
    ShapeOf(a[first], r, c);
    ShapeOf(values, vr, vc);
    if (r != vr || c != vc) return kErrValue;
  }
  return NumbersMatched(a, values, first, cx, out);
}

// AVERAGEIF(range, criterion, [average range]): the average range is read from its first cell over
// the criteria range's rows and columns (cut at the sheet's edge).
Value AverageIf(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  if (Given(a, 2) && a[2].isRef && a[0].isRef)
    err = NumbersMatched({a[0], a[1]}, InShapeFrom(a[2], a[0].ref.area.Rows(), a[0].ref.area.Columns()), 0, cx, xs);
  else
    err = NumbersWhere({a[0], a[1]}, Given(a, 2) ? a[2] : a[0], 0, cx, xs);
  if (err) return Error(err);
  if (xs.empty()) return Error(kErrDiv0);
  return Number(std::accumulate(xs.begin(), xs.end(), 0.0) / static_cast<double>(xs.size()));
}

Value AverageIfs(const Args& a, const Context& cx) {
  std::vector<double> xs;
  if (const int err = NumbersWhere(a, a[0], 1, cx, xs)) return Error(err);
  if (xs.empty()) return Error(kErrDiv0);
  return Number(std::accumulate(xs.begin(), xs.end(), 0.0) / static_cast<double>(xs.size()));
}

Value ExtremeIfs(const Args& a, const Context& cx, bool max) {
  std::vector<double> xs;
  if (const int err = NumbersWhere(a, a[0], 1, cx, xs)) return Error(err);
  if (xs.empty()) return Value::Of(0.0);
  return Value::Of(max ? *std::max_element(xs.begin(), xs.end()) : *std::min_element(xs.begin(), xs.end()));
}
Value MaxIfs(const Args& a, const Context& cx) { return ExtremeIfs(a, cx, true); }
Value MinIfs(const Args& a, const Context& cx) { return ExtremeIfs(a, cx, false); }

// ---------------------------------------------------------------------------------------------
// Order statistics.

// The numbers of one argument (a reference, an array or a value), sorted ascending when asked.
bool NumbersOfArg(const Value& v, const Context& cx, std::vector<double>& out, int& err, bool sorted = false) {
  if (!NumbersOf(Args{v}, cx, out, err)) return false;
  if (sorted) std::sort(out.begin(), out.end());
  return true;
}

Value Median(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  if (!NumbersOf(a, cx, xs, err)) return Error(err);
  if (xs.empty()) return Error(kErrNum);
  std::sort(xs.begin(), xs.end());
  const std::size_t n = xs.size();
  return Value::Of(n % 2 ? xs[n / 2] : (xs[n / 2 - 1] + xs[n / 2]) / 2);
}

// The most frequent values, in the order they first appear; none when no value repeats.
std::vector<double> Modes(const std::vector<double>& xs) {
  std::map<double, long> counts;
  long most = 1;
  for (double x : xs) most = std::max(most, ++counts[x]);
  std::vector<double> modes;
  if (most < 2) return modes;
  for (double x : xs)
    if (counts[x] == most) {
      modes.push_back(x);
      counts[x] = 0;
    }
  return modes;
}

// The numbers of MODE's arguments: a text given as an argument itself, even one that reads as a
// number, is #VALUE!, as is met in order with the arguments' errors, and so is a reference to one
// empty cell (an empty cell inside a larger range is passed over).
bool ModeNumbers(const Args& a, const Context& cx, std::vector<double>& xs, int& err) {
  for (const Value& v : a) {
    const bool text = !v.missing && !v.isRef && !v.IsArray() && v.scalar.IsString();
    const bool emptyCell = v.isRef && !v.areas && v.ref.area.Count() == 1 && ItemAt(v, 0, 0, cx).IsEmpty();
    if (text || emptyCell) {
      err = kErrValue;
      return false;
    }
    if (!NumbersOf(Args{v}, cx, xs, err)) return false;
  }
  return true;
}

Value Mode(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  if (!ModeNumbers(a, cx, xs, err)) return Error(err);
  const std::vector<double> modes = Modes(xs);
  return modes.empty() ? Error(kErrNA) : Value::Of(modes.front());
}

Value ModeMult(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  if (!ModeNumbers(a, cx, xs, err)) return Error(err);
  const std::vector<double> modes = Modes(xs);
  if (modes.empty()) return Error(kErrNA);
  Grid g;
  g.rows = static_cast<long>(modes.size());
  g.cols = 1;
  for (double m : modes) g.items.emplace_back(m);
  return GridResult(std::move(g));
}

// LARGE and SMALL: the k-th largest or smallest number.
Value KthOf(const Args& a, const Context& cx, bool largest) {
  std::vector<double> xs;
  int err = 0;
  double k = 0;
  if (!NumbersOfArg(a[0], cx, xs, err, true) || !NumberArg(a, 1, cx, 0, k, err)) return Error(err);
  k = std::trunc(k);
  if (k < 1 || k > static_cast<double>(xs.size())) return Error(kErrNum);
  const std::size_t i = static_cast<std::size_t>(k) - 1;
  return Value::Of(largest ? xs[xs.size() - 1 - i] : xs[i]);
}
Value Large(const Args& a, const Context& cx) { return KthOf(a, cx, true); }
Value Small(const Args& a, const Context& cx) { return KthOf(a, cx, false); }

// RANK(number, reference, [order]): 1 + how many numbers come before it; RANK.AVG takes the
// average rank of its ties.
Value RankOf(const Args& a, const Context& cx, bool average) {
  if (!a[1].isRef) return Error(kErrValue);
  double x = 0, order = 0;
  int err = 0;
  std::vector<double> xs;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 2, cx, 0, order, err) || !NumbersOfArg(a[1], cx, xs, err))
    return Error(err);
  double before = 0, same = 0;
  for (double y : xs) {
    if (y == x) ++same;
    else if (order == 0 ? y > x : y < x) ++before;
  }
  if (same == 0) return Error(kErrNA);
  return Value::Of(average ? before + (same + 1) / 2 : before + 1);
}
Value Rank(const Args& a, const Context& cx) { return RankOf(a, cx, false); }
Value RankAvg(const Args& a, const Context& cx) { return RankOf(a, cx, true); }

// The value at 0-based fractional position h of sorted numbers, between its neighbours.
double Interpolated(const std::vector<double>& xs, double h) {
  const std::size_t i = static_cast<std::size_t>(std::floor(h));
  if (i + 1 >= xs.size()) return xs.back();
  return xs[i] + (h - std::floor(h)) * (xs[i + 1] - xs[i]);
}

// PERCENTILE.INC (exclusive = false) and PERCENTILE.EXC of sorted numbers at fraction k.
bool PercentileOf(const std::vector<double>& xs, double k, bool exclusive, double& out) {
  const double n = static_cast<double>(xs.size());
  if (xs.empty() || k < 0 || k > 1) return false;
  if (!exclusive) {
    out = Interpolated(xs, k * (n - 1));
    return true;
  }
  const double h = k * (n + 1);
  if (h < 1 || h > n) return false;
  out = Interpolated(xs, h - 1);
  return true;
}

Value Percentile(const Args& a, const Context& cx, bool exclusive) {
  std::vector<double> xs;
  int err = 0;
  double k = 0, out = 0;
  if (!NumbersOfArg(a[0], cx, xs, err, true) || !NumberArg(a, 1, cx, 0, k, err)) return Error(err);
  return PercentileOf(xs, k, exclusive, out) ? Value::Of(out) : Error(kErrNum);
}
Value PercentileInc(const Args& a, const Context& cx) { return Percentile(a, cx, false); }
Value PercentileExc(const Args& a, const Context& cx) { return Percentile(a, cx, true); }

Value Quartile(const Args& a, const Context& cx, bool exclusive) {
  std::vector<double> xs;
  int err = 0;
  long long q = 0;
  double out = 0;
  if (!NumbersOfArg(a[0], cx, xs, err, true) || !WholeArg(a, 1, cx, 0, q, err)) return Error(err);
  if (exclusive ? (q < 1 || q > 3) : (q < 0 || q > 4)) return Error(kErrNum);
  return PercentileOf(xs, static_cast<double>(q) / 4, exclusive, out) ? Value::Of(out) : Error(kErrNum);
}
Value QuartileInc(const Args& a, const Context& cx) { return Quartile(a, cx, false); }
Value QuartileExc(const Args& a, const Context& cx) { return Quartile(a, cx, true); }

// PERCENTRANK(array, x, [significance]): where x stands among the numbers, between the two it
// falls between, cut (not rounded) to the significant digits asked.
Value PercentRank(const Args& a, const Context& cx, bool exclusive) {
  std::vector<double> xs;
  int err = 0;
  double x = 0;
  long long digits = 3;
  if (!NumbersOfArg(a[0], cx, xs, err, true) || !NumberArg(a, 1, cx, 0, x, err) || !WholeArg(a, 2, cx, 3, digits, err))
    return Error(err);
  if (xs.empty() || digits < 1) return Error(kErrNum);
  if (x < xs.front() || x > xs.back()) return Error(kErrNA);
  const double n = static_cast<double>(xs.size());
  auto below = [&](double y) { return static_cast<double>(std::lower_bound(xs.begin(), xs.end(), y) - xs.begin()); };
  double rank = below(x);
  if (!std::binary_search(xs.begin(), xs.end(), x)) {
    const auto hi = std::upper_bound(xs.begin(), xs.end(), x);
    const double lo = *(hi - 1);
    rank = below(lo) + (x - lo) / (*hi - lo) * (below(*hi) - below(lo));
  }
  double r = exclusive ? (rank + 1) / (n + 1) : n == 1 ? 1 : rank / (n - 1);
  const double p = std::pow(10.0, static_cast<double>(digits));
  return Value::Of(std::floor(r * p * (1 + 1e-14)) / p);
}
Value PercentRankInc(const Args& a, const Context& cx) { return PercentRank(a, cx, false); }
Value PercentRankExc(const Args& a, const Context& cx) { return PercentRank(a, cx, true); }

// FREQUENCY(data, bins): how many numbers fall at or below each bin and above the bin below it, and
// how many above every bin, as a column one longer than the bins.
Value Frequency(const Args& a, const Context& cx) {
  std::vector<double> xs, bins;
  int err = 0;
  if (!NumbersOfArg(a[0], cx, xs, err) || !NumbersOfArg(a[1], cx, bins, err)) return Error(err);
  std::vector<double> sorted = bins;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> counts(sorted.size() + 1, 0.0);
  for (double x : xs)
    counts[static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin())] += 1;
  Grid g;
  g.rows = static_cast<long>(bins.size() + 1);
  g.cols = 1;
  // Each bin as given takes the count of its place in the sorted bins; a repeated bin counts once.
  std::vector<bool> taken(sorted.size(), false);
  for (double b : bins) {
    const std::size_t i = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), b) - sorted.begin());
    g.items.emplace_back(taken[i] ? 0.0 : counts[i]);
    taken[i] = true;
  }
  g.items.emplace_back(counts.back());
  return GridResult(std::move(g));
}

// ---------------------------------------------------------------------------------------------
// Moments.

double Mean(const std::vector<double>& xs) { return std::accumulate(xs.begin(), xs.end(), 0.0) / static_cast<double>(xs.size()); }
double SquaredDeviations(const std::vector<double>& xs) {
  const double m = Mean(xs);
  double s = 0;
  for (double x : xs) s += (x - m) * (x - m);
  return s;
}

// VAR, STDEV and their forms: sample (divides by n - 1) or population, of numbers only or with
// texts and logical values of cells as the A forms take them.
Value Spread(const Args& a, const Context& cx, bool sample, bool root, Take take) {
  std::vector<double> xs;
  int err = 0;
  if (!NumbersOf(a, cx, xs, err, take)) return Error(err);
  const double n = static_cast<double>(xs.size());
  if (n < (sample ? 2 : 1)) return Error(kErrDiv0);
  const double v = SquaredDeviations(xs) / (sample ? n - 1 : n);
  return Number(root ? std::sqrt(v) : v);
}
Value VarS(const Args& a, const Context& cx) { return Spread(a, cx, true, false, Take::Numbers); }
Value VarP(const Args& a, const Context& cx) { return Spread(a, cx, false, false, Take::Numbers); }
Value VarA(const Args& a, const Context& cx) { return Spread(a, cx, true, false, Take::NumbersTextZero); }
Value VarPA(const Args& a, const Context& cx) { return Spread(a, cx, false, false, Take::NumbersTextZero); }
Value StdevS(const Args& a, const Context& cx) { return Spread(a, cx, true, true, Take::Numbers); }
Value StdevP(const Args& a, const Context& cx) { return Spread(a, cx, false, true, Take::Numbers); }
Value StdevA(const Args& a, const Context& cx) { return Spread(a, cx, true, true, Take::NumbersTextZero); }
Value StdevPA(const Args& a, const Context& cx) { return Spread(a, cx, false, true, Take::NumbersTextZero); }

// A statistic of the arguments' numbers; `least` of them needed (#DIV/0! or #NUM! otherwise, as
// `few` says), and a NaN or infinite result #NUM!.
template <class F>
Value OfNumbers(const Args& a, const Context& cx, std::size_t least, int few, F f) {
  std::vector<double> xs;
  int err = 0;
  if (!NumbersOf(a, cx, xs, err)) return Error(err);
  if (xs.size() < least) return Error(few);
  return f(xs);
}

Value AveDev(const Args& a, const Context& cx) {
  return OfNumbers(a, cx, 1, kErrNum, [](const std::vector<double>& xs) {
    const double m = Mean(xs);
    double s = 0;
    for (double x : xs) s += std::fabs(x - m);
    return Number(s / static_cast<double>(xs.size()));
  });
}

Value DevSq(const Args& a, const Context& cx) {
  return OfNumbers(a, cx, 1, kErrNum, [](const std::vector<double>& xs) { return Number(SquaredDeviations(xs)); });
}

Value GeoMean(const Args& a, const Context& cx) {
  return OfNumbers(a, cx, 1, kErrNum, [](const std::vector<double>& xs) {
    double s = 0;
    for (double x : xs) {
      if (x <= 0) return Error(kErrNum);
      s += std::log(x);
    }
    return Number(std::exp(s / static_cast<double>(xs.size())));
  });
}

Value HarMean(const Args& a, const Context& cx) {
  return OfNumbers(a, cx, 1, kErrNum, [](const std::vector<double>& xs) {
    double s = 0;
    for (double x : xs) {
      if (x <= 0) return Error(kErrNum);
      s += 1 / x;
    }
    return Number(static_cast<double>(xs.size()) / s);
  });
}

// TRIMMEAN(array, percent): the mean without the share `percent` of the numbers, taken evenly
// from both ends (rounded down to an even count).
Value TrimMean(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  double p = 0;
  if (!NumbersOfArg(a[0], cx, xs, err, true) || !NumberArg(a, 1, cx, 0, p, err)) return Error(err);
  if (xs.empty() || p < 0 || p >= 1) return Error(kErrNum);
  const std::size_t cut = static_cast<std::size_t>(std::floor(static_cast<double>(xs.size()) * p / 2));
  const std::vector<double> kept(xs.begin() + static_cast<long>(cut), xs.end() - static_cast<long>(cut));
  return Number(Mean(kept));
}

// Σ((x - mean) / sd)^power with the sample (or population) standard deviation; false when it is 0.
bool StandardMoment(const std::vector<double>& xs, int power, bool sample, double& out) {
  const double n = static_cast<double>(xs.size()), m = Mean(xs);
  const double sd = std::sqrt(SquaredDeviations(xs) / (sample ? n - 1 : n));
  if (sd == 0) return false;
  out = 0;
  for (double x : xs) out += std::pow((x - m) / sd, power);
  return true;
}

Value Kurt(const Args& a, const Context& cx) {
  return OfNumbers(a, cx, 4, kErrDiv0, [](const std::vector<double>& xs) {
    const double n = static_cast<double>(xs.size());
    double s = 0;
    if (!StandardMoment(xs, 4, true, s)) return Error(kErrDiv0);
    return Number(n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * s - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
  });
}

Value Skew(const Args& a, const Context& cx) {
  return OfNumbers(a, cx, 3, kErrDiv0, [](const std::vector<double>& xs) {
    const double n = static_cast<double>(xs.size());
    double s = 0;
    if (!StandardMoment(xs, 3, true, s)) return Error(kErrDiv0);
    return Number(n / ((n - 1) * (n - 2)) * s);
  });
}

Value SkewP(const Args& a, const Context& cx) {
  return OfNumbers(a, cx, 1, kErrDiv0, [](const std::vector<double>& xs) {
    double s = 0;
    if (!StandardMoment(xs, 3, false, s)) return Error(kErrDiv0);
    return Number(s / static_cast<double>(xs.size()));
  });
}

// ---------------------------------------------------------------------------------------------
// Paired data and regression.

// Takes the items at one place of two paired arguments: an empty cell or a text on either side
// leaves the place out; otherwise an error on either side is the result's.
void Pair(const vb::Variant& y, const vb::Variant& x, std::vector<double>& ys, std::vector<double>& xs, int& err) {
  auto absent = [](const vb::Variant& v) { return v.IsEmpty() || v.IsString(); };
  if (absent(y) || absent(x)) return;
  if (y.IsError() || x.IsError()) {
    err = y.IsError() ? y.AsErrorCode() : x.AsErrorCode();
    return;
  }
  if ((y.IsNumber() || y.IsDate()) && (x.IsNumber() || x.IsDate())) {
    ys.push_back(y.NumberOrZero());
    xs.push_back(x.NumberOrZero());
  }
}

// The pairs of numbers at the same places of two arguments of as many items (#N/A otherwise), as
// Pair takes them.
bool Pairs(const Value& yv, const Value& xv, const Context& cx, std::vector<double>& ys, std::vector<double>& xs, int& err) {
  // References of one shape: only the cells the first holds can pair, so whole columns cost no
  // more than what they hold.
  if (yv.isRef && xv.isRef && yv.ref.area.Rows() == xv.ref.area.Rows() && yv.ref.area.Columns() == xv.ref.area.Columns()) {
    const Area& area = yv.ref.area;
    cx.cells.ForEachValue(yv.ref.sheet, area, [&](long row, long col, const vb::Variant& y) {
      if (err) return;
      Pair(y, ItemAt(xv, row - area.row1, col - area.col1, cx), ys, xs, err);
    });
    return err == 0;
  }
  Grid gy, gx;
  if (!ReadGrid(yv, cx, gy, err) || !ReadGrid(xv, cx, gx, err)) return false;
  if (gy.items.size() != gx.items.size()) {
    err = kErrNA;
    return false;
  }
  for (std::size_t i = 0; i < gy.items.size() && !err; ++i) Pair(gy.items[i], gx.items[i], ys, xs, err);
  return err == 0;
}

// The sums a line through paired data needs.
struct Fit {
  double n = 0, mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
  explicit Fit(const std::vector<double>& ys, const std::vector<double>& xs) {
    n = static_cast<double>(ys.size());
    if (n == 0) return;
    my = Mean(ys);
    mx = Mean(xs);
    for (std::size_t i = 0; i < ys.size(); ++i) {
      sxx += (xs[i] - mx) * (xs[i] - mx);
      syy += (ys[i] - my) * (ys[i] - my);
      sxy += (xs[i] - mx) * (ys[i] - my);
    }
  }
};

// A statistic of paired data (known y's, known x's): `least` pairs needed, #DIV/0! otherwise.
template <class F>
Value OfPairs(const Value& y, const Value& x, const Context& cx, std::size_t least, F f) {
  std::vector<double> ys, xs;
  int err = 0;
  if (!Pairs(y, x, cx, ys, xs, err)) return Error(err);
  if (ys.size() < least) return Error(kErrDiv0);
  return f(Fit(ys, xs));
}

Value Correl(const Args& a, const Context& cx) {
  return OfPairs(a[0], a[1], cx, 1, [](const Fit& f) {
    return f.sxx == 0 || f.syy == 0 ? Error(kErrDiv0) : Number(f.sxy / std::sqrt(f.sxx * f.syy));
  });
}
Value Rsq(const Args& a, const Context& cx) {
  return OfPairs(a[0], a[1], cx, 1, [](const Fit& f) {
    return f.sxx == 0 || f.syy == 0 ? Error(kErrDiv0) : Number(f.sxy * f.sxy / (f.sxx * f.syy));
  });
}
Value CovarP(const Args& a, const Context& cx) {
  return OfPairs(a[0], a[1], cx, 1, [](const Fit& f) { return Number(f.sxy / f.n); });
}
Value CovarS(const Args& a, const Context& cx) {
  return OfPairs(a[0], a[1], cx, 2, [](const Fit& f) { return Number(f.sxy / (f.n - 1)); });
}
Value Slope(const Args& a, const Context& cx) {
  return OfPairs(a[0], a[1], cx, 1, [](const Fit& f) { return f.sxx == 0 ? Error(kErrDiv0) : Number(f.sxy / f.sxx); });
}
Value Intercept(const Args& a, const Context& cx) {
  return OfPairs(a[0], a[1], cx, 1, [](const Fit& f) {
    return f.sxx == 0 ? Error(kErrDiv0) : Number(f.my - f.sxy / f.sxx * f.mx);
  });
}
Value Steyx(const Args& a, const Context& cx) {
  return OfPairs(a[0], a[1], cx, 3, [](const Fit& f) {
    return f.sxx == 0 ? Error(kErrDiv0) : Number(std::sqrt((f.syy - f.sxy * f.sxy / f.sxx) / (f.n - 2)));
  });
}
Value Forecast(const Args& a, const Context& cx) {
  double x = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err)) return Error(err);
  return OfPairs(a[1], a[2], cx, 1, [x](const Fit& f) {
    return f.sxx == 0 ? Error(kErrDiv0) : Number(f.my + f.sxy / f.sxx * (x - f.mx));
  });
}

// The known x's of TREND, GROWTH and LINEST: the argument given, or 1, 2, 3, … in the shape of the
// known y's.
Value KnownXs(const Args& a, std::size_t i, const Value& ys, const Context& cx) {
  if (Given(a, i)) return a[i];
  long rows = 0, cols = 0;
  ShapeOf(ys, rows, cols);
  Grid g;
  g.rows = rows;
  g.cols = cols;
  if (!ChargeItems(static_cast<long long>(rows) * cols, cx)) return Error(kErrNum);
  for (long k = 1; k <= rows * cols; ++k) g.items.emplace_back(static_cast<double>(k));
  return GridResult(std::move(g));
}

// A line fitted to paired data of one x: through the origin when withConstant is false. Every
// item must be a number (#VALUE! otherwise); `logs` fits ln y as GROWTH does.
bool FitLine(const Value& yv, const Value& xv, bool withConstant, bool logs, const Context& cx, double& slope,
             double& constant, Fit& fit, int& err) {
  Grid gy, gx;
  if (!ReadGrid(yv, cx, gy, err) || !ReadGrid(xv, cx, gx, err)) return false;
  if (gy.items.size() != gx.items.size()) {
    err = kErrRef;
    return false;
  }
  std::vector<double> ys, xs;
  for (std::size_t i = 0; i < gy.items.size(); ++i) {
    double y = 0, x = 0;
    const vb::Variant &vy = gy.items[i], &vx = gx.items[i];
    if (vy.IsError() || vx.IsError()) {
      err = vy.IsError() ? vy.AsErrorCode() : vx.AsErrorCode();
      return false;
    }
    if (!(vy.IsNumber() || vy.IsDate()) || !(vx.IsNumber() || vx.IsDate())) {
      err = kErrValue;
      return false;
    }
    y = vy.NumberOrZero();
    x = vx.NumberOrZero();
    if (logs) {
      if (y <= 0) {
        err = kErrNum;
        return false;
      }
      y = std::log(y);
    }
    ys.push_back(y);
    xs.push_back(x);
  }
  fit = Fit(ys, xs);
  if (ys.empty()) {
    err = kErrValue;
    return false;
  }
  if (withConstant) {
    if (fit.sxx == 0) {
      slope = 0;
      constant = fit.my;
      return true;
    }
    slope = fit.sxy / fit.sxx;
    constant = fit.my - slope * fit.mx;
    return true;
  }
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < ys.size(); ++i) sxy += xs[i] * ys[i], sxx += xs[i] * xs[i];
  if (sxx == 0) {
    err = kErrDiv0;
    return false;
  }
  slope = sxy / sxx;
  constant = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Regression on several x's: TREND, GROWTH, LINEST and LOGEST given known x's of several columns
// beside a column of y's (of several rows below a row of y's), each column (row) one variable.

// The y's and the variables of such a regression; `byRows` when the y's are a row. False with k = 0
// in xs when the x's are of one variable (as many items as the y's), with #REF! in err when they
// fit neither way, or with the error of an item that is no number.
bool ReadVariables(const Value& yv, const Value& xv, bool logs, const Context& cx, std::vector<double>& ys,
                   std::vector<std::vector<double>>& xs, bool& byRows, int& err) {
  Grid gy, gx;
  xs.clear();
  if (!ReadGrid(yv, cx, gy, err) || !ReadGrid(xv, cx, gx, err)) return false;
  if (gy.items.size() == gx.items.size()) return false;
  const long n = static_cast<long>(gy.items.size());
  byRows = gy.rows == 1 && n > 1;
  if (!(gy.cols == 1 || byRows) || (byRows ? gx.cols : gx.rows) != n) {
    err = kErrRef;
    return false;
  }
  auto number = [&](const vb::Variant& v, double& out) {
    if (v.IsError()) err = v.AsErrorCode();
    else if (!(v.IsNumber() || v.IsDate())) err = kErrValue;
    else out = v.NumberOrZero();
    return err == 0;
  };
  const long k = byRows ? gx.rows : gx.cols;
  xs.assign(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(n)));
  for (long i = 0; i < n; ++i) {
    double y = 0;
    if (!number(gy.items[static_cast<std::size_t>(i)], y)) return false;
    if (logs) {
      if (y <= 0) {
        err = kErrNum;
        return false;
      }
      y = std::log(y);
    }
    ys.push_back(y);
    for (long j = 0; j < k; ++j)
      if (!number(byRows ? gx.At(j, i) : gx.At(i, j), xs[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]))
        return false;
  }
  return true;
}

// A least-squares fit of y to several x's, through the origin unless withConstant. A variable that
// depends linearly on those before it is left out: its coefficient and standard error are 0.
struct MultiFit {
  std::vector<double> b, se;
  double constant = 0, seConstant = 0, seY = 0, r2 = 0, f = 0, df = 0, ssReg = 0, ssResid = 0, ssTotal = 0;
  bool seKnown = false;  // residual degrees of freedom left to estimate the errors with
};

MultiFit Regress(const std::vector<double>& ys, const std::vector<std::vector<double>>& xs, bool withConstant) {
  const std::size_t n = ys.size(), k = xs.size();
  auto mean = [&](const std::vector<double>& v) { return withConstant ? Mean(v) : 0.0; };
  auto dot = [&](const std::vector<double>& u, const std::vector<double>& v) {
    return std::inner_product(u.begin(), u.end(), v.begin(), 0.0);
  };
  std::vector<double> means(k);
  for (std::size_t j = 0; j < k; ++j) means[j] = mean(xs[j]);
  // Gram-Schmidt (twice over, for accuracy) on the centred columns: q holds the orthonormal columns
  // of the variables kept, r the triangle that gives them.
  std::vector<std::vector<double>> q, r;
  std::vector<std::size_t> kept;
  for (std::size_t j = 0; j < k; ++j) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = xs[j][i] - means[j];
    const double norm0 = std::sqrt(dot(v, v));
    std::vector<double> column(k, 0.0);
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t p = 0; p < q.size(); ++p) {
        const double c = dot(q[p], v);
        column[p] += c;
        for (std::size_t i = 0; i < n; ++i) v[i] -= c * q[p][i];
      }
    const double norm = std::sqrt(dot(v, v));
    if (norm0 == 0 || norm <= 1e-12 * norm0) continue;
    for (double& x : v) x /= norm;
    column[q.size()] = norm;
    q.push_back(std::move(v));
    r.push_back(std::move(column));  // r[p] is the column of variable kept[p]
    kept.push_back(j);
  }
  const std::size_t m = kept.size();
  const double my = withConstant ? Mean(ys) : 0.0;
  std::vector<double> yc(n);
  for (std::size_t i = 0; i < n; ++i) yc[i] = ys[i] - my;
  // R b = Qᵀ y, and R's inverse for the standard errors.
  std::vector<double> z(m), coef(m, 0.0);
  for (std::size_t p = 0; p < m; ++p) z[p] = dot(q[p], yc);
  auto R = [&](std::size_t row, std::size_t col) { return r[col][row]; };
  for (std::size_t p = m; p-- > 0;) {
    double s = z[p];
    for (std::size_t c = p + 1; c < m; ++c) s -= R(p, c) * coef[c];
    coef[p] = s / R(p, p);
  }
  std::vector<std::vector<double>> inv(m, std::vector<double>(m, 0.0));
  for (std::size_t c = 0; c < m; ++c) {
    inv[c][c] = 1 / R(c, c);
    for (std::size_t p = c; p-- > 0;) {
      double s = 0;
      for (std::size_t t = p + 1; t <= c; ++t) s += R(p, t) * inv[t][c];
      inv[p][c] = -s / R(p, p);
    }
  }
  MultiFit fit;
  fit.b.assign(k, 0.0);
  fit.se.assign(k, 0.0);
  fit.constant = my;
  for (std::size_t p = 0; p < m; ++p) {
    fit.b[kept[p]] = coef[p];
    fit.constant -= coef[p] * means[kept[p]];
  }
  for (std::size_t i = 0; i < n; ++i) {
    double y = fit.constant;
    for (std::size_t j = 0; j < k; ++j) y += fit.b[j] * xs[j][i];
    fit.ssResid += (ys[i] - y) * (ys[i] - y);
    fit.ssTotal += (ys[i] - my) * (ys[i] - my);
  }
  fit.ssReg = fit.ssTotal - fit.ssResid;
  fit.df = static_cast<double>(n) - static_cast<double>(m) - (withConstant ? 1 : 0);
  fit.seKnown = fit.df > 0;
  fit.seY = fit.seKnown ? std::sqrt(fit.ssResid / fit.df) : 0;
  fit.r2 = fit.ssTotal > 0 ? fit.ssReg / fit.ssTotal : 0;
  fit.f = fit.seKnown && fit.ssResid > 0 && m > 0 ? (fit.ssReg / static_cast<double>(m)) / (fit.ssResid / fit.df) : 0;
  double centre = 0;
  for (std::size_t p = 0; p < m; ++p) {
    double row = 0, w = 0;
    for (std::size_t c = p; c < m; ++c) row += inv[p][c] * inv[p][c];
    for (std::size_t t = 0; t <= p; ++t) w += inv[t][p] * means[kept[t]];
    fit.se[kept[p]] = fit.seY * std::sqrt(row);
    centre += w * w;
  }
  fit.seConstant = fit.seY * std::sqrt(1 / static_cast<double>(n) + centre);
  return fit;
}

// LINEST and LOGEST of several x's: the coefficients last variable first, then the constant; with
// stats the rows of their standard errors, r² and the standard error of y, F and the degrees of
// freedom, the regression's and the residual sums of squares (#N/A beyond the first two columns).
Value MultiLineFit(const std::vector<double>& ys, const std::vector<std::vector<double>>& xs, bool withConstant,
                   bool stats, bool logs) {
  const MultiFit fit = Regress(ys, xs, withConstant);
  const std::size_t k = xs.size();
  Grid g;
  g.cols = static_cast<long>(k) + 1;
  g.rows = stats ? 5 : 1;
  g.items.assign(static_cast<std::size_t>(g.rows * g.cols), Err(kErrNA));
  auto shown = [&](double x) { return logs ? std::exp(x) : x; };
  for (std::size_t j = 0; j < k; ++j) g.At(0, static_cast<long>(k - 1 - j)) = shown(fit.b[j]);
  g.At(0, static_cast<long>(k)) = shown(fit.constant);
  if (stats) {
    const vb::Variant noDf = Err(kErrNum);
    for (std::size_t j = 0; j < k; ++j)
      g.At(1, static_cast<long>(k - 1 - j)) = fit.seKnown ? vb::Variant(fit.se[j]) : noDf;
    if (withConstant) g.At(1, static_cast<long>(k)) = fit.seKnown ? vb::Variant(fit.seConstant) : noDf;
    g.At(2, 0) = fit.ssTotal > 0 ? vb::Variant(fit.r2) : Err(kErrNum);
    g.At(2, 1) = fit.seKnown ? vb::Variant(fit.seY) : noDf;
    g.At(3, 0) = fit.seKnown && fit.ssResid > 0 ? vb::Variant(fit.f) : noDf;
    g.At(3, 1) = fit.df;
    g.At(4, 0) = fit.ssReg;
    g.At(4, 1) = fit.ssResid;
  }
  return GridResult(std::move(g));
}

// TREND and GROWTH of several x's: the fit at each new point, a row of the new x's beside a column
// of y's (a column below a row of y's).
Value MultiProjected(const std::vector<double>& ys, const std::vector<std::vector<double>>& xs, bool byRows,
                     bool withConstant, const Value& newXs, bool logs, const Context& cx) {
  const MultiFit fit = Regress(ys, xs, withConstant);
  const long k = static_cast<long>(xs.size());
  Grid g;
  int err = 0;
  if (!ReadGrid(newXs, cx, g, err)) return Error(err);
  if ((byRows ? g.rows : g.cols) != k) return Error(kErrRef);
  const long points = byRows ? g.cols : g.rows;
  Grid out;
  out.rows = byRows ? 1 : points;
  out.cols = byRows ? points : 1;
  for (long p = 0; p < points; ++p) {
    double y = fit.constant;
    for (long j = 0; j < k; ++j) {
      double x = 0;
      if (!ToNumber(byRows ? g.At(j, p) : g.At(p, j), cx, x, err)) return Error(err);
      y += fit.b[static_cast<std::size_t>(j)] * x;
    }
    out.items.emplace_back(logs ? std::exp(y) : y);
  }
  return GridResult(std::move(out));
}

// TREND and GROWTH: the fitted line's values at the new x's (the known x's when none are given).
Value Projected(const Args& a, const Context& cx, bool logs) {
  const Value xs = KnownXs(a, 1, a[0], cx);
  if (!xs.isRef && !xs.IsArray() && xs.scalar.IsError()) return xs;
  bool withConstant = true;
  int err = 0;
  double slope = 0, constant = 0;
  Fit fit({}, {});
  if (!BoolArg(a, 3, cx, true, withConstant, err)) return Error(err);
  std::vector<double> ys;
  std::vector<std::vector<double>> variables;
  bool byRows = false;
  if (ReadVariables(a[0], xs, logs, cx, ys, variables, byRows, err))
    return MultiProjected(ys, variables, byRows, withConstant, Given(a, 2) ? a[2] : xs, logs, cx);
  if (err) return Error(err);
  if (!FitLine(a[0], xs, withConstant, logs, cx, slope, constant, fit, err)) return Error(err);
  Grid g;
  if (!ReadGrid(Given(a, 2) ? a[2] : xs, cx, g, err)) return Error(err);
  for (vb::Variant& v : g.items) {
    double x = 0;
    if (!ToNumber(v, cx, x, err)) return Error(err);
    const double y = constant + slope * x;
    v = logs ? std::exp(y) : y;
  }
  return GridResult(std::move(g));
}
Value Trend(const Args& a, const Context& cx) { return Projected(a, cx, false); }
Value Growth(const Args& a, const Context& cx) { return Projected(a, cx, true); }

// LINEST of one x: {slope, constant}, and with stats the four rows below them (standard errors,
// r² and the standard error of y, F and the degrees of freedom, the regression's and the residual
// sums of squares).
// LOGEST fits ln y the same way and gives e to the slope and constant.
Value LineFit(const Args& a, const Context& cx, bool logs) {
  const Value xs = KnownXs(a, 1, a[0], cx);
  bool withConstant = true, stats = false;
  int err = 0;
  double slope = 0, constant = 0;
  Fit fit({}, {});
  if (!BoolArg(a, 2, cx, true, withConstant, err) || !BoolArg(a, 3, cx, false, stats, err)) return Error(err);
  std::vector<double> ys;
  std::vector<std::vector<double>> variables;
  bool byRows = false;
  if (ReadVariables(a[0], xs, logs, cx, ys, variables, byRows, err))
    return MultiLineFit(ys, variables, withConstant, stats, logs);
  if (err) return Error(err);
  if (!FitLine(a[0], xs, withConstant, logs, cx, slope, constant, fit, err)) return Error(err);
  Grid g;
  g.cols = 2;
  g.rows = stats ? 5 : 1;
  g.items = {logs ? std::exp(slope) : slope, logs ? std::exp(constant) : constant};
  if (stats) {
    // Sums about the mean with a constant, about 0 through the origin.
    Grid gy, gx;
    ReadGrid(a[0], cx, gy, err);
    ReadGrid(xs, cx, gx, err);
    double ssTotal = 0, ssResid = 0, sxx = 0;
    for (std::size_t i = 0; i < gy.items.size(); ++i) {
      const double y = logs ? std::log(gy.items[i].NumberOrZero()) : gy.items[i].NumberOrZero();
      const double x = gx.items[i].NumberOrZero();
      const double e = y - (constant + slope * x);
      ssResid += e * e;
      ssTotal += withConstant ? (y - fit.my) * (y - fit.my) : y * y;
      sxx += withConstant ? (x - fit.mx) * (x - fit.mx) : x * x;
    }
    const double df = fit.n - (withConstant ? 2 : 1);
    const double ssReg = ssTotal - ssResid;
    const double seY = df > 0 ? std::sqrt(ssResid / df) : 0;
    const vb::Variant na = Err(kErrNA);
    const vb::Variant seSlope = sxx > 0 && df > 0 ? vb::Variant(seY / std::sqrt(sxx)) : Err(kErrDiv0);
    const vb::Variant seConstant = !withConstant ? na : sxx > 0 && df > 0
        ? vb::Variant(seY * std::sqrt(1 / fit.n + fit.mx * fit.mx / sxx)) : Err(kErrDiv0);
    const vb::Variant f = ssResid > 0 && df > 0 ? vb::Variant(ssReg / (ssResid / df)) : Err(kErrNum);
    g.items.insert(g.items.end(), {seSlope, seConstant, ssTotal > 0 ? vb::Variant(ssReg / ssTotal) : Err(kErrNum),
                                   vb::Variant(seY), f, vb::Variant(df), vb::Variant(ssReg), vb::Variant(ssResid)});
  }
  return GridResult(std::move(g));
}
Value Linest(const Args& a, const Context& cx) { return LineFit(a, cx, false); }
Value Logest(const Args& a, const Context& cx) { return LineFit(a, cx, true); }

// PROB(values, probabilities, lower, [upper]): the probability of the values from lower to upper
// (or equal to lower); the probabilities must lie in 0…1 and add up to 1.
Value Prob(const Args& a, const Context& cx) {
  std::vector<double> xs, ps;
  int err = 0;
  double lower = 0, upper = 0;
  if (!Pairs(a[0], a[1], cx, xs, ps, err) || !NumberArg(a, 2, cx, 0, lower, err) ||
      !NumberArg(a, 3, cx, lower, upper, err))
    return Error(err);
  double total = 0, sum = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (ps[i] < 0 || ps[i] > 1) return Error(kErrNum);
    total += ps[i];
    if (xs[i] >= lower && xs[i] <= upper) sum += ps[i];
  }
  if (std::fabs(total - 1) > 1e-7) return Error(kErrNum);
  return Number(sum);
}

// ---------------------------------------------------------------------------------------------
// Numbers of single values: each function reads its arguments as numbers (those left out take the
// fallbacks given) and computes; a domain error of the distributions is #NUM!. Their logical
// arguments (cumulative) are read among the numbers, and take the texts TRUE and FALSE as the
// logical values, as the spreadsheet program reads "TRUE" there.

template <std::size_t N, class F>
Value Computed(const Args& a, const Context& cx, std::array<double, N> in, F f) {
  int err = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const vb::Variant v = Given(a, i) ? ArgValue(a, i, cx) : vb::Variant();
    int notLogical = 0;
    bool flag = false;
    if (v.IsString() && ToBool(v, flag, notLogical)) in[i] = flag ? 1 : 0;
    else if (!NumberArg(a, i, cx, in[i], in[i], err)) return Error(err);
  }
  try {
    return f(in);
  } catch (const std::exception&) {
    return Error(kErrNum);
  }
}
using D2 = std::array<double, 2>;
using D3 = std::array<double, 3>;
using D4 = std::array<double, 4>;
using D5 = std::array<double, 5>;
using D6 = std::array<double, 6>;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

template <class Dist>
Value Distribution(const Dist& d, double x, bool cumulative) {
  return Number(cumulative ? bm::cdf(d, x) : bm::pdf(d, x));
}
// An inverse: p must lie in (0, 1), or [0, 1) where `zeroOk`.
template <class Dist>
Value Inverse(const Dist& d, double p, bool zeroOk = false) {
  if (p < 0 || p >= 1 || (p == 0 && !zeroOk)) return Error(kErrNum);
  return Number(bm::quantile(d, p));
}
bool Flag(double x) { return x != 0; }

Value NormDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, kNone}, [](const D4& v) {
    if (std::isnan(v[3])) return Error(kErrValue);
    if (v[2] <= 0) return Error(kErrNum);
    return Distribution(bm::normal(v[1], v[2]), v[0], Flag(v[3]));
  });
}
Value NormInv(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    if (v[2] <= 0) return Error(kErrNum);
    return Inverse(bm::normal(v[1], v[2]), v[0]);
  });
}
Value NormSDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 1}, [&](const D2& v) {
    if (a.size() == 2 && !Given(a, 1)) return Error(kErrValue);
    return Distribution(bm::normal(), v[0], Flag(v[1]));
  });
}
Value NormSInv(const Args& a, const Context& cx) {
  return Computed(a, cx, std::array<double, 1>{0}, [](const auto& v) { return Inverse(bm::normal(), v[0]); });
}
Value LogNormDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 1}, [](const D4& v) {
    if (v[0] <= 0 || v[2] <= 0) return Error(kErrNum);
    return Distribution(bm::lognormal(v[1], v[2]), v[0], Flag(v[3]));
  });
}
Value LogNormInv(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    if (v[2] <= 0) return Error(kErrNum);
    return Inverse(bm::lognormal(v[1], v[2]), v[0]);
  });
}
Value StandardNormal(const Args& a, const Context& cx, bool phi) {
  return Computed(a, cx, std::array<double, 1>{0}, [phi](const auto& v) {
    return Number(phi ? bm::pdf(bm::normal(), v[0]) : bm::cdf(bm::normal(), v[0]) - 0.5);
  });
}
Value Phi(const Args& a, const Context& cx) { return StandardNormal(a, cx, true); }
Value Gauss(const Args& a, const Context& cx) { return StandardNormal(a, cx, false); }
Value Standardize(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    return v[2] <= 0 ? Error(kErrNum) : Number((v[0] - v[1]) / v[2]);
  });
}
Value Fisher(const Args& a, const Context& cx) {
  return Computed(a, cx, std::array<double, 1>{0}, [](const auto& v) {
    return std::fabs(v[0]) >= 1 ? Error(kErrNum) : Number(std::atanh(v[0]));
  });
}
Value FisherInv(const Args& a, const Context& cx) {
  return Computed(a, cx, std::array<double, 1>{0}, [](const auto& v) { return Number(std::tanh(v[0])); });
}

// Counts (trials, successes, degrees of freedom) are cut to whole numbers.
double Whole(double x) { return std::trunc(x); }

Value BinomDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 0}, [](const D4& v) {
    const double s = Whole(v[0]), n = Whole(v[1]);
    if (s < 0 || s > n || v[2] < 0 || v[2] > 1) return Error(kErrNum);
    return Distribution(bm::binomial(n, v[2]), s, Flag(v[3]));
  });
}
// BINOM.DIST.RANGE(trials, probability, successes, [up to]): the probability of between
// `successes` and `up to` successes (exactly `successes` when left out).
Value BinomDistRange(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, kNone}, [](const D4& v) {
    const double n = Whole(v[0]), s = Whole(v[2]), s2 = std::isnan(v[3]) ? s : Whole(v[3]);
    if (n < 0 || v[1] < 0 || v[1] > 1 || s < 0 || s > n || s2 < s || s2 > n) return Error(kErrNum);
    const bm::binomial d(n, v[1]);
    return Number(bm::cdf(d, s2) - (s > 0 ? bm::cdf(d, s - 1) : 0.0));
  });
}
using RoundUp = bm::policies::policy<bm::policies::discrete_quantile<bm::policies::integer_round_up>>;
Value BinomInv(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    const double n = Whole(v[0]);
    if (n < 0 || v[1] < 0 || v[1] > 1 || v[2] < 0 || v[2] > 1) return Error(kErrNum);
    // The least number of successes whose cumulative probability reaches alpha.
    const bm::binomial_distribution<double, RoundUp> d(n, v[1]);
    double k = std::max(0.0, std::floor(bm::quantile(d, v[2])) - 1);
    while (k < n && bm::cdf(d, k) < v[2] * (1 - 1e-15)) ++k;
    return Number(k);
  });
}
// A number of events below 0 is #NUM! before it is cut to a whole number (-0.000001 too).
Value Poisson(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    const double x = Whole(v[0]);
    if (v[0] < 0 || v[1] < 0) return Error(kErrNum);
    if (v[1] == 0) return Value::Of(x == 0 || v[2] != 0 ? 1.0 : 0.0);
    return Distribution(bm::poisson(v[1]), x, Flag(v[2]));
  });
}
Value ExponDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    if (v[0] < 0 || v[1] <= 0) return Error(kErrNum);
    return Distribution(bm::exponential(v[1]), v[0], Flag(v[2]));
  });
}
Value Gamma(const Args& a, const Context& cx) {
  return Computed(a, cx, std::array<double, 1>{0}, [](const auto& v) {
    if (v[0] <= 0 && v[0] == std::floor(v[0])) return Error(kErrNum);
    return Number(bm::tgamma(v[0]));
  });
}
Value GammaLn(const Args& a, const Context& cx) {
  return Computed(a, cx, std::array<double, 1>{0}, [](const auto& v) {
    return v[0] <= 0 ? Error(kErrNum) : Number(bm::lgamma(v[0]));
  });
}
// The density at 0 is infinite for a shape below 1 (#NUM!), 1 / beta for a shape of 1 (the
// exponential distribution) and 0 above.
Value GammaDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 0}, [](const D4& v) {
    if (v[0] < 0 || v[1] <= 0 || v[2] <= 0) return Error(kErrNum);
    if (v[0] == 0 && !Flag(v[3])) return v[1] < 1 ? Error(kErrNum) : Value::Of(v[1] == 1 ? 1 / v[2] : 0.0);
    return Distribution(bm::gamma_distribution<>(v[1], v[2]), v[0], Flag(v[3]));
  });
}
Value GammaInv(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    if (v[1] <= 0 || v[2] <= 0) return Error(kErrNum);
    return Inverse(bm::gamma_distribution<>(v[1], v[2]), v[0], true);
  });
}
// BETA.DIST(x, alpha, beta, cumulative, [A], [B]) and BETADIST(x, alpha, beta, [A], [B]), over
// the interval A…B.
Value Beta(const D6& v, bool cumulative) {
  const double lo = v[4], hi = v[5], x = v[0];
  if (v[1] <= 0 || v[2] <= 0 || x < lo || x > hi || lo >= hi) return Error(kErrNum);
  const bm::beta_distribution<> d(v[1], v[2]);
  const double t = (x - lo) / (hi - lo);
  return Number(cumulative ? bm::cdf(d, t) : bm::pdf(d, t) / (hi - lo));
}
Value BetaDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D6{0, 0, 0, 0, 0, 1}, [](const D6& v) { return Beta(v, Flag(v[3])); });
}
Value BetaDistOld(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 1}, [](const D5& v) { return Beta({v[0], v[1], v[2], 1, v[3], v[4]}, true); });
}
// BETA.INV and BETAINV take a probability strictly between 0 and 1: the ends of the interval,
// where the distribution gives 0 and 1, have no inverse (#NUM!).
Value BetaInv(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 1}, [](const D5& v) {
    if (v[1] <= 0 || v[2] <= 0 || v[3] >= v[4] || v[0] <= 0 || v[0] >= 1) return Error(kErrNum);
    return Number(v[3] + bm::quantile(bm::beta_distribution<>(v[1], v[2]), v[0]) * (v[4] - v[3]));
  });
}

// The chi-squared, t and F distributions, their right tails and inverses.
Value ChisqDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    const double df = Whole(v[1]);
    if (v[0] < 0 || df < 1 || df > 1e10) return Error(kErrNum);
    return Distribution(bm::chi_squared(df), v[0], Flag(v[2]));
  });
}
Value ChisqDistRt(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 0}, [](const D2& v) {
    const double df = Whole(v[1]);
    if (v[0] < 0 || df < 1 || df > 1e10) return Error(kErrNum);
    return Number(bm::cdf(bm::complement(bm::chi_squared(df), v[0])));
  });
}
Value ChisqInv(const Args& a, const Context& cx, bool rightTail) {
  return Computed(a, cx, D2{0, 0}, [rightTail](const D2& v) {
    const double df = Whole(v[1]);
    if (df < 1 || df > 1e10 || v[0] < 0 || v[0] > 1) return Error(kErrNum);
    if (rightTail) return v[0] == 0 ? Error(kErrNum) : Number(bm::quantile(bm::complement(bm::chi_squared(df), v[0])));
    return Inverse(bm::chi_squared(df), v[0], true);
  });
}
Value ChisqInvLeft(const Args& a, const Context& cx) { return ChisqInv(a, cx, false); }
Value ChisqInvRt(const Args& a, const Context& cx) { return ChisqInv(a, cx, true); }

Value TDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    const double df = Whole(v[1]);
    if (df < 1) return Error(kErrDiv0);
    return Distribution(bm::students_t(df), v[0], Flag(v[2]));
  });
}
// The right tail (tails 1) or both tails (tails 2) beyond x ≥ 0.
Value TTail(double x, double dfIn, double tails) {
  const double df = Whole(dfIn);
  if (x < 0 || df < 1 || (tails != 1 && tails != 2)) return Error(kErrNum);
  return Number(tails * bm::cdf(bm::complement(bm::students_t(df), x)));
}
Value TDist2T(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 0}, [](const D2& v) { return TTail(v[0], v[1], 2); });
}
Value TDistRt(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 0}, [](const D2& v) {
    const double df = Whole(v[1]);
    if (df < 1) return Error(kErrNum);
    return Number(bm::cdf(bm::complement(bm::students_t(df), v[0])));
  });
}
Value TDistOld(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) { return TTail(v[0], v[1], Whole(v[2])); });
}
Value TInv(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 0}, [](const D2& v) {
    const double df = Whole(v[1]);
    if (df < 1) return Error(kErrNum);
    return Inverse(bm::students_t(df), v[0]);
  });
}
Value TInv2T(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 0}, [](const D2& v) {
    const double df = Whole(v[1]);
    if (df < 1 || v[0] <= 0 || v[0] > 1) return Error(kErrNum);
    return Number(std::fabs(bm::quantile(bm::complement(bm::students_t(df), v[0] / 2))));
  });
}

Value FDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 0}, [](const D4& v) {
    const double d1 = Whole(v[1]), d2 = Whole(v[2]);
    if (v[0] < 0 || d1 < 1 || d2 < 1) return Error(kErrNum);
    return Distribution(bm::fisher_f(d1, d2), v[0], Flag(v[3]));
  });
}
Value FDistRt(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    const double d1 = Whole(v[1]), d2 = Whole(v[2]);
    if (v[0] < 0 || d1 < 1 || d2 < 1) return Error(kErrNum);
    return Number(bm::cdf(bm::complement(bm::fisher_f(d1, d2), v[0])));
  });
}
Value FInv(const Args& a, const Context& cx, bool rightTail) {
  return Computed(a, cx, D3{0, 0, 0}, [rightTail](const D3& v) {
    const double d1 = Whole(v[1]), d2 = Whole(v[2]);
    if (d1 < 1 || d2 < 1 || v[0] < 0 || v[0] > 1) return Error(kErrNum);
    if (rightTail) return v[0] == 0 ? Error(kErrNum) : Number(bm::quantile(bm::complement(bm::fisher_f(d1, d2), v[0])));
    return Inverse(bm::fisher_f(d1, d2), v[0], true);
  });
}
Value FInvLeft(const Args& a, const Context& cx) { return FInv(a, cx, false); }
Value FInvRt(const Args& a, const Context& cx) { return FInv(a, cx, true); }

Value Weibull(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 0}, [](const D4& v) {
    if (v[0] < 0 || v[1] <= 0 || v[2] <= 0) return Error(kErrNum);
    return Distribution(bm::weibull(v[1], v[2]), v[0], Flag(v[3]));
  });
}
// HYPGEOM.DIST(successes, sample, population successes, population, cumulative).
Value HypGeomDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 0}, [](const D5& v) {
    const double s = Whole(v[0]), n = Whole(v[1]), m = Whole(v[2]), pop = Whole(v[3]);
    if (s < 0 || n <= 0 || m <= 0 || pop <= 0 || n > pop || m > pop || s > n || s > m ||
        n - s > pop - m || pop > 4e9)
      return Error(kErrNum);
    const bm::hypergeometric d(static_cast<unsigned>(m), static_cast<unsigned>(n), static_cast<unsigned>(pop));
    // The successes a sample can hold start at n - (pop - m): below, the tail is 0.
    return Distribution(d, s, Flag(v[4]));
  });
}
Value NegBinomDist(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 0}, [](const D4& v) {
    const double f = Whole(v[0]), s = Whole(v[1]);
    if (f < 0 || s < 1 || v[2] <= 0 || v[2] >= 1) return Error(kErrNum);
    return Distribution(bm::negative_binomial(s, v[2]), f, Flag(v[3]));
  });
}

Value ConfidenceNorm(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    const double n = Whole(v[2]);
    if (v[0] <= 0 || v[0] >= 1 || v[1] <= 0 || n < 1) return Error(kErrNum);
    return Number(bm::quantile(bm::complement(bm::normal(), v[0] / 2)) * v[1] / std::sqrt(n));
  });
}
Value ConfidenceT(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    const double n = Whole(v[2]);
    if (v[0] <= 0 || v[0] >= 1 || v[1] <= 0 || n < 1) return Error(kErrNum);
    if (n == 1) return Error(kErrDiv0);
    return Number(bm::quantile(bm::complement(bm::students_t(n - 1), v[0] / 2)) * v[1] / std::sqrt(n));
  });
}

Value Permut(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 0}, [](const D2& v) {
    const double n = Whole(v[0]), k = Whole(v[1]);
    if (n < 0 || k < 0 || k > n) return Error(kErrNum);
    double p = 1;
    for (double i = 0; i < k && std::isfinite(p); ++i) p *= n - i;
    return Number(p);
  });
}
Value PermutationA(const Args& a, const Context& cx) {
  return Computed(a, cx, D2{0, 0}, [](const D2& v) {
    const double n = Whole(v[0]), k = Whole(v[1]);
    if (n < 0 || k < 0) return Error(kErrNum);
    return Number(std::pow(n, k));
  });
}

// ---------------------------------------------------------------------------------------------
// Tests of samples.

// Z.TEST(array, x, [sigma]): the one-tailed probability of a mean as large as the sample's.
Value ZTest(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  double x = 0, sigma = kNone;
  if (!NumbersOfArg(a[0], cx, xs, err) || !NumberArg(a, 1, cx, 0, x, err) || !NumberArg(a, 2, cx, kNone, sigma, err))
    return Error(err);
  const double n = static_cast<double>(xs.size());
  if (n < (std::isnan(sigma) ? 2 : 1)) return Error(kErrDiv0);
  if (std::isnan(sigma)) sigma = std::sqrt(SquaredDeviations(xs) / (n - 1));
  if (sigma <= 0) return Error(sigma == 0 ? kErrDiv0 : kErrNum);
  return Number(bm::cdf(bm::complement(bm::normal(), (Mean(xs) - x) / (sigma / std::sqrt(n)))));
}

// T.TEST(array1, array2, tails, type): type 1 paired, 2 two samples of equal variance, 3 of
// unequal variance.
Value TTest(const Args& a, const Context& cx) {
  double tailsIn = 0, typeIn = 0;
  int err = 0;
  if (!NumberArg(a, 2, cx, 0, tailsIn, err) || !NumberArg(a, 3, cx, 0, typeIn, err)) return Error(err);
  const double tails = Whole(tailsIn), type = Whole(typeIn);
  if ((tails != 1 && tails != 2) || type < 1 || type > 3) return Error(kErrNum);
  double t = 0, df = 0;
  if (type == 1) {
    std::vector<double> ys, xs;
    if (!Pairs(a[0], a[1], cx, ys, xs, err)) return Error(err);
    if (ys.size() < 2) return Error(kErrDiv0);
    std::vector<double> d(ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) d[i] = ys[i] - xs[i];
    const double n = static_cast<double>(d.size()), sd = std::sqrt(SquaredDeviations(d) / (n - 1));
    if (sd == 0) return Error(kErrDiv0);
    t = Mean(d) / (sd / std::sqrt(n));
    df = n - 1;
  } else {
    std::vector<double> x1, x2;
    if (!NumbersOfArg(a[0], cx, x1, err) || !NumbersOfArg(a[1], cx, x2, err)) return Error(err);
    const double n1 = static_cast<double>(x1.size()), n2 = static_cast<double>(x2.size());
    if (n1 < 2 || n2 < 2) return Error(kErrDiv0);
    const double v1 = SquaredDeviations(x1) / (n1 - 1), v2 = SquaredDeviations(x2) / (n2 - 1);
    if (type == 2) {
      df = n1 + n2 - 2;
      const double pooled = ((n1 - 1) * v1 + (n2 - 1) * v2) / df;
      if (pooled == 0) return Error(kErrDiv0);
      t = (Mean(x1) - Mean(x2)) / std::sqrt(pooled * (1 / n1 + 1 / n2));
    } else {
      const double s = v1 / n1 + v2 / n2;
      if (s == 0) return Error(kErrDiv0);
      t = (Mean(x1) - Mean(x2)) / std::sqrt(s);
      df = s * s / ((v1 / n1) * (v1 / n1) / (n1 - 1) + (v2 / n2) * (v2 / n2) / (n2 - 1));
    }
  }
  return Number(tails * bm::cdf(bm::complement(bm::students_t(df), std::fabs(t))));
}

// F.TEST(array1, array2): the two-tailed probability that the variances do not differ.
Value FTest(const Args& a, const Context& cx) {
  std::vector<double> x1, x2;
  int err = 0;
  if (!NumbersOfArg(a[0], cx, x1, err) || !NumbersOfArg(a[1], cx, x2, err)) return Error(err);
  const double n1 = static_cast<double>(x1.size()), n2 = static_cast<double>(x2.size());
  if (n1 < 2 || n2 < 2) return Error(kErrDiv0);
  const double v1 = SquaredDeviations(x1) / (n1 - 1), v2 = SquaredDeviations(x2) / (n2 - 1);
  if (v1 == 0 || v2 == 0) return Error(kErrDiv0);
  const bm::fisher_f d(n1 - 1, n2 - 1);
  const double p = bm::cdf(d, v1 / v2);
  return Number(2 * std::min(p, 1 - p));
}

// CHISQ.TEST(observed, expected): the right tail of Σ (o - e)² / e, with (rows - 1)(columns - 1)
// degrees of freedom (or count - 1 for a single row or column).
Value ChisqTest(const Args& a, const Context& cx) {
  Grid go, ge;
  int err = 0;
  if (!ReadGrid(a[0], cx, go, err) || !ReadGrid(a[1], cx, ge, err)) return Error(err);
  if (go.rows != ge.rows || go.cols != ge.cols) return Error(kErrNA);
  double chi = 0;
  for (std::size_t i = 0; i < go.items.size(); ++i) {
    const vb::Variant &o = go.items[i], &e = ge.items[i];
    if (o.IsError()) return Value::Of(o);
    if (e.IsError()) return Value::Of(e);
    if (!(o.IsNumber() || o.IsDate()) || !(e.IsNumber() || e.IsDate())) continue;
    const double ev = e.NumberOrZero(), d = o.NumberOrZero() - ev;
    if (ev == 0) return Error(kErrDiv0);
    chi += d * d / ev;
  }
  const double df = go.rows > 1 && go.cols > 1 ? double(go.rows - 1) * double(go.cols - 1)
                                               : static_cast<double>(go.items.size()) - 1;
  if (df < 1) return Error(kErrNA);
  return Number(bm::cdf(bm::complement(bm::chi_squared(df), chi)));
}

const FunctionSpec kFunctions[] = {
    {"AVERAGE", AverageN, 1},
    {"AVERAGEA", AverageA, 1},
    {"AVERAGEIF", AverageIf, 2, 3},
    {"AVERAGEIFS", AverageIfs, 3},
    {"COUNT", Count},
    {"COUNTA", CountA, 1},
    {"COUNTBLANK", CountBlank, 1, 1},
    {"COUNTIF", CountIf, 2, 2},
    {"COUNTIFS", CountIfs, 2},
    {"MAX", Max},
    {"MIN", Min},
    {"MAXA", MaxA, 1},
    {"MINA", MinA, 1},
    {"MAXIFS", MaxIfs, 3},
    {"MINIFS", MinIfs, 3},
    {"MEDIAN", Median, 1},
    {"MODE", Mode, 1},
    {"MODE.SNGL", Mode, 1},
    {"MODE.MULT", ModeMult, 1},
    {"LARGE", Large, 2, 2},
    {"SMALL", Small, 2, 2},
    {"RANK", Rank, 2, 3},
    {"RANK.EQ", Rank, 2, 3},
    {"RANK.AVG", RankAvg, 2, 3},
    {"PERCENTILE", PercentileInc, 2, 2},
    {"PERCENTILE.INC", PercentileInc, 2, 2},
    {"PERCENTILE.EXC", PercentileExc, 2, 2},
    {"PERCENTRANK", PercentRankInc, 2, 3},
    {"PERCENTRANK.INC", PercentRankInc, 2, 3},
    {"PERCENTRANK.EXC", PercentRankExc, 2, 3},
    {"QUARTILE", QuartileInc, 2, 2},
    {"QUARTILE.INC", QuartileInc, 2, 2},
    {"QUARTILE.EXC", QuartileExc, 2, 2},
    {"FREQUENCY", Frequency, 2, 2},
    {"STDEV", StdevS, 1},
    {"STDEV.S", StdevS, 1},
    {"STDEVP", StdevP, 1},
    {"STDEV.P", StdevP, 1},
    {"STDEVA", StdevA, 1},
    {"STDEVPA", StdevPA, 1},
    {"VAR", VarS, 1},
    {"VAR.S", VarS, 1},
    {"VARP", VarP, 1},
    {"VAR.P", VarP, 1},
    {"VARA", VarA, 1},
    {"VARPA", VarPA, 1},
    {"AVEDEV", AveDev, 1},
    {"DEVSQ", DevSq, 1},
    {"GEOMEAN", GeoMean, 1},
    {"HARMEAN", HarMean, 1},
    {"TRIMMEAN", TrimMean, 2, 2},
    {"KURT", Kurt, 1},
    {"SKEW", Skew, 1},
    {"SKEW.P", SkewP, 1},
    {"CORREL", Correl, 2, 2},
    {"PEARSON", Correl, 2, 2},
    {"RSQ", Rsq, 2, 2},
    {"COVAR", CovarP, 2, 2},
    {"COVARIANCE.P", CovarP, 2, 2},
    {"COVARIANCE.S", CovarS, 2, 2},
    {"SLOPE", Slope, 2, 2},
    {"INTERCEPT", Intercept, 2, 2},
    {"STEYX", Steyx, 2, 2},
    {"FORECAST", Forecast, 3, 3},
    {"FORECAST.LINEAR", Forecast, 3, 3},
    {"TREND", Trend, 1, 4},
    {"GROWTH", Growth, 1, 4},
    {"LINEST", Linest, 1, 4},
    {"LOGEST", Logest, 1, 4},
    {"PROB", Prob, 3, 4},
    {"STANDARDIZE", Standardize, 3, 3, true},
    {"PERMUT", Permut, 2, 2, true},
    {"PERMUTATIONA", PermutationA, 2, 2, true},
    {"NORM.DIST", NormDist, 4, 4, true},
    {"NORMDIST", NormDist, 4, 4, true},
    {"NORM.INV", NormInv, 3, 3, true},
    {"NORMINV", NormInv, 3, 3, true},
    {"NORM.S.DIST", NormSDist, 2, 2, true},
    {"NORMSDIST", NormSDist, 1, 1, true},
    {"NORM.S.INV", NormSInv, 1, 1, true},
    {"NORMSINV", NormSInv, 1, 1, true},
    {"LOGNORM.DIST", LogNormDist, 4, 4, true},
    {"LOGNORMDIST", LogNormDist, 3, 3, true},
    {"LOGNORM.INV", LogNormInv, 3, 3, true},
    {"LOGINV", LogNormInv, 3, 3, true},
    {"PHI", Phi, 1, 1, true},
    {"GAUSS", Gauss, 1, 1, true},
    {"FISHER", Fisher, 1, 1, true},
    {"FISHERINV", FisherInv, 1, 1, true},
    {"BINOM.DIST", BinomDist, 4, 4, true},
    {"BINOMDIST", BinomDist, 4, 4, true},
    {"BINOM.INV", BinomInv, 3, 3, true},
    {"BINOM.DIST.RANGE", BinomDistRange, 3, 4, true},
    {"CRITBINOM", BinomInv, 3, 3, true},
    {"POISSON", Poisson, 3, 3, true},
    {"POISSON.DIST", Poisson, 3, 3, true},
    {"EXPON.DIST", ExponDist, 3, 3, true},
    {"EXPONDIST", ExponDist, 3, 3, true},
    {"GAMMA", Gamma, 1, 1, true},
    {"GAMMALN", GammaLn, 1, 1, true},
    {"GAMMALN.PRECISE", GammaLn, 1, 1, true},
    {"GAMMA.DIST", GammaDist, 4, 4, true},
    {"GAMMADIST", GammaDist, 4, 4, true},
    {"GAMMA.INV", GammaInv, 3, 3, true},
    {"GAMMAINV", GammaInv, 3, 3, true},
    {"BETA.DIST", BetaDist, 4, 6, true},
    {"BETADIST", BetaDistOld, 3, 5, true},
    {"BETA.INV", BetaInv, 3, 5, true},
    {"BETAINV", BetaInv, 3, 5, true},
    {"CHISQ.DIST", ChisqDist, 3, 3, true},
    {"CHISQ.DIST.RT", ChisqDistRt, 2, 2, true},
    {"CHIDIST", ChisqDistRt, 2, 2, true},
    {"CHISQ.INV", ChisqInvLeft, 2, 2, true},
    {"CHISQ.INV.RT", ChisqInvRt, 2, 2, true},
    {"CHIINV", ChisqInvRt, 2, 2, true},
    {"CHISQ.TEST", ChisqTest, 2, 2},
    {"CHITEST", ChisqTest, 2, 2},
    {"T.DIST", TDist, 3, 3, true},
    {"T.DIST.2T", TDist2T, 2, 2, true},
    {"T.DIST.RT", TDistRt, 2, 2, true},
    {"TDIST", TDistOld, 3, 3, true},
    {"T.INV", TInv, 2, 2, true},
    {"T.INV.2T", TInv2T, 2, 2, true},
    {"TINV", TInv2T, 2, 2, true},
    {"T.TEST", TTest, 4, 4},
    {"TTEST", TTest, 4, 4},
    {"F.DIST", FDist, 4, 4, true},
    {"F.DIST.RT", FDistRt, 3, 3, true},
    {"FDIST", FDistRt, 3, 3, true},
    {"F.INV", FInvLeft, 3, 3, true},
    {"F.INV.RT", FInvRt, 3, 3, true},
    {"FINV", FInvRt, 3, 3, true},
    {"F.TEST", FTest, 2, 2},
    {"FTEST", FTest, 2, 2},
    {"WEIBULL", Weibull, 4, 4, true},
    {"WEIBULL.DIST", Weibull, 4, 4, true},
    {"HYPGEOM.DIST", HypGeomDist, 5, 5, true},
    {"HYPGEOMDIST", HypGeomDist, 4, 4, true},
    {"NEGBINOM.DIST", NegBinomDist, 4, 4, true},
    {"NEGBINOMDIST", NegBinomDist, 3, 3, true},
    {"CONFIDENCE", ConfidenceNorm, 3, 3, true},
    {"CONFIDENCE.NORM", ConfidenceNorm, 3, 3, true},
    {"CONFIDENCE.T", ConfidenceT, 3, 3, true},
    {"Z.TEST", ZTest, 2, 3},
    {"ZTEST", ZTest, 2, 3},
};

}  // namespace

std::span<const FunctionSpec> StatisticalFunctions() { return kFunctions; }

}  // namespace xl::formula
