// Financial functions: the time value of money (PV, FV, PMT, NPER, RATE and the parts of a
// payment), cash flows (NPV, IRR, XNPV, XIRR, MIRR), depreciation (SLN, SYD, DB, DDB, VDB) and
// rates and prices (EFFECT, NOMINAL, DOLLARDE, DOLLARFR, PDURATION, RRI, ISPMT).
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {
namespace {

// The numbers of the arguments, read by NumberArgs with the fallbacks given, and the result
// computed from them (a NaN or infinite result is #NUM!).
template <std::size_t N, class F>
Value Computed(const Args& a, const Context& cx, std::array<double, N> in, F f) {
  int err = 0;
  if (!NumberArgs(a, cx, in, err)) return Error(err);
  return f(in);
}
using D3 = std::array<double, 3>;
using D4 = std::array<double, 4>;
using D5 = std::array<double, 5>;
using D6 = std::array<double, 6>;

// ---------------------------------------------------------------------------------------------
// The time value of money: pv + pmt·(1 + rate·type)·((1 + rate)^n − 1)/rate + fv·… balance to 0.

double Growth(double rate, double n) { return std::pow(1 + rate, n); }

double FutureValue(double rate, double n, double pmt, double pv, bool due) {
  if (rate == 0) return -(pv + pmt * n);
  const double g = Growth(rate, n);
  return -(pv * g + pmt * (1 + rate * due) * (g - 1) / rate);
}

double Payment(double rate, double n, double pv, double fv, bool due) {
  if (rate == 0) return -(pv + fv) / n;
  const double g = Growth(rate, n);
  return -(pv * g + fv) * rate / ((1 + rate * due) * (g - 1));
}

// The interest part of payment `per` (1-based) of a loan.
double InterestPart(double rate, double per, double n, double pv, double fv, bool due) {
  const double pmt = Payment(rate, n, pv, fv, due);
  if (per == 1) return due ? 0 : -pv * rate;
  const double balance = due ? FutureValue(rate, per - 2, pmt, pv, true) - pmt : FutureValue(rate, per - 1, pmt, pv, false);
  return balance * rate;
}

Value Pv(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 0}, [](const D5& v) {
    const double rate = v[0], n = v[1], pmt = v[2], fv = v[3];
    const bool due = v[4] != 0;
    if (rate == 0) return Number(-(pmt * n + fv));
    const double g = Growth(rate, n);
    return Number(-(fv + pmt * (1 + rate * due) * (g - 1) / rate) / g);
  });
}

Value Fv(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 0}, [](const D5& v) { return Number(FutureValue(v[0], v[1], v[2], v[3], v[4] != 0)); });
}

Value Pmt(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 0}, [](const D5& v) {
    if (v[1] == 0) return Error(kErrNum);
    return Number(Payment(v[0], v[1], v[2], v[3], v[4] != 0));
  });
}

Value Nper(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 0}, [](const D5& v) {
    const double rate = v[0], pmt = v[1], pv = v[2], fv = v[3];
    const bool due = v[4] != 0;
    if (rate == 0) return pmt == 0 ? Error(kErrNum) : Number(-(pv + fv) / pmt);
    const double k = pmt * (1 + rate * due);
    const double ratio = (k - fv * rate) / (k + pv * rate);
    if (!(ratio > 0) || rate <= -1) return Error(kErrNum);
    return Number(std::log(ratio) / std::log(1 + rate));
  });
}

// IPMT and PPMT(rate, period, periods, pv, [fv], [type]).
Value PaymentPart(const Args& a, const Context& cx, bool interest) {
  return Computed(a, cx, D6{0, 0, 0, 0, 0, 0}, [interest](const D6& v) {
    const double rate = v[0], per = v[1], n = v[2], pv = v[3], fv = v[4];
    const bool due = v[5] != 0;
    if (per < 1 || per > n) return Error(kErrNum);
    const double i = InterestPart(rate, per, n, pv, fv, due);
    return Number(interest ? i : Payment(rate, n, pv, fv, due) - i);
  });
}
Value Ipmt(const Args& a, const Context& cx) { return PaymentPart(a, cx, true); }
Value Ppmt(const Args& a, const Context& cx) { return PaymentPart(a, cx, false); }

