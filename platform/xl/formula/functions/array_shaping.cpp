// The functions that shape arrays: TAKE, DROP, VSTACK, HSTACK, TOCOL, TOROW, WRAPROWS, WRAPCOLS,
// EXPAND.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {
namespace {

Value SubGrid(const Grid& g, long r0, long rows, long c0, long cols, const Context& cx) {
  Grid out;
  if (!NewGrid(rows, cols, vb::Variant(), cx, out)) return Error(kErrNum);
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < cols; ++c) out.At(r, c) = g.At(r0 + r, c0 + c);
  return Shaped(std::move(out));
}

// A count of rows or columns to take or drop (argument i; all of size when it is not given),
// negative counting from the end.
bool CountArg(const Args& a, std::size_t i, const Context& cx, long size, long long& out, int& err) {
  if (!Given(a, i)) {
    out = size;
    return true;
  }
  return WholeArg(a, i, cx, 0, out, err);
}

// The first `count` of `size` lines (the last for a negative count): where they start and how many.
void Taken(long size, long long count, long& first, long& n) {
  n = static_cast<long>(std::min<long long>(std::llabs(count), size));
  first = count < 0 ? size - n : 0;
}

// TAKE(array, rows, [columns]): the first rows and columns (the last for negative counts); 0 is #CALC!.
Value Take(const Args& a, const Context& cx) {
  Grid g;
  int err = 0;
  long long rows = 0, cols = 0;
  if (!ReadGrid(a[0], cx, g, err) || !CountArg(a, 1, cx, g.rows, rows, err) || !CountArg(a, 2, cx, g.cols, cols, err))
    return Error(err);
  long r0 = 0, nr = 0, c0 = 0, nc = 0;
  Taken(g.rows, rows, r0, nr);
  Taken(g.cols, cols, c0, nc);
  return SubGrid(g, r0, nr, c0, nc, cx);
}

// DROP(array, rows, [columns]): without the first rows and columns (the last for negative counts);
// dropping them all is #CALC!.
Value Drop(const Args& a, const Context& cx) {
  Grid g;
  int err = 0;
  long long rows = 0, cols = 0;
  if (!ReadGrid(a[0], cx, g, err) || !CountArg(a, 1, cx, 0, rows, err) || !CountArg(a, 2, cx, 0, cols, err))
    return Error(err);
  long r0 = 0, nr = 0, c0 = 0, nc = 0;
  Taken(g.rows, rows, r0, nr);
  Taken(g.cols, cols, c0, nc);
  return SubGrid(g, rows < 0 ? 0 : nr, g.rows - nr, cols < 0 ? 0 : nc, g.cols - nc, cx);
}

// VSTACK(array1, …) and HSTACK: the arrays one below (beside) the other, the narrower ones padded
// with #N/A.
Value Stack(const Args& a, const Context& cx, bool vertical) {
  std::vector<Grid> grids(a.size());
  long along = 0, across = 0;
  int err = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!ReadGrid(a[i], cx, grids[i], err)) return Error(err);
    along += vertical ? grids[i].rows : grids[i].cols;
    across = std::max(across, vertical ? grids[i].cols : grids[i].rows);
  }
  Grid out;
  if (!NewGrid(vertical ? along : across, vertical ? across : along, Err(kErrNA), cx, out)) return Error(kErrNum);
  long at = 0;
  for (const Grid& g : grids) {
    for (long r = 0; r < g.rows; ++r)
      for (long c = 0; c < g.cols; ++c) (vertical ? out.At(at + r, c) : out.At(r, at + c)) = g.At(r, c);
    at += vertical ? g.rows : g.cols;
  }
  return Shaped(std::move(out));
}
Value VStack(const Args& a, const Context& cx) { return Stack(a, cx, true); }
Value HStack(const Args& a, const Context& cx) { return Stack(a, cx, false); }

