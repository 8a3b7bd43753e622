// Lookup and reference functions.
#include <algorithm>
#include <cmath>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

// Searches the cells of a one-row or one-column area for v. exact: the first equal value;
// otherwise, in an area sorted ascending (order > 0) or descending (order < 0), the last value not
// past v. Gives the 1-based position, or 0.
long Lookup(const RangeRef& r, const vb::Variant& v, int order, const Context& cx) {
  long found = 0;
  bool done = false;
  cx.cells.ForEachValue(r.sheet, r.area, [&](long row, long col, const vb::Variant& cell) {
    if (done) return;
    long pos = r.area.row1 == r.area.row2 ? col - r.area.col1 + 1 : row - r.area.row1 + 1;
    bool sameKind = cell.IsString() == v.IsString() && cell.IsBool() == v.IsBool();
    if (!sameKind) return;
    int c = CompareValues(cell, v);
    if (order == 0) {
      if (c == 0) { found = pos; done = true; }
    } else if (order > 0 ? c <= 0 : c >= 0) {
      found = pos;
    } else {
      done = true;
    }
  });
  return found;
}

Value VLookup(const Args& a, const Context& cx) {
  if (a.size() < 3 || a.size() > 4) return Error(kErrValue);
  vb::Variant key = ArgValue(a, 0, cx);
  if (key.IsError()) return Value::Of(key);
  if (!a[1].isRef) return Error(kErrValue);
  double col = 0;
  int err = 0;
  if (!NumberArg(a, 2, cx, 0, col, err)) return Error(err);
  bool approximate = true;
  if (a.size() == 4 && !a[3].missing && !ToBool(ArgValue(a, 3, cx), approximate, err)) return Error(err);
  const RangeRef& table = a[1].ref;
  long c = static_cast<long>(col);
  if (c < 1) return Error(kErrValue);
  if (c > table.area.Columns()) return Error(kErrRef);
  RangeRef first{table.sheet, Area{table.area.row1, table.area.col1, table.area.row2, table.area.col1}};
  long pos = Lookup(first, key, approximate ? 1 : 0, cx);
  if (pos == 0) return Error(kErrNA);
  return Value::Of(cx.cells.Value(table.sheet, table.area.row1 + pos - 1, table.area.col1 + c - 1));
}

Value Match(const Args& a, const Context& cx) {
  if (a.size() < 2 || a.size() > 3) return Error(kErrValue);
  vb::Variant key = ArgValue(a, 0, cx);
  if (key.IsError()) return Value::Of(key);
  if (!a[1].isRef) return Error(kErrNA);
  const Area& area = a[1].ref.area;
  if (area.row1 != area.row2 && area.col1 != area.col2) return Error(kErrNA);
  double type = 1;
  int err = 0;
  if (!NumberArg(a, 2, cx, 1, type, err)) return Error(err);
  long pos = Lookup(a[1].ref, key, type > 0 ? 1 : type < 0 ? -1 : 0, cx);
  return pos ? Value::Of(static_cast<double>(pos)) : Error(kErrNA);
}

Value Index(const Args& a, const Context& cx) {
  if (a.size() < 2 || a.size() > 3 || !a[0].isRef) return Error(kErrValue);
  const RangeRef& r = a[0].ref;
  double row = 0, col = 0;
  int err = 0;
  if (!NumberArg(a, 1, cx, 0, row, err) || !NumberArg(a, 2, cx, 0, col, err)) return Error(err);
  // INDEX(A1:E1, 3) picks a column of a single row.
  if (a.size() == 2 && r.area.row1 == r.area.row2 && r.area.col1 != r.area.col2) std::swap(row, col);
  if (row < 0 || col < 0) return Error(kErrValue);
  long i = static_cast<long>(row), j = static_cast<long>(col);
  if (i > r.area.Rows() || j > r.area.Columns()) return Error(kErrRef);
  Area out = r.area;
  if (i > 0) out.row1 = out.row2 = r.area.row1 + i - 1;
  if (j > 0) out.col1 = out.col2 = r.area.col1 + j - 1;
  return Value::Ref(r.sheet, out);
}


// ROW and COLUMN: the number of the formula's own row or column, of a reference's only row or
// column, or, for a reference of several, the array of their numbers (a column of rows, a row of
// columns).
Value LineNumbers(const Args& a, const Context& cx, bool rows) {
  if (a.empty()) return Value::Of(static_cast<double>(rows ? cx.row : cx.col));
  if (a.size() != 1 || !a[0].isRef) return Error(kErrValue);
  const Area& area = a[0].ref.area;
  const long first = rows ? area.row1 : area.col1, count = rows ? area.Rows() : area.Columns();
  if (count == 1) return Value::Of(static_cast<double>(first));
  std::shared_ptr<Array> numbers = rows ? NewArray(count, 1, cx) : NewArray(1, count, cx);
  if (!numbers) return Error(kErrNum);
  for (long i = 0; i < count; ++i) numbers->items[static_cast<std::size_t>(i)] = static_cast<double>(first + i);
  return Value::Of(std::shared_ptr<const Array>(std::move(numbers)));
}
Value Row(const Args& a, const Context& cx) { return LineNumbers(a, cx, true); }
Value Column(const Args& a, const Context& cx) { return LineNumbers(a, cx, false); }

// INDIRECT: the reference an A1 text names ("B3", "1:5", "数据!A1:B2"); #REF! for a text that names
// none, several areas or a sheet the workbook lacks. R1C1 texts (a second argument FALSE) are not
// read.
Value Indirect(const Args& a, const Context& cx) {
  std::string text;
  int err = 0;
  if (a.empty() || a.size() > 2) return Error(kErrValue);
  if (!TextArg(a, 0, cx, text, err)) return Error(err);
  bool a1 = true;
  if (a.size() == 2 && !a[1].missing && !ToBool(ArgValue(a, 1, cx), a1, err)) return Error(err);
  Reference ref;
  if (!a1 || !ParseReference(text, ref) || ref.areas.size() != 1) return Error(kErrRef);
  const int sheet = ref.sheet.empty() ? cx.sheet : cx.cells.SheetIndex(ref.sheet);
  if (sheet < 0) return Error(kErrRef);
  return Value::Ref(sheet, ref.areas.front());
}


const FunctionSpec kFunctions[] = {
    {"VLOOKUP", VLookup, 3, 4},
    {"MATCH", Match, 2, 3},
    {"INDEX", Index, 2, 3},
    {"ROW", Row, 0, 1},
    {"COLUMN", Column, 0, 1},
    {"INDIRECT", Indirect, 1, 2, false, true},
};

}  // namespace

std::span<const FunctionSpec> LookupFunctions() { return kFunctions; }

}  // namespace xl::formula