// CUMIPMT and CUMPRINC(rate, periods, pv, start, end, type): the interest (principal) paid from
// period start to end.
Value Cumulative(const Args& a, const Context& cx, bool interest) {
  return Computed(a, cx, D6{0, 0, 0, 0, 0, -1}, [interest](const D6& v) {
    const double rate = v[0], n = v[1], pv = v[2], start = std::trunc(v[3]), end = std::trunc(v[4]), type = v[5];
    if (rate <= 0 || n <= 0 || pv <= 0 || start < 1 || end < start || end > n || (type != 0 && type != 1))
      return Error(kErrNum);
    const double pmt = Payment(rate, n, pv, 0, type == 1);
    double sum = 0;
    for (double per = start; per <= end; ++per) {
      const double i = InterestPart(rate, per, n, pv, 0, type == 1);
      sum += interest ? i : pmt - i;
    }
    return Number(sum);
  });
}
Value CumIpmt(const Args& a, const Context& cx) { return Cumulative(a, cx, true); }
Value CumPrinc(const Args& a, const Context& cx) { return Cumulative(a, cx, false); }

// Newton's steps from guess toward a root of f (whose slope df gives); false when they do not
// settle.
bool Solve(const std::function<double(double)>& f, const std::function<double(double)>& df, double guess, double& x) {
  x = guess;
  for (int i = 0; i < 200; ++i) {
    const double y = f(x), slope = df(x);
    if (!std::isfinite(y) || !std::isfinite(slope) || slope == 0) return false;
    const double next = x - y / slope;
    if (!std::isfinite(next)) return false;
    if (std::fabs(next - x) <= 1e-12 * std::max(1.0, std::fabs(next))) {
      x = next;
      return std::fabs(f(x)) < 1e-6 * std::max(1.0, std::fabs(y)) + 1e-7;
    }
    x = next <= -1 ? (x - 1) / 2 : next;  // stay above -100 %
  }
  return false;
}

// RATE(periods, pmt, pv, [fv], [type], [guess]).
Value Rate(const Args& a, const Context& cx) {
  return Computed(a, cx, D6{0, 0, 0, 0, 0, 0.1}, [](const D6& v) {
    const double n = v[0], pmt = v[1], pv = v[2], fv = v[3];
    const bool due = v[4] != 0;
    if (n <= 0) return Error(kErrNum);
    auto f = [&](double r) {
      if (r == 0) return pv + pmt * n + fv;
      // (1 + r)^n - 1 without the cancellation near r = 0
      const double grown = std::expm1(n * std::log1p(r));
      return pv * (grown + 1) + pmt * (1 + r * due) * grown / r + fv;
    };
    auto df = [&](double r) {
      const double h = 1e-6 * std::max(1.0, std::fabs(r));
      return (f(r + h) - f(r - h)) / (2 * h);
    };
    double r = 0;
    return Solve(f, df, v[5], r) ? Number(r) : Error(kErrNum);
  });
}

// ---------------------------------------------------------------------------------------------
// Cash flows.

// NPV(rate, value 1, …): the values discounted from the end of their periods, as SUM takes them.
Value Npv(const Args& a, const Context& cx) {
  double rate = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, rate, err)) return Error(err);
  if (rate == -1) return Error(kErrDiv0);
  std::vector<double> xs;
  if (!NumbersOf(Args(a.begin() + 1, a.end()), cx, xs, err)) return Error(err);
  double sum = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) sum += xs[i] / Growth(rate, static_cast<double>(i + 1));
  return Number(sum);
}

// The numbers of a cash-flow argument; false with #NUM! when they do not hold both a payment and
// a receipt.
bool CashFlows(const Value& v, const Context& cx, std::vector<double>& xs, int& err) {
  if (!NumbersOf(Args{v}, cx, xs, err)) return false;
  const bool in = std::any_of(xs.begin(), xs.end(), [](double x) { return x > 0; });
  const bool out = std::any_of(xs.begin(), xs.end(), [](double x) { return x < 0; });
  if (in && out) return true;
  err = kErrNum;
  return false;
}

