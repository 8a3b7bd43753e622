// The VB Variant: the one value type that cells, recordset fields, settings and form controls share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vb {

// VarType numbers as VB reports them.
enum class VarType : int {
  Empty = 0, Null = 1, Long = 3, Double = 5, Currency = 6, Date = 7, String = 8,
  Error = 10, Boolean = 11, Array = 8192
};

struct NullValue { bool operator==(const NullValue&) const = default; };
// Currency keeps four decimals exactly: the value times 10,000.
struct CurrencyValue { std::int64_t scaled = 0; bool operator==(const CurrencyValue&) const = default; };
// A date is the host's serial number: days since 1899-12-30, the fraction is the time of day.
struct DateValue { double serial = 0; bool operator==(const DateValue&) const = default; };
// An error value (CVErr): the host's cell errors use 2007 (#DIV/0!), 2042 (#N/A), ...
struct ErrorValue { int code = 0; bool operator==(const ErrorValue&) const = default; };

class Array;

class Variant {
 public:
  Variant() = default;
  Variant(bool b) : v_(b) {}
  Variant(int i) : v_(std::int64_t{i}) {}
  Variant(long i) : v_(std::int64_t{i}) {}
  Variant(long long i) : v_(std::int64_t{i}) {}
  Variant(unsigned i) : v_(std::int64_t{i}) {}
  Variant(double d) : v_(d) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(NullValue n) : v_(n) {}
  Variant(CurrencyValue c) : v_(c) {}
  Variant(DateValue d) : v_(d) {}
  Variant(ErrorValue e) : v_(e) {}
  Variant(std::shared_ptr<Array> a) : v_(std::move(a)) {}
  Variant(Array a);

  static Variant Null() { return Variant(NullValue{}); }
  static Variant Date(double serial) { return Variant(DateValue{serial}); }
  static Variant Currency(double value);
  static Variant Error(int code) { return Variant(ErrorValue{code}); }

  VarType Type() const;
  bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsNull() const { return std::holds_alternative<NullValue>(v_); }
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsLong() const { return std::holds_alternative<std::int64_t>(v_); }
  bool IsDouble() const { return std::holds_alternative<double>(v_); }
  bool IsCurrency() const { return std::holds_alternative<CurrencyValue>(v_); }
  bool IsDate() const { return std::holds_alternative<DateValue>(v_); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  bool IsError() const { return std::holds_alternative<ErrorValue>(v_); }
  bool IsArray() const { return std::holds_alternative<std::shared_ptr<Array>>(v_); }
  // Long, Double, Currency (not Boolean, not Date): a number in the strict sense.
  bool IsNumber() const { return IsLong() || IsDouble() || IsCurrency(); }

  // Raw access; the caller has checked the type.
  bool AsBool() const { return std::get<bool>(v_); }
  std::int64_t AsLong() const { return std::get<std::int64_t>(v_); }
  double AsDouble() const { return std::get<double>(v_); }
  CurrencyValue AsCurrency() const { return std::get<CurrencyValue>(v_); }
  double AsDateSerial() const { return std::get<DateValue>(v_).serial; }
  const std::string& AsString() const { return std::get<std::string>(v_); }
  int AsErrorCode() const { return std::get<ErrorValue>(v_).code; }
  Array& AsArray() const { return *std::get<std::shared_ptr<Array>>(v_); }
  std::shared_ptr<Array> ArrayPtr() const { return std::get<std::shared_ptr<Array>>(v_); }

  // Numeric value of Long, Double, Currency, Date and Boolean (True = -1); 0 otherwise.
  double NumberOrZero() const;

  // Exact equality of type and value (not VB's "=" comparison; see vb::Compare for that).
  bool operator==(const Variant& o) const;

 private:
  std::variant<std::monostate, NullValue, bool, std::int64_t, double, CurrencyValue, DateValue,
               std::string, ErrorValue, std::shared_ptr<Array>>
      v_;
};

// A VB array of one or two dimensions with its own bounds (ReDim a(1 To n, 0 To m)).
// Element (i, j) of a 2-D array: i in the first dimension, j in the second.
class Array {
 public:
  Array() = default;
  // One dimension: lower..upper.
  Array(long lower, long upper);
  // Two dimensions: (lower1..upper1, lower2..upper2).
  Array(long lower1, long upper1, long lower2, long upper2);

  int Dimensions() const { return dims_; }
  long LBound(int dim = 1) const { return dim == 1 ? lb1_ : lb2_; }
  long UBound(int dim = 1) const { return dim == 1 ? ub1_ : ub2_; }
  long Count(int dim = 1) const { return UBound(dim) - LBound(dim) + 1; }

  Variant& operator()(long i);
  const Variant& operator()(long i) const;
  Variant& operator()(long i, long j);
  const Variant& operator()(long i, long j) const;

  // ReDim Preserve of the last dimension.
  void RedimPreserveLast(long newUpper);

  std::vector<Variant>& Data() { return data_; }
  const std::vector<Variant>& Data() const { return data_; }
  bool operator==(const Array& o) const;

 private:
  std::size_t Index(long i, long j) const;
  int dims_ = 0;
  long lb1_ = 0, ub1_ = -1, lb2_ = 0, ub2_ = -1;
  std::vector<Variant> data_;
};

}  // namespace vb
