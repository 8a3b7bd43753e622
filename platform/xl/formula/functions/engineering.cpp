// Engineering functions: numbers written in binary, octal and hexadecimal (ten digits at most,
// negative numbers as their ten-digit two's complement), bit operations, DELTA, GESTEP, the error
// function, the cylindrical Bessel functions, complex numbers written as texts ("3+4i") and CONVERT
// between units of measure.
#include <boost/math/special_functions/bessel.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

// Bits a digit of a radix holds (the radixes here are powers of two, and ten).
int BitsPerDigit(int radix) { return radix == 2 ? 1 : radix == 8 ? 3 : 4; }

// The number a text of up to ten digits of a radix stands for; the top bit of ten digits is the
// sign. False with #NUM! for a text that is none.
bool ReadDigits(const Args& a, const Context& cx, int radix, double& out, int& err) {
  const vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsBool()) {
    err = kErrValue;
    return false;
  }
  std::string s;
  if (!TextArg(a, 0, cx, s, err)) return false;
  if (s.size() > 10) {
    err = kErrNum;
    return false;
  }
  long long n = 0;
  for (char c : s) {
    const std::size_t d = kDigits.find(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    if (d == std::string_view::npos || d >= static_cast<std::size_t>(radix)) {
      err = kErrNum;
      return false;
    }
    n = n * radix + static_cast<long long>(d);
  }
  const int bits = 10 * BitsPerDigit(radix);
  if (s.size() == 10 && (n >> (bits - 1)) & 1) n -= 1LL << bits;
  out = static_cast<double>(n);
  return true;
}

// A number written in a radix: at least places digits (left out: as many as it takes), a negative
// one in ten digits. #NUM! when it is outside what ten digits hold or places is too few.
Value WriteDigits(double x, const Args& a, std::size_t placesArg, const Context& cx, int radix) {
  long long places = 0;
  int err = 0;
  if (!WholeArg(a, placesArg, cx, 0, places, err)) return Error(err);
  const int bits = 10 * BitsPerDigit(radix);
  const double limit = std::ldexp(1.0, bits - 1);
  x = std::trunc(x);
  if (x < -limit || x >= limit) return Error(kErrNum);
  long long n = static_cast<long long>(x);
  std::string out;
  if (n < 0) {
    n += 1LL << bits;
    for (int i = 0; i < 10; ++i, n /= radix) out.insert(out.begin(), kDigits[n % radix]);
    return Value::Of(out);
  }
  do {
    out.insert(out.begin(), kDigits[n % radix]);
    n /= radix;
  } while (n > 0);
  if (Given(a, placesArg)) {
    if (places < 1 || places > 10 || static_cast<std::size_t>(places) < out.size()) return Error(kErrNum);
    out.insert(0, static_cast<std::size_t>(places) - out.size(), '0');
  }
  return Value::Of(out);
}

// BIN2DEC, HEX2OCT, DEC2BIN…: from one radix (10 for a plain number) to another.
template <int from, int to>
Value Convert(const Args& a, const Context& cx) {
  double x = 0;
  int err = 0;
  if (from == 10 ? !NumberArg(a, 0, cx, 0, x, err) : !ReadDigits(a, cx, from, x, err)) return Error(err);
  if (to == 10) return Value::Of(x);
  return WriteDigits(x, a, 1, cx, to);
}

// The whole numbers from 0 below 2^48 the bit functions take; false with #NUM! for others.
bool BitsArg(const Args& a, std::size_t i, const Context& cx, long long& out, int& err) {
  double x = 0;
  if (!NumberArg(a, i, cx, 0, x, err)) return false;
  if (x < 0 || x >= 281474976710656.0 || x != std::trunc(x)) {
    err = kErrNum;
    return false;
  }
  out = static_cast<long long>(x);
  return true;
}

template <long long (*F)(long long, long long)>
Value Bitwise(const Args& a, const Context& cx) {
  long long x = 0, y = 0;
  int err = 0;
  if (!BitsArg(a, 0, cx, x, err) || !BitsArg(a, 1, cx, y, err)) return Error(err);
  return Value::Of(static_cast<double>(F(x, y)));
}
long long BitAnd(long long x, long long y) { return x & y; }
long long BitOr(long long x, long long y) { return x | y; }
long long BitXor(long long x, long long y) { return x ^ y; }

// BITLSHIFT and BITRSHIFT: a negative shift goes the other way.
template <int direction>
Value BitShift(const Args& a, const Context& cx) {
  long long x = 0, shift = 0;
  int err = 0;
  if (!BitsArg(a, 0, cx, x, err) || !WholeArg(a, 1, cx, 0, shift, err)) return Error(err);
  shift *= direction;
  if (shift > 53 || shift < -53) return Error(kErrNum);
  const double result = shift >= 0 ? std::ldexp(static_cast<double>(x), static_cast<int>(shift))
                                   : static_cast<double>(x >> -shift);
  if (result >= 281474976710656.0) return Error(kErrNum);
  return Value::Of(result);
}