// IRR(values, [guess]): the rate at which the values' NPV (from period 0) is 0.
Value Irr(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  double guess = 0.1, r = 0;
  if (!CashFlows(a[0], cx, xs, err) || !NumberArg(a, 1, cx, 0.1, guess, err)) return Error(err);
  auto f = [&](double rate) {
    double s = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) s += xs[i] / Growth(rate, static_cast<double>(i));
    return s;
  };
  auto df = [&](double rate) {
    double s = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) s -= static_cast<double>(i) * xs[i] / Growth(rate, static_cast<double>(i + 1));
    return s;
  };
  return Solve(f, df, guess, r) ? Number(r) : Error(kErrNum);
}

// The values and days of XNPV and XIRR: as many of each, every value a number, days whole and none
// before the first.
bool DatedFlows(const Value& values, const Value& dates, const Context& cx, std::vector<double>& xs,
                std::vector<double>& days, int& err) {
  Grid gv, gd;
  if (!ReadGrid(values, cx, gv, err) || !ReadGrid(dates, cx, gd, err)) return false;
  if (gv.items.size() != gd.items.size() || gv.items.empty()) {
    err = kErrNum;
    return false;
  }
  for (std::size_t i = 0; i < gv.items.size(); ++i) {
    double x = 0, d = 0;
    const vb::Variant &v = gv.items[i], &dv = gd.items[i];
    if (v.IsError() || dv.IsError()) {
      err = v.IsError() ? v.AsErrorCode() : dv.AsErrorCode();
      return false;
    }
    if (!(v.IsNumber() || v.IsDate()) || !(dv.IsNumber() || dv.IsDate() || dv.IsString()) || !ToNumber(dv, d, err)) {
      err = kErrValue;
      return false;
    }
    x = v.NumberOrZero();
    d = std::trunc(d);
    if (d < 0 || (i > 0 && d < days.front())) {
      err = kErrNum;
      return false;
    }
    xs.push_back(x);
    days.push_back(d);
  }
  return true;
}

double DatedNpv(double rate, const std::vector<double>& xs, const std::vector<double>& days) {
  double s = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) s += xs[i] / std::pow(1 + rate, (days[i] - days[0]) / 365);
  return s;
}

Value Xnpv(const Args& a, const Context& cx) {
  double rate = 0;
  int err = 0;
  std::vector<double> xs, days;
  if (!NumberArg(a, 0, cx, 0, rate, err) || !DatedFlows(a[1], a[2], cx, xs, days, err)) return Error(err);
  if (rate <= -1) return Error(kErrNum);
  return Number(DatedNpv(rate, xs, days));
}

Value Xirr(const Args& a, const Context& cx) {
  double guess = 0.1, r = 0;
  int err = 0;
  std::vector<double> xs, days;
  if (!DatedFlows(a[0], a[1], cx, xs, days, err) || !NumberArg(a, 2, cx, 0.1, guess, err)) return Error(err);
  if (!std::any_of(xs.begin(), xs.end(), [](double x) { return x > 0; }) ||
      !std::any_of(xs.begin(), xs.end(), [](double x) { return x < 0; }))
    return Error(kErrNum);
  auto f = [&](double rate) { return DatedNpv(rate, xs, days); };
  auto df = [&](double rate) {
    double s = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const double t = (days[i] - days[0]) / 365;
      s -= t * xs[i] / std::pow(1 + rate, t + 1);
    }
    return s;
  };
  return Solve(f, df, guess, r) ? Number(r) : Error(kErrNum);
}

// MIRR(values, finance rate, reinvest rate): payments discounted at the finance rate, receipts
// compounded at the reinvestment rate.
Value Mirr(const Args& a, const Context& cx) {
  std::vector<double> xs;
  int err = 0;
  double finance = 0, reinvest = 0;
  if (!NumbersOf(Args{a[0]}, cx, xs, err) || !NumberArg(a, 1, cx, 0, finance, err) || !NumberArg(a, 2, cx, 0, reinvest, err))
    return Error(err);
  const double n = static_cast<double>(xs.size());
  double in = 0, out = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (xs[i] > 0) in += xs[i] * Growth(reinvest, n - 1 - static_cast<double>(i));
    else out += xs[i] / Growth(finance, static_cast<double>(i));
  }
  if (in == 0 || out == 0 || n < 2) return Error(kErrDiv0);
  return Number(std::pow(-in / out, 1 / (n - 1)) - 1);
}

