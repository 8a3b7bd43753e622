// Criteria as COUNTIF, SUMIF, the IFS functions (COUNTIFS, SUMIFS, AVERAGEIFS, MAXIFS, MINIFS) and
// the database functions read them: one routine turns a criterion into a test (Criterion's
// constructor) and one tests a cell's value against it (Criterion::Matches), so that every function
// and every index over a range meets the same cells.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/functions/function_table.h"
#include "platform/xl/model/wildcards.h"

namespace xl::formula {

// A criterion: a value, or a text with an operator in front (">5", "<>done", ">=2024-07-01",
// "<1,000"), wildcards * ? ~ in a text asked for (in)equality ("张*"), "=" for empty cells, "" for
// empty cells and empty texts, "<>" for cells that hold something.
class Criterion {
 public:
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

  // Reads a criterion. A text after its operator that reads as a number, a date or a time (the one
  // reading of text as number, in the workbook's day count) asks for that number; TRUE and FALSE
  // for logical values; an error literal for that error; any other text for texts.
  Criterion(const vb::Variant& criterion, const Context& cx);

  // Whether a cell's value (Empty for an empty cell) meets the criterion:
  //  - a number asked for with "=" is met by numbers equal to it and by texts that read as it
  //    ("23" for 23); with "<>" by everything but those numbers (a text "23" too); with an order
  //    by numbers alone;
  //  - a text asked for with "=" is met by texts its pattern covers, letter case aside; with "<>"
  //    by everything else; with an order by texts alone, in the program's order of texts;
  //  - a logical value or an error by the same logical value or error.
  bool Matches(const vb::Variant& cell) const;

  // What the criterion asks, for whoever keeps an index of a range: the operator, the value (a
  // number, a text, a logical value or an error; an empty text for the criteria about empty cells)
  // and whether the text holds wildcards.
  Op Operator() const { return op_; }
  const vb::Variant& Target() const { return target_; }
  bool HasWildcards() const { return wild_; }
  // Whether the criterion is about empty cells ("", "=", "<>").
  bool AboutEmptyCells() const { return aboutEmpty_; }

  // What an index of a range's values (formula/range_index.h) hands over for the criterion: the
  // cells holding a value equal to `equalTo` (of its kind, as CompareValues finds it) and, with
  // `anyText`, every text. Every cell that meets the criterion is among them; Matches then tells
  // which do. Nothing for a criterion that an index does not answer: an operator other than "=",
  // wildcards, or one that empty cells meet. It must change with Matches.
  struct Probe {
    vb::Variant equalTo;
    bool anyText = false;
  };
  std::optional<Probe> IndexProbe() const;

 private:
  Op op_ = Op::Equal;
  vb::Variant target_;
  WildPattern pattern_;
  bool wild_ = false;
  bool aboutEmpty_ = false;
  bool withOperator_ = false;  // "=" asks for empty cells alone, "" for empty texts as well
  bool dates1904_ = false;
};

// The places (row and column offsets) where every pair of arguments (range, criterion) from
// argument `first` on is met, as COUNTIFS, AVERAGEIFS and MAXIFS read them: every range has the
// rows and columns of the first; an error as a criterion is met by that error. Returns #VALUE! for
// ranges of other shapes, or 0.
// Where every criterion meets empty cells, the places empty in every range (and in `values`, the
// range whose cells the caller reads there) are not visited but counted into emptyPlacesMet, so
// that whole columns cost what they hold.
int ForEachMatch(const Args& a, std::size_t first, const Context& cx, const std::function<void(long r, long c)>& visit,
                 const Value* values = nullptr, double* emptyPlacesMet = nullptr);

// The offsets (row, column) where every pair (range, criterion) of ranges of one shape can be met,
// read from the workbook's index of the range whose criterion leaves the fewest candidates: each
// place holding a value in that range and its criterion's probe, in the order reading the cells row
// by row meets them. Every place where all criteria are met is among them; the caller tests each.
// False when no range is a long row or column of cells with an index and a criterion it answers:
// the caller then reads every cell.
bool CriteriaCandidates(std::span<const std::pair<const Value*, const Criterion*>> tests, const Context& cx,
                        std::vector<std::pair<long, long>>& out);

}  // namespace xl::formula