Value Delta(const Args& a, const Context& cx) {
  double x = 0, y = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, y, err)) return Error(err);
  return Value::Of(x == y ? 1.0 : 0.0);
}

Value GeStep(const Args& a, const Context& cx) {
  double x = 0, step = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, step, err)) return Error(err);
  return Value::Of(x >= step ? 1.0 : 0.0);
}

// ERF: from 0 to a limit, or between two limits.
Value Erf(const Args& a, const Context& cx) {
  double lower = 0, upper = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, lower, err) || !NumberArg(a, 1, cx, 0, upper, err)) return Error(err);
  return Number(Given(a, 1) ? std::erf(upper) - std::erf(lower) : std::erf(lower));
}

Value Erfc(const Args& a, const Context& cx) {
  double x = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err)) return Error(err);
  return Number(std::erfc(x));
}

// ---------- Bessel functions ----------

// Boost's errors come back as NaN or infinity (#NUM!), never as exceptions.
using BesselPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

enum class BesselKind { I, J, K, Y };

// BESSELK of orders 0 and 1 as the spreadsheet program computes them: I0 and I1 exact, the rest by
// the polynomial approximations of Abramowitz and Stegun (9.8.5 to 9.8.8), within some 1e-8 of the
// true values; higher orders by the recurrence K(n+1) = K(n-1) + 2n/x K(n).
double BesselI01(int order, double x) { return boost::math::cyl_bessel_i(order, x, BesselPolicy()); }
double BesselK0(double x) {
  if (x <= 2) {
    const double y = x * x / 4;
    return -std::log(x / 2) * BesselI01(0, x) +
           (-0.57721566 + y * (0.42278420 + y * (0.23069756 + y * (0.3488590e-1 + y * (0.262698e-2 + y * (0.10750e-3 + y * 0.74e-5))))));
  }
  const double y = 2 / x;
  return std::exp(-x) / std::sqrt(x) *
         (1.25331414 + y * (-0.7832358e-1 + y * (0.2189568e-1 + y * (-0.1062446e-1 + y * (0.587872e-2 + y * (-0.251540e-2 + y * 0.53208e-3))))));
}
double BesselK1(double x) {
  if (x <= 2) {
    const double y = x * x / 4;
    return std::log(x / 2) * BesselI01(1, x) +
           (1 / x) * (1 + y * (0.15443144 + y * (-0.67278579 + y * (-0.18156897 + y * (-0.1919402e-1 + y * (-0.110404e-2 + y * -0.4686e-4))))));
  }
  const double y = 2 / x;
  return std::exp(-x) / std::sqrt(x) *
         (1.25331414 + y * (0.23498619 + y * (-0.3655620e-1 + y * (0.1504268e-1 + y * (-0.780353e-2 + y * (0.325614e-2 + y * -0.68245e-3))))));
}
double BesselK(long long n, double x) {
  double previous = BesselK0(x), k = BesselK1(x);
  if (n == 0) return previous;
  // Once both terms are 0 (far out, where they underflow) every later one is 0 too.
  for (long long j = 1; j < n && std::isfinite(k) && (k != 0 || previous != 0); ++j) {
    const double next = previous + 2.0 * static_cast<double>(j) / x * k;
    previous = k;
    k = next;
  }
  return k;
}

// BESSELI, BESSELJ, BESSELK, BESSELY (x, order): the order cut to its whole part, at least 0; the
// functions of the second kind (K, Y) only for x above 0.
template <BesselKind kind>
Value Bessel(const Args& a, const Context& cx) {
  double x = 0;
  long long n = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !WholeArg(a, 1, cx, 0, n, err)) return Error(err);
  if (n < 0) return Error(kErrNum);
  const double order = static_cast<double>(n);
  const BesselPolicy policy;
  switch (kind) {
    case BesselKind::I: return Number(boost::math::cyl_bessel_i(order, x, policy));
    case BesselKind::J: return Number(boost::math::cyl_bessel_j(order, x, policy));
    case BesselKind::K: return x <= 0 ? Error(kErrNum) : Number(BesselK(n, x));
    case BesselKind::Y: return x <= 0 ? Error(kErrNum) : Number(boost::math::cyl_neumann(order, x, policy));
  }
  return Error(kErrNum);
}

// ---------- complex numbers ----------

using Complex = std::complex<double>;

// A complex number as the IM functions read and write it: its value and the letter of its
// imaginary unit ('i' or 'j'; 0 while none was written, as in "3").
struct ComplexText {
  Complex z;
  char unit = 0;
};

// The length of the decimal number at the start of s (digits, a point, an exponent); 0 for none.
std::size_t NumberLength(std::string_view s) {
  std::size_t i = 0, digits = 0;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) {
    digits += s[i] != '.';
    ++i;
  }
  if (digits == 0 || std::count(s.begin(), s.begin() + static_cast<long>(i), '.') > 1) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t first = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j > first) i = j;
  }
  return i;
}

