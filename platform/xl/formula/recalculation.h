// Recalculation by dependencies: what changed since the last calculation (the cell stores' notes,
// the sheets and the defined names), the formulas that reach it, evaluated in the order they read
// each other; circular references found and left with their last values, or iterated where the
// workbook's calculation settings ask for it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/xl/model/address.h"

namespace xl {
class Workbook;
}

namespace xl::formula {

// Evaluates the formulas reached by the changes since the last calculation and the volatile ones
// (every formula when full, or when the workbook has not been calculated this way yet).
void Recalculate(Workbook& wb, bool full);

// Calculation of a workbook just read: every formula (full) or those without a result, as far as
// the host can evaluate them, in the order they read each other; the rest keep the file's result.
void CalculateRead(Workbook& wb, bool full);

// The sums of areas met during one calculation, so that SUM over an area that extends another by
// one row (running totals) adds that row only. Cells do not change during a calculation except by
// being evaluated, and a formula is evaluated before every formula that reads it.
class AreaSums {
 public:
  struct Sum {
    double sum = 0;
    int error = 0;
  };
  bool Find(int sheet, const Area& area, Sum& out) const;
  void Keep(int sheet, const Area& area, const Sum& sum);
  void Clear() { sums_.clear(); }

 private:
  struct Key {
    int sheet;
    long row1, col1, row2, col2;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, Sum, Hash> sums_;
};

// The sums of the calculation under way on this thread; null outside one.
AreaSums*& CurrentAreaSums();

// The indexes of ranges the engine keeps of a workbook (range_index.h); null before its first
// calculation.
class RangeIndexes;
RangeIndexes* IndexesOf(const Workbook& wb);

}  // namespace xl::formula