// ---------------------------------------------------------------------------------------------
// Depreciation.

Value Sln(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    return v[2] == 0 ? Error(kErrDiv0) : Number((v[0] - v[1]) / v[2]);
  });
}

Value Syd(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 0}, [](const D4& v) {
    const double life = v[2], per = v[3];
    if (life <= 0 || per <= 0 || v[1] < 0) return Error(kErrNum);
    return Number((v[0] - v[1]) * (life - per + 1) * 2 / (life * (life + 1)));
  });
}

// DB(cost, salvage, life, period, [months]): fixed-declining balance at a rate rounded to three
// places; the first year counts its months, the year after the life the rest.
Value Db(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 12}, [](const D5& v) {
    const double cost = v[0], salvage = v[1], life = v[2], period = std::trunc(v[3]), months = std::trunc(v[4]);
    if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || months < 1 || months > 12 || period > life + 1)
      return Error(kErrNum);
    if (cost == 0) return Value::Of(0.0);
    const double rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
    double total = cost * rate * months / 12;
    if (period == 1) return Number(total);
    for (double p = 2; p < period; ++p) total += (cost - total) * rate;
    const double dep = period == life + 1 ? (cost - total) * rate * (12 - months) / 12 : (cost - total) * rate;
    return Number(dep);
  });
}

// The double-declining depreciation of one (possibly fractional) period.
double DecliningPart(double cost, double salvage, double life, double period, double factor) {
  double rate = factor / life, old = 0;
  if (rate >= 1) {
    rate = 1;
    old = period == 1 ? cost : 0;
  } else {
    old = cost * std::pow(1 - rate, period - 1);
  }
  const double now = cost * std::pow(1 - rate, period);
  return std::max(now < salvage ? old - salvage : old - now, 0.0);
}

Value Ddb(const Args& a, const Context& cx) {
  return Computed(a, cx, D5{0, 0, 0, 0, 2}, [](const D5& v) {
    const double cost = v[0], salvage = v[1], life = v[2], period = v[3], factor = v[4];
    if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || period > life || factor <= 0) return Error(kErrNum);
    return Number(DecliningPart(cost, salvage, life, period, factor));
  });
}

// VDB(cost, salvage, life, start, end, [factor], [no switch]): declining balance summed over whole
// periods from start to end (parts of periods taken in proportion), switching to straight-line
// once that gives more unless told not to.
Value Vdb(const Args& a, const Context& cx) {
  bool noSwitch = false;
  int err = 0;
  if (!BoolArg(a, 6, cx, false, noSwitch, err)) return Error(err);
  return Computed(a, cx, std::array<double, 6>{0, 0, 0, 0, 0, 2}, [noSwitch](const std::array<double, 6>& v) {
    const double cost = v[0], salvage = v[1], life = v[2], start = v[3], end = v[4], factor = v[5];
    if (cost < 0 || salvage < 0 || salvage > cost || life <= 0 || start < 0 || end < start || end > life || factor <= 0)
      return Error(kErrNum);
    double book = cost, total = 0, straight = 0;
    bool switched = false;
    for (double p = 1; p <= std::ceil(end); ++p) {
      double dep = 0;
      if (switched) {
        dep = straight;
      } else {
        dep = std::min(book * factor / life, std::max(book - salvage, 0.0));
        const double sl = (book - salvage) / (life - p + 1);
        if (!noSwitch && sl > dep) {
          switched = true;
          straight = sl;
          dep = sl;
        }
      }
      // The share of this period inside start … end.
      const double share = std::max(0.0, std::min(end, p) - std::max(start, p - 1));
      total += dep * share;
      book -= dep;
    }
    return Number(total);
  });
}