// A signed term at the start of s: "+4", "-2.5e3", "i" (a unit with no number is 1). Advances s;
// false when there is no number nor unit.
bool ReadTerm(std::string_view& s, double& value, char& unit) {
  double sign = 1;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    sign = s.front() == '-' ? -1 : 1;
    s.remove_prefix(1);
  }
  const std::size_t n = NumberLength(s);
  value = n ? std::strtod(std::string(s.substr(0, n)).c_str(), nullptr) : 1;
  s.remove_prefix(n);
  unit = 0;
  if (!s.empty() && (s.front() == 'i' || s.front() == 'j')) {
    unit = s.front();
    s.remove_prefix(1);
  } else if (n == 0) {
    return false;
  }
  value *= sign;
  return true;
}

// "3+4i", "-2.5j", "i", "7": a real part, an imaginary part, or a real part and a signed imaginary
// part, with nothing around them.
bool ReadComplex(std::string_view s, ComplexText& out) {
  double first = 0, second = 0;
  char unit1 = 0, unit2 = 0;
  if (!ReadTerm(s, first, unit1)) return false;
  if (s.empty()) {
    out = unit1 ? ComplexText{Complex(0, first), unit1} : ComplexText{Complex(first, 0), 0};
    return true;
  }
  if (unit1 || (s.front() != '+' && s.front() != '-') || !ReadTerm(s, second, unit2) || !unit2 || !s.empty())
    return false;
  out = {Complex(first, second), unit2};
  return true;
}

// A complex argument: a complex text, a number (its real part) or an empty cell (0). A logical value
// is #VALUE!, a text that is no complex number #NUM!.
bool ComplexFrom(const vb::Variant& v, ComplexText& out, int& err) {
  out = {};
  if (v.IsError()) err = v.AsErrorCode();
  else if (v.IsBool()) err = kErrValue;
  else if (v.IsEmpty()) return true;
  else if (v.IsNumber() || v.IsDate()) out.z = v.NumberOrZero();
  else if (v.AsString().empty()) return true;
  else if (!ReadComplex(v.AsString(), out)) err = kErrNum;
  return err == 0;
}

bool ComplexArg(const Args& a, std::size_t i, const Context& cx, ComplexText& out, int& err) {
  return ComplexFrom(ArgValue(a, i, cx), out, err);
}

// The unit of numbers taken together: the one they wrote; #VALUE! when they wrote both.
bool JoinUnit(char& unit, char next) {
  if (next && unit && next != unit) return false;
  if (next) unit = next;
  return true;
}

// A part of a complex text: 15 significant digits, an exponent as the spreadsheet program writes
// it ("1E+20", "1E-20"). A small part the program writes out in full while it needs at most 18
// decimals ("0.000000000000000001").
std::string PartText(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", x);
  const double a = std::fabs(x);
  if (a == 0 || a >= 1e-4) return buf;
  std::snprintf(buf, sizeof buf, "%.14E", a);
  const int exponent = std::atoi(std::strchr(buf, 'E') + 1);
  const std::string digits = std::string(buf, std::strchr(buf, 'E'));
  std::size_t significant = digits.find_last_not_of('0') + 1;
  if (digits[significant - 1] == '.') --significant;
  const int decimals = -exponent + static_cast<int>(significant) - (significant > 1 ? 2 : 1);
  if (decimals > 18) {
    std::snprintf(buf, sizeof buf, "%.15G", x);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  return buf;
}

// A complex number as a text: "3+4i", "-2.5j", "i", "3" (a real number needs no unit); parts
// are rounded to 15 significant digits first, so that 0.99999999999999999 is "i".
Value ComplexResult(Complex z, char unit) {
  if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return Error(kErrNum);
  const double re = CleanQuotient(z.real()) + 0.0, im = CleanQuotient(z.imag()) + 0.0;
  const char u = unit ? unit : 'i';
  if (im == 0) return Value::Of(PartText(re));
  const std::string imag = (im == 1 ? "" : im == -1 ? "-" : PartText(im)) + u;
  if (re == 0) return Value::Of(imag);
  return Value::Of(PartText(re) + (im > 0 ? "+" : "") + imag);
}

// COMPLEX(real, imaginary, unit): the unit "i" (left out or "") or "j".
Value MakeComplex(const Args& a, const Context& cx) {
  double re = 0, im = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, re, err) || !NumberArg(a, 1, cx, 0, im, err)) return Error(err);
  std::string unit = "i";
  if (Given(a, 2) && !TextArg(a, 2, cx, unit, err)) return Error(err);
  if (unit.empty()) unit = "i";
  if (unit != "i" && unit != "j") return Error(kErrValue);
  return ComplexResult(Complex(re, im), unit[0]);
}

// The IM functions of one complex number that give a number.
double ComplexAbs(Complex z) { return std::abs(z); }
double ComplexReal(Complex z) { return z.real(); }
double ComplexImag(Complex z) { return z.imag(); }
double ComplexArgument(Complex z) {
  return z == Complex() ? std::numeric_limits<double>::quiet_NaN() : std::arg(z);
}

