// What every category of worksheet functions shares to read its arguments: single values with the
// host's coercion, the numbers of references and arrays as the aggregate functions see them,
// arguments read whole as grids, and the workbook's day count (criteria: criteria.h).
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/functions/function_table.h"
#include "platform/xl/model/wildcards.h"

namespace xl::formula {

inline Value Error(int code) { return Value::Of(Err(code)); }
inline Value Number(double x) { return std::isfinite(x) ? Value::Of(x) : Error(kErrNum); }

// Whether argument i was given (present, and not left out as in "IF(A1,,2)").
inline bool Given(const Args& a, std::size_t i) { return i < a.size() && !a[i].missing; }

// The single value of argument i (a reference by implicit intersection); Empty when not given.
vb::Variant ArgValue(const Args& a, std::size_t i, const Context& cx);
// A number argument; one not given takes fallback. False with the error (the value's own, or
// #VALUE! for text that is no number) in err.
bool NumberArg(const Args& a, std::size_t i, const Context& cx, double fallback, double& out, int& err);
// A number argument cut to its whole part (toward zero), as the functions' counts and positions are.
bool WholeArg(const Args& a, std::size_t i, const Context& cx, double fallback, long long& out, int& err);
// A text argument: numbers in general format, TRUE/FALSE; false with its error in err.
bool TextArg(const Args& a, std::size_t i, const Context& cx, std::string& out, int& err);
// The longest text a cell holds. A text that an operator or function makes is bounded as cells are:
// TextResult gives it, or #VALUE! when it is longer.
inline constexpr std::size_t kMaxTextLength = 32767;
Value TextResult(std::string s);
// A logical argument; one not given takes fallback.
bool BoolArg(const Args& a, std::size_t i, const Context& cx, bool fallback, bool& out, int& err);

// Visits the values of a reference (its cells that are not empty) or of an array (every item).
void ForEachItem(const Value& a, const Context& cx, const std::function<void(const vb::Variant&)>& visit);

// Visits every item of an argument row by row, empty cells included, as runs of one value:
// visit(value, how many places in a row hold it). A reference's empty cells between those that hold
// something, and an array's tail, come as one run, so that a whole column costs what it holds.
// Visiting stops when visit returns false.
void ForEachRun(const Value& v, const Context& cx, const std::function<bool(const vb::Variant&, long long)>& visit);

// How the aggregate functions take the values of their arguments.
enum class Take {
  // SUM, AVERAGE, MAX: numbers of cells and arrays (their texts and logical values left out), and
  // every argument given directly that reads as a number (a text that is none is #VALUE!).
  Numbers,
  // AVERAGEA, MAXA, COUNTA-like: texts of cells count as 0, logical values as 1 or 0.
  NumbersTextZero,
};
// Visits the numbers of the arguments as the aggregate functions see them. Returns the first error
// met (a cell's or an argument's), or 0.
int ForEachNumber(const Args& args, const Context& cx, const std::function<void(double)>& fn,
                  Take take = Take::Numbers);
// The numbers of the arguments, in order; false with the error in err.
bool NumbersOf(const Args& args, const Context& cx, std::vector<double>& out, int& err,
               Take take = Take::Numbers);

// An argument read whole: every cell of a reference (empty ones as Empty), every item of an array,
// or a single value as one item.
struct Grid {
  long rows = 0, cols = 0;
  std::vector<vb::Variant> items;
  const vb::Variant& At(long r, long c) const { return items[static_cast<std::size_t>(r * cols + c)]; }
  vb::Variant& At(long r, long c) { return items[static_cast<std::size_t>(r * cols + c)]; }
};
// Reads an argument as a grid, charged to the evaluation's allowance (unless already charged);
// false with #NUM! in err when it is larger than the allowance.
bool ReadGrid(const Value& v, const Context& cx, Grid& out, int& err, bool charge = true);
// Charges the allowance what reading a reference argument as a grid takes (ReadGrid); false with
// #NUM! in err when it does not cover it.
bool ChargeGrid(const Value& v, const Context& cx, int& err);
// A grid as an array result (a single item comes back as that value).
Value GridResult(Grid grid);

// An array result: #CALC! for one without items (the program gives no empty array).
Value Shaped(Grid grid);
// A grid of rows × columns holding `with`, charged to the evaluation's allowance before it is made;
// false for one larger than a sheet or than the allowance (#NUM!).
bool NewGrid(long long rows, long long cols, const vb::Variant& with, const Context& cx, Grid& out);
// The value pad_with gives (argument i): #N/A when it is not given.
vb::Variant PadArg(const Args& a, std::size_t i, const Context& cx);

// Arguments 0…out.size()-1 as numbers; out holds on entry what each one not given stands for.
// False with the first error in err.
bool NumberArgs(const Args& a, const Context& cx, std::span<double> out, int& err);

// The item at (row, column) offset of a reference or array argument (a single value for every
// offset); a place past the sheet's last row or column holds nothing.
vb::Variant ItemAt(const Value& v, long r, long c, const Context& cx);
// A range read in another range's shape (the sum range of SUMIF, the average range of AVERAGEIF):
// rows × columns from its first cell, cut at the sheet's last row and column, since the cells that
// would lie past the edge hold nothing.
Value InShapeFrom(const Value& v, long rows, long cols);
// The rows and columns of a reference or array argument (1 × 1 for a single value).
void ShapeOf(const Value& v, long& rows, long& cols);

// The most steps a function takes one at a time for periods, days or terms its arguments count:
// past it a function sums in closed form where it can, or stops with #NUM!, so that no argument
// holds the host.
inline constexpr double kMaxSteps = 1 << 20;

// Rounds to a number of decimals (negative: to tens, hundreds…), half away from zero, after
// dropping the binary noise past 15 significant digits (2.675 to 2 decimals is 2.68).
double RoundHalfAway(double x, double digits);
// A quotient as the rounding functions read it: to 15 significant digits, so 0.3/0.1 is 3.
double CleanQuotient(double x);

// A date or time argument: a number argument (a text read as number_text.h reads it, dates and times
// in the workbook's day count). False with #VALUE! for other text, #NUM! for a negative serial.
bool SerialArg(const Args& a, std::size_t i, const Context& cx, double fallback, double& out, int& err);
// A date or time text as a serial of the workbook's day count; false when it reads as neither.
bool SerialOfText(std::string_view text, const Context& cx, double& out);

// The numbers of an argument read whole (a reference, an array or a single value), row by row; an
// item that is no number gives #VALUE! (its own error for an error).
bool NumberGrid(const Value& v, const Context& cx, Grid& grid, std::vector<double>& out, int& err);

// The workbook's day count: whether serial 0 is 1904-01-01 rather than 1899-12-30/31.
bool Dates1904(const Context& cx);
// The serial of a day in the workbook's count (the 1900 count has its 29 February 1900); months
// and days past their range roll over as DATE does. False for a day before the count's first.
bool SerialOfDay(long long year, long long month, long long day, const Context& cx, double& out);
// The day of a serial in the workbook's count; false for a serial before the count or past 9999.
bool DayOfSerial(double serial, const Context& cx, int& year, int& month, int& day);

// Day counts of the financial functions by their basis: 0 US 30/360, 1 actual/actual, 2 actual/360,
// 3 actual/365, 4 European 30/360. The days from one serial to a later one, and that span in years
// (as YEARFRAC gives it); false for a serial outside the workbook's count.
bool DaysByBasis(double from, double to, int basis, const Context& cx, double& out);
bool YearFraction(double from, double to, int basis, const Context& cx, double& out);

// The sheet part of an address: a sheet name that needs no quotes stays bare behind the workbook's
// name in brackets ("[Book1]Sheet1!"); otherwise the whole is quoted.
std::string AddressPrefix(const std::string& sheet);

// Whether a call meets a reference that is gone (what a deleted range leaves in a formula: "#REF!",
// "#REF!:#REF!", "Sheet1!#REF!": an argument whose value is #REF!) and so gives #REF!, as the
// spreadsheet program gives it wherever a function takes a range (COUNTIF, VLOOKUP, MATCH, INDEX,
// XLOOKUP, …) rather than reading the error as a single value. Only the functions that look at an
// error as a value (IFERROR, ISERROR, TYPE, COUNT, COUNTA, …) or pick one of their arguments (IF,
// CHOOSE, SWITCH) see it themselves.
bool MeetsGoneReference(std::string_view function, const Args& args);

}  // namespace xl::formula
