/*
 * Converts, identifies and compares dynamically typed values, and stores the arrays such a value
 * can carry. A value's kind is the position of the active alternative in v_, and conversion and
 * comparison branch on it. An array keeps its elements in one flat vector sized from its bounds,
 * and Index turns bounds-based indexes into a position there. Arrays sit behind a shared pointer,
 * so copied values refer to the same elements.
 */
#include "platform/vb/variant.h"

#include <cmath>
#include <stdexcept>

namespace vb {

Variant::Variant(Array a) : v_(std::make_shared<Array>(std::move(a))) {}

// Rounds to the nearest ten-thousandth, halves away from zero: 1.23456 is stored as 12346 and
// reads back as 1.2346.
Variant Variant::Currency(double value) {
  return Variant(CurrencyValue{static_cast<std::int64_t>(std::llround(value * 10000.0))});
}

// The cases follow the order of the alternatives in v_, not the VarType numbers; moving an
// alternative means renumbering them here.
VarType Variant::Type() const {
  switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Boolean;
    case 3: return VarType::Long;
    case 4: return VarType::Double;
    case 5: return VarType::Currency;
    case 6: return VarType::Date;
    case 7: return VarType::String;
    case 8: return VarType::Error;
    default: return VarType::Array;
  }
}

double Variant::NumberOrZero() const {
  if (IsLong()) return static_cast<double>(AsLong());
  if (IsDouble()) return AsDouble();
  if (IsCurrency()) return static_cast<double>(AsCurrency().scaled) / 10000.0;
  if (IsDate()) return AsDateSerial();
  if (IsBool()) return AsBool() ? -1.0 : 0.0;
  return 0.0;
}

bool Variant::operator==(const Variant& o) const {
  if (v_.index() != o.v_.index()) return false;
  if (IsArray()) return AsArray() == o.AsArray();
  return v_ == o.v_;
}

Array::Array(long lower, long upper) : dims_(1), lb1_(lower), ub1_(upper) {
  data_.resize(static_cast<std::size_t>(std::max(0L, upper - lower + 1)));
}

Array::Array(long lower1, long upper1, long lower2, long upper2)
    : dims_(2), lb1_(lower1), ub1_(upper1), lb2_(lower2), ub2_(upper2) {
  data_.resize(static_cast<std::size_t>(std::max(0L, upper1 - lower1 + 1)) *
               static_cast<std::size_t>(std::max(0L, upper2 - lower2 + 1)));
}

// With bounds 1 To 3 and 0 To 1, element (2, 1) lands at (2 - 1) + (1 - 0) * 3 = 4.
std::size_t Array::Index(long i, long j) const {
  if (i < lb1_ || i > ub1_ || (dims_ == 2 && (j < lb2_ || j > ub2_)))
    throw std::out_of_range("下标越界");
  if (dims_ == 1) return static_cast<std::size_t>(i - lb1_);
  // Column-major as VB lays arrays out: the first index runs fastest.
  return static_cast<std::size_t>(i - lb1_) +
         static_cast<std::size_t>(j - lb2_) * static_cast<std::size_t>(ub1_ - lb1_ + 1);
}

// A single index on a two-dimensional array reaches its first column, because lb2_ stands in for
// the second.
Variant& Array::operator()(long i) { return data_[Index(i, lb2_)]; }
const Variant& Array::operator()(long i) const { return data_[Index(i, lb2_)]; }
Variant& Array::operator()(long i, long j) { return data_[Index(i, j)]; }
const Variant& Array::operator()(long i, long j) const { return data_[Index(i, j)]; }

void Array::RedimPreserveLast(long newUpper) {
  if (dims_ == 1) {
    ub1_ = newUpper;
    data_.resize(static_cast<std::size_t>(std::max(0L, newUpper - lb1_ + 1)));
  } else {
    // Column-major: growing the last dimension appends whole columns.
    ub2_ = newUpper;
    data_.resize(static_cast<std::size_t>(std::max(0L, ub1_ - lb1_ + 1)) *
                 static_cast<std::size_t>(std::max(0L, newUpper - lb2_ + 1)));
  }
}

bool Array::operator==(const Array& o) const {
  return dims_ == o.dims_ && lb1_ == o.lb1_ && ub1_ == o.ub1_ && lb2_ == o.lb2_ && ub2_ == o.ub2_ &&
         data_ == o.data_;
}

}  // namespace vb