template <double (*F)(Complex), int zeroError = kErrNum>
Value ComplexToNumber(const Args& a, const Context& cx) {
  ComplexText c;
  int err = 0;
  if (!ComplexArg(a, 0, cx, c, err)) return Error(err);
  const double x = F(c.z);
  return std::isnan(x) ? Error(zeroError) : Number(x);
}

// A power of a complex number through its polar form (r^n at n times its angle), as the spreadsheet
// program takes it; 0 to a power above 0 is 0, to any other a #NUM!.
Complex PolarPower(Complex z, double n) {
  if (z == Complex()) return n > 0 ? Complex() : Complex(std::nan(""), 0);
  const double r = std::pow(std::abs(z), n), t = std::arg(z) * n;
  return {r * std::cos(t), r * std::sin(t)};
}

Complex Nan() { return {std::nan(""), 0}; }
// A quotient; #NUM! (NaN) for a divisor of 0.
Complex Divide(Complex x, Complex y) { return y == Complex() ? Nan() : x / y; }

Complex Conjugate(Complex z) { return std::conj(z); }
Complex Exp(Complex z) { return std::exp(z.real()) * Complex(std::cos(z.imag()), std::sin(z.imag())); }
Complex Ln(Complex z) { return z == Complex() ? Nan() : Complex(std::log(std::abs(z)), std::arg(z)); }
Complex Log10(Complex z) { return Ln(z) / std::log(10.0); }
Complex Log2(Complex z) { return Ln(z) / std::log(2.0); }
Complex Sqrt(Complex z) { return PolarPower(z, 0.5); }
Complex Sin(Complex z) { return std::sin(z); }
Complex Cos(Complex z) { return std::cos(z); }
// tan, cot and sec through the double angle, as the spreadsheet program takes them (to its last digit).
Complex Tan(Complex z) {
  const double d = std::cos(2 * z.real()) + std::cosh(2 * z.imag());
  return d == 0 ? Nan() : Complex(std::sin(2 * z.real()) / d, std::sinh(2 * z.imag()) / d);
}
// Near 0 the double angle's divisor cancels to 0 before the number does: there cos/sin (1E+16 for
// 1E-16).
Complex Cot(Complex z) {
  const double d = std::cosh(2 * z.imag()) - std::cos(2 * z.real());
  return d == 0 ? Divide(std::cos(z), std::sin(z)) : Complex(std::sin(2 * z.real()) / d, -std::sinh(2 * z.imag()) / d);
}
Complex Sec(Complex z) {
  const double d = std::cos(2 * z.real()) + std::cosh(2 * z.imag());
  return d == 0 ? Nan() : Complex(2 * std::cos(z.real()) * std::cosh(z.imag()) / d, 2 * std::sin(z.real()) * std::sinh(z.imag()) / d);
}
Complex Csc(Complex z) { return Divide(1, std::sin(z)); }
Complex Sinh(Complex z) { return std::sinh(z); }
Complex Cosh(Complex z) { return std::cosh(z); }
Complex Sech(Complex z) { return Divide(1, std::cosh(z)); }
Complex Csch(Complex z) { return Divide(1, std::sinh(z)); }

template <Complex (*F)(Complex)>
Value ComplexToComplex(const Args& a, const Context& cx) {
  ComplexText c;
  int err = 0;
  if (!ComplexArg(a, 0, cx, c, err)) return Error(err);
  return ComplexResult(F(c.z), c.unit);
}

Complex Subtract(Complex x, Complex y) { return x - y; }

// IMSUB and IMDIV: of two complex numbers of one unit.
template <Complex (*F)(Complex, Complex)>
Value ComplexPair(const Args& a, const Context& cx) {
  ComplexText x, y;
  int err = 0;
  if (!ComplexArg(a, 0, cx, x, err) || !ComplexArg(a, 1, cx, y, err)) return Error(err);
  char unit = x.unit;
  if (!JoinUnit(unit, y.unit)) return Error(kErrValue);
  return ComplexResult(F(x.z, y.z), unit);
}

Value ImPower(const Args& a, const Context& cx) {
  ComplexText c;
  double n = 0;
  int err = 0;
  if (!ComplexArg(a, 0, cx, c, err) || !NumberArg(a, 1, cx, 0, n, err)) return Error(err);
  return ComplexResult(PolarPower(c.z, n), c.unit);
}

// IMSUM and IMPRODUCT: of every complex number of their arguments (the cells of references and the
// items of arrays too; empty cells of ranges left out). An argument that is one empty cell is 0, as
// the spreadsheet program takes it, so that a product with one is "0".
template <bool product>
Value ComplexFold(const Args& a, const Context& cx) {
  Complex total = product ? 1 : 0;
  char unit = 0;
  int err = 0;
  auto take = [&](const vb::Variant& v) {
    ComplexText c;
    if (err || v.IsEmpty()) return;
    if (!ComplexFrom(v, c, err)) return;
    if (!JoinUnit(unit, c.unit)) err = kErrValue;
    total = product ? total * c.z : total + c.z;
  };
  for (const Value& arg : a) {
    if (arg.isRef && arg.ref.area.row1 == arg.ref.area.row2 && arg.ref.area.col1 == arg.ref.area.col2) {
      const vb::Variant v = Scalar(arg, cx);
      take(v.IsEmpty() ? vb::Variant(0.0) : v);
    } else if (arg.isRef || arg.IsArray()) ForEachItem(arg, cx, take);
    else if (!arg.missing) take(Scalar(arg, cx));
    if (err) return Error(err);
  }
  return ComplexResult(total, unit);
}

