// Engineering functions: numbers written in binary, octal and hexadecimal (ten digits at most,
// negative numbers as their ten-digit two's complement), bit operations, DELTA, GESTEP and the
// error function.
#include <cmath>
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
};

}  // namespace

std::span<const FunctionSpec> EngineeringFunctions() { return kFunctions; }

}  // namespace xl::formula