// ---------------------------------------------------------------------------------------------
// Rates and prices.

Value Effect(const Args& a, const Context& cx) {
  return Computed(a, cx, std::array<double, 2>{0, 0}, [](const std::array<double, 2>& v) {
    const double n = std::trunc(v[1]);
    if (v[0] <= 0 || n < 1) return Error(kErrNum);
    return Number(std::pow(1 + v[0] / n, n) - 1);
  });
}

Value Nominal(const Args& a, const Context& cx) {
  return Computed(a, cx, std::array<double, 2>{0, 0}, [](const std::array<double, 2>& v) {
    const double n = std::trunc(v[1]);
    if (v[0] <= 0 || n < 1) return Error(kErrNum);
    return Number(n * (std::pow(1 + v[0], 1 / n) - 1));
  });
}

// DOLLARDE and DOLLARFR(price, fraction): a price written in fractions (1.02 in sixteenths is
// 1 2/16) to a decimal one and back.
Value Dollar(const Args& a, const Context& cx, bool toDecimal) {
  return Computed(a, cx, std::array<double, 2>{0, 0}, [toDecimal](const std::array<double, 2>& v) {
    const double f = std::trunc(v[1]);
    if (f < 0) return Error(kErrNum);
    if (f == 0) return Error(kErrDiv0);
    const double whole = std::trunc(v[0]), part = v[0] - whole;
    const double scale = std::pow(10.0, std::ceil(std::log10(f)));
    return Number(whole + (toDecimal ? part * scale / f : part * f / scale));
  });
}
Value DollarDe(const Args& a, const Context& cx) { return Dollar(a, cx, true); }
Value DollarFr(const Args& a, const Context& cx) { return Dollar(a, cx, false); }

Value PDuration(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0) return Error(kErrNum);
    return Number((std::log(v[2]) - std::log(v[1])) / std::log1p(v[0]));
  });
}

Value Rri(const Args& a, const Context& cx) {
  return Computed(a, cx, D3{0, 0, 0}, [](const D3& v) {
    if (v[0] <= 0) return Error(kErrNum);
    if (v[1] == 0) return Error(kErrNum);
    return Number(std::pow(v[2] / v[1], 1 / v[0]) - 1);
  });
}

Value Ispmt(const Args& a, const Context& cx) {
  return Computed(a, cx, D4{0, 0, 0, 0}, [](const D4& v) {
    if (v[2] == 0) return Error(kErrDiv0);
    return Number(v[3] * v[0] * (v[1] / v[2] - 1));
  });
}

const FunctionSpec kFunctions[] = {
    {"PV", Pv, 3, 5, true},
    {"FV", Fv, 3, 5, true},
    {"PMT", Pmt, 3, 5, true},
    {"NPER", Nper, 3, 5, true},
    {"IPMT", Ipmt, 4, 6, true},
    {"PPMT", Ppmt, 4, 6, true},
    {"CUMIPMT", CumIpmt, 6, 6, true},
    {"CUMPRINC", CumPrinc, 6, 6, true},
    {"RATE", Rate, 3, 6, true},
    {"NPV", Npv, 2},
    {"IRR", Irr, 1, 2},
    {"XNPV", Xnpv, 3, 3},
    {"XIRR", Xirr, 2, 3},
    {"MIRR", Mirr, 3, 3},
    {"SLN", Sln, 3, 3, true},
    {"SYD", Syd, 4, 4, true},
    {"DB", Db, 4, 5, true},
    {"DDB", Ddb, 4, 5, true},
    {"VDB", Vdb, 5, 7, true},
    {"EFFECT", Effect, 2, 2, true},
    {"NOMINAL", Nominal, 2, 2, true},
    {"DOLLARDE", DollarDe, 2, 2, true},
    {"DOLLARFR", DollarFr, 2, 2, true},
    {"PDURATION", PDuration, 3, 3, true},
    {"RRI", Rri, 3, 3, true},
    {"ISPMT", Ispmt, 4, 4, true},
};

}  // namespace

std::span<const FunctionSpec> FinancialFunctions() { return kFunctions; }

}  // namespace xl::formula