// ---------- CONVERT ----------

enum class Quantity { Mass, Length, Time, Pressure, Force, Energy, Power, Magnetism, Temperature, Volume, Area,
                      Information, Speed };

// The units of the spreadsheet program's table. Their factors are those of its table (the physical
// constants of its time, such as the light year of 9.460528E+15 m), the pound and the units made of
// it exact (0.45359237 kg). The measurement ton is 40 cubic feet.
//
// A unit of measure: its quantity and how many of the quantity's base unit (gram, metre, second,
// pascal, newton, joule, watt, tesla, kelvin, cubic metre, square metre, bit, metre per second) one
// is; power is the dimension a prefix applies at (2 for "km2", 3 for "km3"). Metric units take the
// decimal prefixes, bit and byte the binary ones too.
struct Unit {
  std::string_view name;
  Quantity quantity;
  double factor;
  bool metric = false;
  int power = 1;
};

constexpr double kPound = 453.59237, kMmHg = 133.322363925, kAtmosphere = 760 * kMmHg;
constexpr double kInch = 0.0254, kFoot = 0.3048, kYard = 0.9144, kMile = 1609.344, kNauticalMile = 1852;
constexpr double kLightYear = 9.460528e15, kPica = kInch / 72, kAngstrom = 1e-10;
constexpr double kUsGallon = 3.785411784e-3, kUkGallon = 4.54609e-3;

