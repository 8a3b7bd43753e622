#include "platform/xl/formula/functions/lifting.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace xl::formula {
namespace {

// Where a function takes single values among arguments that take ranges or arrays.
enum class Form {
  Listed,       // the arguments listed
  OddPairs,     // (range, criterion) pairs from the first argument: COUNTIFS
  EvenFromTwo,  // a range, then (range, criterion) pairs: SUMIFS, AVERAGEIFS, MAXIFS, MINIFS
  // CHOOSE: its index; lifted over an array of indexes, it takes the values among which it chooses
  // item by item as well ("VLOOKUP(x,CHOOSE({1,2},B1:B9,A1:A9),2,0)" puts two columns side by side).
  Index,
};

struct Lift {
  std::string_view name;
  Form form;
  std::initializer_list<std::size_t> singles;  // for Form::Listed
};

// The functions whose single-value arguments are lifted; those applied item by item in every
// argument (ABS, LEFT, DATE, …) are lifted by MapItems itself, and those that take whole arrays
// only (SUM, MMULT) are not lifted.
const Lift kLifts[] = {
    {"COUNTIF", Form::Listed, {1}},
    {"SUMIF", Form::Listed, {1}},
    {"AVERAGEIF", Form::Listed, {1}},
    {"COUNTIFS", Form::OddPairs, {}},
    {"SUMIFS", Form::EvenFromTwo, {}},
    {"AVERAGEIFS", Form::EvenFromTwo, {}},
    {"MAXIFS", Form::EvenFromTwo, {}},
    {"MINIFS", Form::EvenFromTwo, {}},
    {"VLOOKUP", Form::Listed, {0, 2, 3}},
    {"HLOOKUP", Form::Listed, {0, 2, 3}},
    {"LOOKUP", Form::Listed, {0}},
    {"MATCH", Form::Listed, {0, 2}},
    {"XMATCH", Form::Listed, {0, 2, 3}},
    {"XLOOKUP", Form::Listed, {0, 4, 5}},
    {"INDEX", Form::Listed, {1, 2, 3}},
    {"CHOOSE", Form::Index, {}},
    {"ADDRESS", Form::Listed, {0, 1, 2, 3, 4}},
    {"LARGE", Form::Listed, {1}},
    {"SMALL", Form::Listed, {1}},
    {"PERCENTILE", Form::Listed, {1}},
    {"PERCENTILE.INC", Form::Listed, {1}},
    {"PERCENTILE.EXC", Form::Listed, {1}},
    {"QUARTILE", Form::Listed, {1}},
    {"QUARTILE.INC", Form::Listed, {1}},
    {"QUARTILE.EXC", Form::Listed, {1}},
    {"PERCENTRANK", Form::Listed, {1, 2}},
    {"PERCENTRANK.INC", Form::Listed, {1, 2}},
    {"PERCENTRANK.EXC", Form::Listed, {1, 2}},
    {"RANK", Form::Listed, {0, 2}},
    {"RANK.EQ", Form::Listed, {0, 2}},
    {"RANK.AVG", Form::Listed, {0, 2}},
    {"TRIMMEAN", Form::Listed, {1}},
    {"FORECAST", Form::Listed, {0}},
    {"FORECAST.LINEAR", Form::Listed, {0}},
    {"SERIESSUM", Form::Listed, {0, 1, 2}},
    {"NPV", Form::Listed, {0}},
    {"IRR", Form::Listed, {1}},
    {"XNPV", Form::Listed, {0}},
    {"XIRR", Form::Listed, {2}},
    {"MIRR", Form::Listed, {1, 2}},
    {"FVSCHEDULE", Form::Listed, {0}},
    {"NETWORKDAYS", Form::Listed, {0, 1}},
    {"NETWORKDAYS.INTL", Form::Listed, {0, 1}},
    {"WORKDAY", Form::Listed, {0, 1}},
    {"WORKDAY.INTL", Form::Listed, {0, 1}},
    {"TEXTBEFORE", Form::Listed, {0}},
    {"TEXTAFTER", Form::Listed, {0}},
};

const Lift* FindLift(std::string_view function) {
  for (const Lift& l : kLifts)
    if (l.name == function) return &l;
  return nullptr;
}

// The functions whose arguments are read as arrays in every formula. XLOOKUP and XMATCH came with
// dynamic arrays and read their lines so as well.
constexpr std::string_view kArrayFunctions[] = {"SUMPRODUCT", "LOOKUP",  "INDEX",   "MMULT",  "SUMX2MY2",
                                                "SUMX2PY2",   "SUMXMY2", "XLOOKUP", "XMATCH"};

bool Single(const Lift& l, std::size_t i, std::size_t count) {
  switch (l.form) {
    case Form::OddPairs: return i % 2 == 1;
    case Form::EvenFromTwo: return i >= 2 && i % 2 == 0 && i < count;
    case Form::Index: return i == 0;
    default: return std::find(l.singles.begin(), l.singles.end(), i) != l.singles.end();
  }
}

}  // namespace

bool LiftsOverArrays(std::string_view function) { return FindLift(function) != nullptr; }

bool TakesSingleValue(std::string_view function, std::size_t i, std::size_t count) {
  if (const Lift* l = FindLift(function)) return Single(*l, i, count);
  const FunctionSpec* f = FindFunction(function);
  return f && f->itemwise;
}

bool TakesArrays(std::string_view function) {
  return std::find(std::begin(kArrayFunctions), std::end(kArrayFunctions), function) != std::end(kArrayFunctions);
}

bool ReadsArgumentAsArray(std::string_view function, std::size_t i) {
  return TakesArrays(function) && !TakesSingleValue(function, i, i + 1);
}

void LiftOperands(std::string_view function, Args& args, const Context& cx) {
  const Lift* l = FindLift(function);
  if (!l) return;
  for (std::size_t i = 0; i < args.size(); ++i)
    if (Single(*l, i, args.size()) && args[i].isRef && !args[i].areas && !args[i].ref.area.IsSingleCell())
      args[i] = RangeArray(args[i].ref, cx);
}

Value CallLifted(const FunctionSpec& f, const Args& args, const Context& cx) {
  const Lift* l = FindLift(f.name);
  std::vector<std::size_t> lifted;
  if (l)
    for (std::size_t i = 0; i < args.size(); ++i)
      if (args[i].IsArray() && !args[i].lambda && Single(*l, i, args.size())) lifted.push_back(i);
  if (lifted.empty()) return f.handler(args, cx);
  // Arrays of one item stand for that item, and the function gives what it gives for it (a
  // reference, for INDEX: "A1:INDEX(A:A,{3})").
  if (std::all_of(lifted.begin(), lifted.end(),
                  [&](std::size_t i) { return args[i].array->rows == 1 && args[i].array->cols == 1; })) {
    Args call(args);
    for (std::size_t i : lifted) call[i] = Value::Of(args[i].array->At(0, 0));
    return f.handler(call, cx);
  }
  Args call(args);
  if (l->form == Form::Index)
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i].isRef && !args[i].areas && !args[i].ref.area.IsSingleCell()) call[i] = RangeArray(args[i].ref, cx);
      if (call[i].IsArray()) lifted.push_back(i);
    }
  std::vector<Value> singles;
  singles.reserve(lifted.size());
  for (std::size_t i : lifted) singles.push_back(call[i]);
  return MapItems(singles, cx, [&](const std::vector<Value>& items) {
    for (std::size_t k = 0; k < lifted.size(); ++k) call[lifted[k]] = items[k];
    return f.handler(call, cx);
  });
}

}  // namespace xl::formula