// TOCOL(array, [ignore], [scan_by_column]) and TOROW: the items in one column (row), read row by
// row or column by column; ignore 1 leaves out empty cells, 2 errors, 3 both.
Value ToLine(const Args& a, const Context& cx, bool column) {
  Grid g;
  int err = 0;
  long long ignore = 0;
  bool byColumn = false;
  if (!ReadGrid(a[0], cx, g, err) || !WholeArg(a, 1, cx, 0, ignore, err) || !BoolArg(a, 2, cx, false, byColumn, err))
    return Error(err);
  if (ignore < 0 || ignore > 3) return Error(kErrValue);
  std::vector<vb::Variant> items;
  const long outer = byColumn ? g.cols : g.rows, inner = byColumn ? g.rows : g.cols;
  for (long i = 0; i < outer; ++i)
    for (long k = 0; k < inner; ++k) {
      const vb::Variant& v = byColumn ? g.At(k, i) : g.At(i, k);
      if (((ignore & 1) && v.IsEmpty()) || ((ignore & 2) && v.IsError())) continue;
      items.push_back(v);
    }
  Grid out;
  out.rows = column ? static_cast<long>(items.size()) : 1;
  out.cols = column ? 1 : static_cast<long>(items.size());
  out.items = std::move(items);
  return Shaped(std::move(out));
}
Value ToCol(const Args& a, const Context& cx) { return ToLine(a, cx, true); }
Value ToRow(const Args& a, const Context& cx) { return ToLine(a, cx, false); }

// WRAPROWS(vector, wrap_count, [pad_with]) and WRAPCOLS: a row or column cut into rows (columns) of
// wrap_count items, the last one padded; a vector of several rows and columns is #VALUE!, a count
// below 1 #NUM!.
Value Wrap(const Args& a, const Context& cx, bool rows) {
  Grid g;
  int err = 0;
  long long count = 0;
  if (!ReadGrid(a[0], cx, g, err) || !WholeArg(a, 1, cx, 0, count, err)) return Error(err);
  if (g.rows > 1 && g.cols > 1) return Error(kErrValue);
  if (count < 1) return Error(kErrNum);
  const long n = static_cast<long>(g.items.size());
  const long lines = static_cast<long>((n + count - 1) / count);
  Grid out;
  if (!NewGrid(rows ? lines : count, rows ? count : lines, PadArg(a, 2, cx), cx, out)) return Error(kErrNum);
  for (long k = 0; k < n; ++k) (rows ? out.At(k / count, k % count) : out.At(k % count, k / count)) = g.items[k];
  return GridResult(std::move(out));
}
Value WrapRows(const Args& a, const Context& cx) { return Wrap(a, cx, true); }
Value WrapCols(const Args& a, const Context& cx) { return Wrap(a, cx, false); }

// EXPAND(array, rows, [columns], [pad_with]): the array padded to rows × columns; fewer rows or
// columns than it has are #VALUE!.
Value Expand(const Args& a, const Context& cx) {
  Grid g;
  int err = 0;
  long long rows = 0, cols = 0;
  if (!ReadGrid(a[0], cx, g, err) || !CountArg(a, 1, cx, g.rows, rows, err) || !CountArg(a, 2, cx, g.cols, cols, err))
    return Error(err);
  if (rows < g.rows || cols < g.cols) return Error(kErrValue);
  Grid out;
  if (!NewGrid(rows, cols, PadArg(a, 3, cx), cx, out)) return Error(kErrNum);
  for (long r = 0; r < g.rows; ++r)
    for (long c = 0; c < g.cols; ++c) out.At(r, c) = g.At(r, c);
  return GridResult(std::move(out));
}

const FunctionSpec kFunctions[] = {
    {"TAKE", Take, 2, 3},
    {"DROP", Drop, 2, 3},
    {"VSTACK", VStack, 1},
    {"HSTACK", HStack, 1},
    {"TOCOL", ToCol, 1, 3},
    {"TOROW", ToRow, 1, 3},
    {"WRAPROWS", WrapRows, 2, 3},
    {"WRAPCOLS", WrapCols, 2, 3},
    {"EXPAND", Expand, 2, 4},
};

}  // namespace

std::span<const FunctionSpec> ArrayShapingFunctions() { return kFunctions; }

}  // namespace xl::formula