const Unit kUnits[] = {
    // Mass and weight (gram).
    {"g", Quantity::Mass, 1, true},
    {"sg", Quantity::Mass, 14593.8424189287},
    {"lbm", Quantity::Mass, kPound},
    {"u", Quantity::Mass, 1.66054010395313e-24, true},
    {"ozm", Quantity::Mass, kPound / 16},
    {"grain", Quantity::Mass, kPound / 7000},
    {"cwt", Quantity::Mass, 100 * kPound},
    {"shweight", Quantity::Mass, 100 * kPound},
    {"uk_cwt", Quantity::Mass, 112 * kPound},
    {"lcwt", Quantity::Mass, 112 * kPound},
    {"hweight", Quantity::Mass, 112 * kPound},
    {"stone", Quantity::Mass, 6350.29497120141},
    {"ton", Quantity::Mass, 907184.995885916},
    {"uk_ton", Quantity::Mass, 2240 * kPound},
    {"LTON", Quantity::Mass, 2240 * kPound},
    {"brton", Quantity::Mass, 2240 * kPound},
    // Distance (metre).
    {"m", Quantity::Length, 1, true},
    {"mi", Quantity::Length, kMile},
    {"Nmi", Quantity::Length, kNauticalMile},
    {"in", Quantity::Length, kInch},
    {"ft", Quantity::Length, kFoot},
    {"yd", Quantity::Length, kYard},
    {"ang", Quantity::Length, kAngstrom, true},
    {"ell", Quantity::Length, 1.1430000505206},
    {"ly", Quantity::Length, kLightYear, true},
    {"parsec", Quantity::Length, 3.08567785708313e16, true},
    {"pc", Quantity::Length, 3.08567785708313e16, true},
    {"Picapt", Quantity::Length, kPica},
    {"Pica", Quantity::Length, kPica},
    {"pica", Quantity::Length, 0.166666666666628 * kInch},
    {"survey_mi", Quantity::Length, 6336000.0 / 3937},
    // Time (second).
    {"yr", Quantity::Time, 365.25 * 86400},
    {"day", Quantity::Time, 86400},
    {"d", Quantity::Time, 86400},
    {"hr", Quantity::Time, 3600},
    {"mn", Quantity::Time, 60},
    {"min", Quantity::Time, 60},
    {"sec", Quantity::Time, 1, true},
    {"s", Quantity::Time, 1, true},
    // Pressure (pascal).
    {"Pa", Quantity::Pressure, 1, true},
    {"p", Quantity::Pressure, 1, true},
    {"atm", Quantity::Pressure, kAtmosphere, true},
    {"at", Quantity::Pressure, kAtmosphere, true},
    {"mmHg", Quantity::Pressure, kMmHg, true},
    {"psi", Quantity::Pressure, 6894.75908677537},
    {"Torr", Quantity::Pressure, 133.321992075874},
    // Force (newton).
    {"N", Quantity::Force, 1, true},
    {"dyn", Quantity::Force, 1e-5, true},
    {"dy", Quantity::Force, 1e-5, true},
    {"lbf", Quantity::Force, 4.448222},
    {"pond", Quantity::Force, 9.80665204821735e-3, true},
    // Energy (joule).
    {"J", Quantity::Energy, 1, true},
    {"e", Quantity::Energy, 1e-7, true},
    {"c", Quantity::Energy, 4.18399101363671, true},
    {"cal", Quantity::Energy, 4.18679484613929, true},
    {"eV", Quantity::Energy, 1.60219000146921e-19, true},
    {"ev", Quantity::Energy, 1.60219000146921e-19, true},
    {"HPh", Quantity::Energy, 2684519.71705162},
    {"hh", Quantity::Energy, 2684519.71705162},
    {"Wh", Quantity::Energy, 3600, true},
    {"wh", Quantity::Energy, 3600, true},
    {"flb", Quantity::Energy, 0.0421400003236423},
    {"BTU", Quantity::Energy, 1055.05813786749},
    {"btu", Quantity::Energy, 1055.05813786749},
    // Power (watt).
    {"HP", Quantity::Power, 745.699921403228},
    {"h", Quantity::Power, 745.699921403228},
    {"PS", Quantity::Power, 735.498542977386},
    {"W", Quantity::Power, 1, true},
    {"w", Quantity::Power, 1, true},
    // Magnetism (tesla).
    {"T", Quantity::Magnetism, 1, true},
    {"ga", Quantity::Magnetism, 1e-4, true},
    // Temperature (kelvin; the scales with another zero are converted apart).
    {"C", Quantity::Temperature, 1},
    {"cel", Quantity::Temperature, 1},
    {"F", Quantity::Temperature, 5.0 / 9},
    {"fah", Quantity::Temperature, 5.0 / 9},
    {"K", Quantity::Temperature, 1, true},
    {"kel", Quantity::Temperature, 1, true},
    {"Rank", Quantity::Temperature, 5.0 / 9},
    {"Reau", Quantity::Temperature, 1.25},
    // Volume (cubic metre).
    {"tsp", Quantity::Volume, kUsGallon / 768},
    {"tspm", Quantity::Volume, 5e-6},
    {"tbs", Quantity::Volume, kUsGallon / 256},
    {"oz", Quantity::Volume, kUsGallon / 128},
    {"cup", Quantity::Volume, kUsGallon / 16},
    {"pt", Quantity::Volume, kUsGallon / 8},
    {"us_pt", Quantity::Volume, kUsGallon / 8},
    {"uk_pt", Quantity::Volume, kUkGallon / 8},
    {"qt", Quantity::Volume, kUsGallon / 4},
    {"uk_qt", Quantity::Volume, kUkGallon / 4},
    {"gal", Quantity::Volume, kUsGallon},
    {"uk_gal", Quantity::Volume, kUkGallon},
    {"l", Quantity::Volume, 1e-3, true},
    {"L", Quantity::Volume, 1e-3, true},
    {"lt", Quantity::Volume, 1e-3, true},
    {"ang3", Quantity::Volume, kAngstrom * kAngstrom * kAngstrom, true, 3},
    {"ang^3", Quantity::Volume, kAngstrom * kAngstrom * kAngstrom, true, 3},
    {"barrel", Quantity::Volume, kUsGallon * 42},
    {"bushel", Quantity::Volume, 0.0352390742131379},
    {"ft3", Quantity::Volume, kFoot * kFoot * kFoot},
    {"ft^3", Quantity::Volume, kFoot * kFoot * kFoot},
    {"in3", Quantity::Volume, kInch * kInch * kInch},
    {"in^3", Quantity::Volume, kInch * kInch * kInch},
    {"ly3", Quantity::Volume, kLightYear * kLightYear * kLightYear, true, 3},
    {"ly^3", Quantity::Volume, kLightYear * kLightYear * kLightYear, true, 3},
    {"m3", Quantity::Volume, 1, true, 3},
    {"m^3", Quantity::Volume, 1, true, 3},
    {"mi3", Quantity::Volume, kMile * kMile * kMile},
    {"mi^3", Quantity::Volume, kMile * kMile * kMile},
    {"yd3", Quantity::Volume, kYard * kYard * kYard},
    {"yd^3", Quantity::Volume, kYard * kYard * kYard},
    {"Nmi3", Quantity::Volume, kNauticalMile * kNauticalMile * kNauticalMile},
    {"Nmi^3", Quantity::Volume, kNauticalMile * kNauticalMile * kNauticalMile},
    {"Pica3", Quantity::Volume, kPica * kPica * kPica},
    {"Pica^3", Quantity::Volume, kPica * kPica * kPica},
    {"Picapt3", Quantity::Volume, kPica * kPica * kPica},
    {"Picapt^3", Quantity::Volume, kPica * kPica * kPica},
    {"GRT", Quantity::Volume, 2.83168439631462},
    {"regton", Quantity::Volume, 2.83168439631462},
    {"MTON", Quantity::Volume, 40 * kFoot * kFoot * kFoot},
    // Area (square metre).
    {"uk_acre", Quantity::Area, 4046.8564224},
    {"us_acre", Quantity::Area, 4046.87260987425},
    {"ang2", Quantity::Area, kAngstrom * kAngstrom, true, 2},
    {"ang^2", Quantity::Area, kAngstrom * kAngstrom, true, 2},
    {"ar", Quantity::Area, 100, true},
    {"ft2", Quantity::Area, kFoot * kFoot},
    {"ft^2", Quantity::Area, kFoot * kFoot},
    {"ha", Quantity::Area, 10000},
    {"in2", Quantity::Area, kInch * kInch},
    {"in^2", Quantity::Area, kInch * kInch},
    {"ly2", Quantity::Area, kLightYear * kLightYear, true, 2},
    {"ly^2", Quantity::Area, kLightYear * kLightYear, true, 2},
    {"m2", Quantity::Area, 1, true, 2},
    {"m^2", Quantity::Area, 1, true, 2},
    {"Morgen", Quantity::Area, 2500},
    {"mi2", Quantity::Area, kMile * kMile},
    {"mi^2", Quantity::Area, kMile * kMile},
    {"Nmi2", Quantity::Area, kNauticalMile * kNauticalMile},
    {"Nmi^2", Quantity::Area, kNauticalMile * kNauticalMile},
    {"Pica2", Quantity::Area, kPica * kPica},
    {"Pica^2", Quantity::Area, kPica * kPica},
    {"Picapt2", Quantity::Area, kPica * kPica},
    {"Picapt^2", Quantity::Area, kPica * kPica},
    {"yd2", Quantity::Area, kYard * kYard},
    {"yd^2", Quantity::Area, kYard * kYard},
    // Information (bit).
    {"bit", Quantity::Information, 1, true},
    {"byte", Quantity::Information, 8, true},
    // Speed (metre per second).
    {"admkn", Quantity::Speed, 0.999999913606912 * kNauticalMile / 3600},
    {"kn", Quantity::Speed, kNauticalMile / 3600},
    {"m/h", Quantity::Speed, 1.0 / 3600, true},
    {"m/hr", Quantity::Speed, 1.0 / 3600, true},
    {"m/s", Quantity::Speed, 1, true},
    {"m/sec", Quantity::Speed, 1, true},
    {"mph", Quantity::Speed, kMile / 3600},
};

struct Prefix {
  std::string_view name;
  double factor;
  bool binary = false;
};

const Prefix kPrefixes[] = {
    {"Y", 1e24}, {"Z", 1e21}, {"E", 1e18}, {"P", 1e15}, {"T", 1e12}, {"G", 1e9}, {"M", 1e6}, {"k", 1e3},
    {"h", 1e2}, {"da", 1e1}, {"e", 1e1}, {"d", 1e-1}, {"c", 1e-2}, {"m", 1e-3}, {"u", 1e-6}, {"n", 1e-9},
    {"p", 1e-12}, {"f", 1e-15}, {"a", 1e-18}, {"z", 1e-21}, {"y", 1e-24},
    {"ki", 0x1p10, true}, {"Mi", 0x1p20, true}, {"Gi", 0x1p30, true}, {"Ti", 0x1p40, true},
    {"Pi", 0x1p50, true}, {"Ei", 0x1p60, true}, {"Zi", 0x1p70, true}, {"Yi", 0x1p80, true},
};

const Unit* UnitNamed(std::string_view name) {
  for (const Unit& u : kUnits)
    if (u.name == name) return &u;
  return nullptr;
}

// The unit a name stands for, a prefix and all ("km", "Gibyte", "cm2"): scale is how many of the
// bare unit it is. Null for a name that is none (unit names are told apart by case).
const Unit* FindUnit(std::string_view name, double& scale) {
  scale = 1;
  if (const Unit* u = UnitNamed(name)) return u;
  for (const Prefix& p : kPrefixes) {
    if (!name.starts_with(p.name)) continue;
    const Unit* u = UnitNamed(name.substr(p.name.size()));
    if (!u || !u->metric || (p.binary && u->quantity != Quantity::Information)) continue;
    scale = std::pow(p.factor, u->power);
    return u;
  }
  return nullptr;
}

// A temperature in kelvin, and back.
double ToKelvin(std::string_view unit, double t) {
  if (unit == "C" || unit == "cel") return t + 273.15;
  if (unit == "F" || unit == "fah") return (t - 32) * 5 / 9 + 273.15;
  if (unit == "Reau") return t * 1.25 + 273.15;
  if (unit == "Rank") return t * 5 / 9;
  return t;
}
double FromKelvin(std::string_view unit, double k) {
  if (unit == "C" || unit == "cel") return k - 273.15;
  if (unit == "F" || unit == "fah") return (k - 273.15) * 9 / 5 + 32;
  if (unit == "Reau") return (k - 273.15) / 1.25;
  if (unit == "Rank") return k * 9 / 5;
  return k;
}

// CONVERT(number, from, to): #N/A for a unit that is none or units of two quantities.
Value ConvertUnits(const Args& a, const Context& cx) {
  double x = 0;
  std::string from, to;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err) || !TextArg(a, 1, cx, from, err) || !TextArg(a, 2, cx, to, err))
    return Error(err);
  double fromScale = 1, toScale = 1;
  const Unit* f = FindUnit(from, fromScale);
  const Unit* t = FindUnit(to, toScale);
  if (!f || !t || f->quantity != t->quantity) return Error(kErrNA);
  if (f->quantity == Quantity::Temperature)
    return Number(FromKelvin(t->name, ToKelvin(f->name, x * fromScale)) / toScale);
  return Number(x * fromScale * f->factor / (t->factor * toScale));
}

const FunctionSpec kFunctions[] = {
    {"BIN2DEC", Convert<2, 10>, 1, 1, true},
    {"BIN2OCT", Convert<2, 8>, 1, 2, true},
    {"BIN2HEX", Convert<2, 16>, 1, 2, true},
    {"OCT2BIN", Convert<8, 2>, 1, 2, true},
    {"OCT2DEC", Convert<8, 10>, 1, 1, true},
    {"OCT2HEX", Convert<8, 16>, 1, 2, true},
    {"HEX2BIN", Convert<16, 2>, 1, 2, true},
    {"HEX2OCT", Convert<16, 8>, 1, 2, true},
    {"HEX2DEC", Convert<16, 10>, 1, 1, true},
    {"DEC2BIN", Convert<10, 2>, 1, 2, true},
    {"DEC2OCT", Convert<10, 8>, 1, 2, true},
    {"DEC2HEX", Convert<10, 16>, 1, 2, true},
    {"BITAND", Bitwise<BitAnd>, 2, 2, true},
    {"BITOR", Bitwise<BitOr>, 2, 2, true},
    {"BITXOR", Bitwise<BitXor>, 2, 2, true},
    {"BITLSHIFT", BitShift<1>, 2, 2, true},
    {"BITRSHIFT", BitShift<-1>, 2, 2, true},
    {"DELTA", Delta, 1, 2, true},
    {"GESTEP", GeStep, 1, 2, true},
    {"ERF", Erf, 1, 2, true},
    {"ERF.PRECISE", Erf, 1, 1, true},
    {"ERFC", Erfc, 1, 1, true},
    {"ERFC.PRECISE", Erfc, 1, 1, true},
    {"BESSELI", Bessel<BesselKind::I>, 2, 2, true},
    {"BESSELJ", Bessel<BesselKind::J>, 2, 2, true},
    {"BESSELK", Bessel<BesselKind::K>, 2, 2, true},
    {"BESSELY", Bessel<BesselKind::Y>, 2, 2, true},
    {"COMPLEX", MakeComplex, 2, 3, true},
    {"IMABS", ComplexToNumber<ComplexAbs>, 1, 1, true},
    {"IMREAL", ComplexToNumber<ComplexReal>, 1, 1, true},
    {"IMAGINARY", ComplexToNumber<ComplexImag>, 1, 1, true},
    {"IMARGUMENT", ComplexToNumber<ComplexArgument, kErrDiv0>, 1, 1, true},
    {"IMCONJUGATE", ComplexToComplex<Conjugate>, 1, 1, true},
    {"IMEXP", ComplexToComplex<Exp>, 1, 1, true},
    {"IMLN", ComplexToComplex<Ln>, 1, 1, true},
    {"IMLOG10", ComplexToComplex<Log10>, 1, 1, true},
    {"IMLOG2", ComplexToComplex<Log2>, 1, 1, true},
    {"IMSQRT", ComplexToComplex<Sqrt>, 1, 1, true},
    {"IMSIN", ComplexToComplex<Sin>, 1, 1, true},
    {"IMCOS", ComplexToComplex<Cos>, 1, 1, true},
    {"IMTAN", ComplexToComplex<Tan>, 1, 1, true},
    {"IMCOT", ComplexToComplex<Cot>, 1, 1, true},
    {"IMSEC", ComplexToComplex<Sec>, 1, 1, true},
    {"IMCSC", ComplexToComplex<Csc>, 1, 1, true},
    {"IMSINH", ComplexToComplex<Sinh>, 1, 1, true},
    {"IMCOSH", ComplexToComplex<Cosh>, 1, 1, true},
    {"IMSECH", ComplexToComplex<Sech>, 1, 1, true},
    {"IMCSCH", ComplexToComplex<Csch>, 1, 1, true},
    {"IMSUB", ComplexPair<Subtract>, 2, 2, true},
    {"IMDIV", ComplexPair<Divide>, 2, 2, true},
    {"IMPOWER", ImPower, 2, 2, true},
    {"IMSUM", ComplexFold<false>, 1},
    {"IMPRODUCT", ComplexFold<true>, 1},
    {"CONVERT", ConvertUnits, 3, 3, true},
};

}  // namespace

std::span<const FunctionSpec> EngineeringFunctions() { return kFunctions; }

}  // namespace xl::formula
