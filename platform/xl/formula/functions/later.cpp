// The later functions of the spreadsheet program: the helpers that call a function value (MAP,
// REDUCE, SCAN, BYROW, BYCOL, MAKEARRAY, ISOMITTED), the functions that shape arrays (TAKE, DROP,
// VSTACK, HSTACK, TOCOL, TOROW, WRAPROWS, WRAPCOLS, EXPAND) and the text splitters (TEXTBEFORE,
// TEXTAFTER, TEXTSPLIT). LET and LAMBDA themselves are read by the evaluator, which binds their names.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {
namespace {

// An array result: #CALC! for one without items (the program gives no empty array).
Value Shaped(Grid grid) {
  if (grid.rows < 1 || grid.cols < 1) return Error(kErrCalc);
  return GridResult(std::move(grid));
}

// A grid of rows × columns holding `with`, charged to the evaluation's allowance before it is made;
// false for one larger than a sheet or than the allowance (#NUM!).
bool NewGrid(long long rows, long long cols, const vb::Variant& with, const Context& cx, Grid& out) {
  if (rows < 0 || cols < 0 || rows > kMaxRows || cols > kMaxColumns || !ChargeItems(rows * cols, cx)) return false;
  out.rows = static_cast<long>(rows);
  out.cols = static_cast<long>(cols);
  out.items.assign(static_cast<std::size_t>(rows * cols), with);
  return true;
}

// The value pad_with gives (argument i): #N/A when it is not given.
vb::Variant PadArg(const Args& a, std::size_t i, const Context& cx) {
  return Given(a, i) ? ArgValue(a, i, cx) : Err(kErrNA);
}

// The function value of argument i with `params` parameters. An error passed in is its own; a function
// of another number of parameters is #VALUE!, and so is what is no function, unless the function
// gives notFunction for it (BYROW and BYCOL give #CALC!).
bool LambdaArg(const Args& a, std::size_t i, int params, int& err, int notFunction = kErrValue) {
  if (i < a.size() && !a[i].lambda && a[i].scalar.IsError()) {
    err = a[i].scalar.AsErrorCode();
    return false;
  }
  const int count = i < a.size() ? LambdaParameters(a[i]) : -1;
  if (count != params) {
    err = count < 0 ? notFunction : kErrValue;
    return false;
  }
  return true;
}

// The single value a function value gave for one item; false for an array of several items or an
// area of several cells, which the helpers cannot hold in one item (#CALC!).
bool SingleResult(const Value& r, const Context& cx, vb::Variant& out) {
  if (r.IsArray() && r.array->items.size() > 1) return false;
  if (r.isRef && !r.ref.area.IsSingleCell()) return false;
  out = Scalar(r, cx);
  return true;
}

// One row (or column) of an argument, as the function value is handed it: a reference stays a
// reference (its empty cells stay empty), an array gives an array.
Value LineOf(const Value& v, const Grid& g, long index, bool row) {
  if (v.isRef) {
    Area a = v.ref.area;
    if (row) a.row1 = a.row2 = a.row1 + index;
    else a.col1 = a.col2 = a.col1 + index;
    return Value::Ref(v.ref.sheet, a);
  }
  auto line = std::make_shared<Array>();
  line->rows = row ? 1 : g.rows;
  line->cols = row ? g.cols : 1;
  for (long k = 0; k < (row ? g.cols : g.rows); ++k) line->items.push_back(row ? g.At(index, k) : g.At(k, index));
  return Value::Of(std::shared_ptr<const Array>(std::move(line)));
}

// ---- The helpers of function values ----

// MAP(array1, [array2, …], lambda): the function called with the items at each place of the arrays;
// an array of one row or column repeats, a place an array lacks gives #N/A.
Value Map(const Args& a, const Context& cx) {
  const std::size_t n = a.size() - 1;
  int err = 0;
  if (!LambdaArg(a, n, static_cast<int>(n), err)) return Error(err);
  std::vector<Grid> grids(n);
  long rows = 0, cols = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!ReadGrid(a[i], cx, grids[i], err)) return Error(err);
    rows = std::max(rows, grids[i].rows);
    cols = std::max(cols, grids[i].cols);
  }
  Grid out;
  if (!NewGrid(rows, cols, vb::Variant(), cx, out)) return Error(kErrNum);
  std::vector<Value> items(n);
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < cols; ++c) {
      bool lacking = false;
      for (std::size_t i = 0; i < n; ++i) {
        const Grid& g = grids[i];
        const long gr = g.rows == 1 ? 0 : r, gc = g.cols == 1 ? 0 : c;
        if (gr >= g.rows || gc >= g.cols) lacking = true;
        else items[i] = Value::Of(g.At(gr, gc));
      }
      if (lacking) {
        out.At(r, c) = Err(kErrNA);
      } else if (!SingleResult(CallLambda(a[n], items, cx), cx, out.At(r, c))) {
        return Error(kErrCalc);
      }
    }
  return Shaped(std::move(out));
}

// REDUCE([initial_value], array, lambda(accumulator, value)) and SCAN, which gives every step's
// accumulator in the array's shape. An initial value left out is an omitted parameter.
Value Accumulate(const Args& a, const Context& cx, bool everyStep) {
  int err = 0;
  if (!LambdaArg(a, 2, 2, err)) return Error(err);
  Grid g;
  if (!ReadGrid(a[1], cx, g, err)) return Error(err);
  Value acc = a[0];
  Grid steps;
  if (everyStep && !NewGrid(g.rows, g.cols, vb::Variant(), cx, steps)) return Error(kErrNum);
  for (std::size_t k = 0; k < g.items.size(); ++k) {
    acc = CallLambda(a[2], {acc, Value::Of(g.items[k])}, cx);
    if (everyStep && !SingleResult(acc, cx, steps.items[k])) return Error(kErrCalc);
  }
  if (everyStep) return Shaped(std::move(steps));
  return acc;
}
Value Reduce(const Args& a, const Context& cx) { return Accumulate(a, cx, false); }
Value Scan(const Args& a, const Context& cx) { return Accumulate(a, cx, true); }

// BYROW(array, lambda(row)) and BYCOL: the function's single value for each row (column).
Value ByLine(const Args& a, const Context& cx, bool rows) {
  int err = 0;
  if (!LambdaArg(a, 1, 1, err, kErrCalc)) return Error(err);
  Grid g;
  if (!ReadGrid(a[0], cx, g, err)) return Error(err);
  const long lines = rows ? g.rows : g.cols;
  Grid out;
  if (!NewGrid(rows ? lines : 1, rows ? 1 : lines, vb::Variant(), cx, out)) return Error(kErrNum);
  for (long k = 0; k < lines; ++k)
    if (!SingleResult(CallLambda(a[1], {LineOf(a[0], g, k, rows)}, cx), cx, out.items[static_cast<std::size_t>(k)]))
      return Error(kErrCalc);
  return Shaped(std::move(out));
}
Value ByRow(const Args& a, const Context& cx) { return ByLine(a, cx, true); }
Value ByCol(const Args& a, const Context& cx) { return ByLine(a, cx, false); }

// MAKEARRAY(rows, columns, lambda(row, column)): rows and columns from 1; fewer than one is #VALUE!.
Value MakeArray(const Args& a, const Context& cx) {
  long long rows = 0, cols = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, rows, err) || !WholeArg(a, 1, cx, 0, cols, err)) return Error(err);
  if (!LambdaArg(a, 2, 2, err)) return Error(err);
  if (rows < 1 || cols < 1) return Error(kErrValue);
  Grid out;
  if (!NewGrid(rows, cols, vb::Variant(), cx, out)) return Error(kErrNum);
  for (long r = 0; r < out.rows; ++r)
    for (long c = 0; c < out.cols; ++c)
      if (!SingleResult(CallLambda(a[2], {Value::Of(r + 1.0), Value::Of(c + 1.0)}, cx), cx, out.At(r, c)))
        return Error(kErrCalc);
  return GridResult(std::move(out));
}

// ISOMITTED(value): whether a parameter of a function value was left out of its call.
Value IsOmitted(const Args& a, const Context&) { return Value::Of(a[0].missing); }

// LET and LAMBDA are read by the evaluator; their entries make the names known.
Value ReadByEvaluator(const Args&, const Context&) { return Error(kErrValue); }

// ---- The functions that shape arrays ----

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

// ---- The text splitters ----

// The delimiters of argument i: a text, or every item of an array or range of texts.
bool Delimiters(const Args& a, std::size_t i, const Context& cx, std::vector<std::string>& out, int& err) {
  out.clear();
  if (!Given(a, i)) return true;
  Grid g;
  if (!ReadGrid(a[i], cx, g, err)) return false;
  for (const vb::Variant& v : g.items) {
    if (v.IsError()) {
      err = v.AsErrorCode();
      return false;
    }
    out.push_back(ToText(v));
  }
  return true;
}

// Where a delimiter stands in a text: its byte offset and length.
struct Match {
  std::size_t at = 0, size = 0;
};

// The delimiter that starts at byte p of text (the longest of those that do), folded texts compared
// when `folded` (match_mode 1).
bool DelimiterAt(std::string_view text, std::size_t p, const std::vector<std::string>& delimiters, Match& m) {
  bool found = false;
  for (const std::string& d : delimiters)
    if (!d.empty() && text.substr(p, d.size()) == d && (!found || d.size() > m.size)) {
      m = Match{p, d.size()};
      found = true;
    }
  return found;
}

// The text and delimiters as match_mode compares them: as written (0) or without regard to case (1).
// The folding keeps byte offsets where it keeps lengths; otherwise the ASCII letters alone fold.
std::string Folded(std::string_view s, bool fold) {
  if (!fold) return std::string(s);
  std::string lower = vb::LCase(s);
  return lower.size() == s.size() ? lower : vb::AsciiLower(s);
}

// Reads match_mode (argument i): 0 or 1, else #VALUE!.
bool MatchModeArg(const Args& a, std::size_t i, const Context& cx, bool& fold, int& err) {
  long long mode = 0;
  if (!WholeArg(a, i, cx, 0, mode, err)) return false;
  if (mode != 0 && mode != 1) {
    err = kErrValue;
    return false;
  }
  fold = mode == 1;
  return true;
}

// TEXTBEFORE(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found]) and
// TEXTAFTER: the text before (after) the instance_num-th delimiter, counted from the end when it is
// negative. match_end counts the text's end (its start, from the end) as a delimiter. Not found:
// if_not_found, else #N/A; instance_num 0 or longer than the text is #VALUE!.
Value TextAround(const Args& a, const Context& cx, bool before) {
  std::string text;
  std::vector<std::string> delimiters;
  long long instance = 1;
  bool fold = false, matchEnd = false;
  int err = 0;
  if (!TextArg(a, 0, cx, text, err) || !Delimiters(a, 1, cx, delimiters, err) ||
      !WholeArg(a, 2, cx, 1, instance, err) || !MatchModeArg(a, 3, cx, fold, err) ||
      !BoolArg(a, 4, cx, false, matchEnd, err))
    return Error(err);
  if (instance == 0 || std::llabs(instance) > std::max<long>(vb::Len(text), 1) || delimiters.empty())
    return Error(kErrValue);
  const std::string seen = Folded(text, fold);
  for (std::string& d : delimiters) d = Folded(d, fold);
  const bool anyEmpty = std::any_of(delimiters.begin(), delimiters.end(), [](const std::string& d) { return d.empty(); });
  std::vector<Match> matches;
  if (anyEmpty && instance < 0) matches.push_back({seen.size(), 0});
  else if (anyEmpty || (matchEnd && instance < 0)) matches.push_back({0, 0});
  if (!anyEmpty) {
    Match m;
    for (std::size_t p = 0; p < seen.size();) {
      if (DelimiterAt(seen, p, delimiters, m)) {
        matches.push_back(m);
        p += m.size;
      } else {
        ++p;
      }
    }
    if (matchEnd && instance > 0) matches.push_back({seen.size(), 0});
  }
  const long long count = static_cast<long long>(matches.size());
  const long long index = instance > 0 ? instance - 1 : count + instance;
  if (index < 0 || index >= count) return Given(a, 5) ? Value::Of(ArgValue(a, 5, cx)) : Error(kErrNA);
  const Match& m = matches[static_cast<std::size_t>(index)];
  return Value::Of(before ? text.substr(0, m.at) : text.substr(m.at + m.size));
}

// The text splitters take an array of texts item by item (an array of delimiters is one argument).
Value OverTexts(const Args& a, const Context& cx, bool before) {
  return MapItems({a[0]}, cx, [&](const std::vector<Value>& text) {
    Args one = a;
    one[0] = text[0];
    return TextAround(one, cx, before);
  });
}
Value TextBefore(const Args& a, const Context& cx) { return OverTexts(a, cx, true); }
Value TextAfter(const Args& a, const Context& cx) { return OverTexts(a, cx, false); }

// The pieces of a text between its delimiters (empty ones left out when `ignoreEmpty`).
std::vector<std::string> Pieces(const std::string& text, const std::string& seen,
                                const std::vector<std::string>& delimiters, bool ignoreEmpty) {
  std::vector<std::string> out;
  std::size_t start = 0;
  Match m;
  auto piece = [&](std::size_t end) {
    if (!ignoreEmpty || end > start) out.push_back(text.substr(start, end - start));
  };
  for (std::size_t p = 0; p < seen.size();) {
    if (DelimiterAt(seen, p, delimiters, m)) {
      piece(p);
      p += m.size;
      start = p;
    } else {
      ++p;
    }
  }
  piece(seen.size());
  return out;
}

// TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty], [match_mode], [pad_with]): the
// text cut into rows by row_delimiter and each row into columns by col_delimiter, the shorter rows
// padded (#N/A unless pad_with). An empty delimiter, or none at all, is #VALUE!.
Value TextSplit(const Args& a, const Context& cx) {
  std::string text;
  std::vector<std::string> cols, rows;
  bool ignoreEmpty = false, fold = false;
  int err = 0;
  if (!TextArg(a, 0, cx, text, err) || !Delimiters(a, 1, cx, cols, err) || !Delimiters(a, 2, cx, rows, err) ||
      !BoolArg(a, 3, cx, false, ignoreEmpty, err) || !MatchModeArg(a, 4, cx, fold, err))
    return Error(err);
  auto empty = [](const std::string& d) { return d.empty(); };
  if ((cols.empty() && rows.empty()) || std::any_of(cols.begin(), cols.end(), empty) ||
      std::any_of(rows.begin(), rows.end(), empty))
    return Error(kErrValue);
  for (std::string& d : cols) d = Folded(d, fold);
  for (std::string& d : rows) d = Folded(d, fold);
  std::vector<std::vector<std::string>> lines;
  std::size_t width = 0;
  for (const std::string& line : Pieces(text, Folded(text, fold), rows, ignoreEmpty)) {
    lines.push_back(Pieces(line, Folded(line, fold), cols, ignoreEmpty));
    width = std::max(width, lines.back().size());
  }
  Grid out;
  if (!NewGrid(static_cast<long long>(lines.size()), static_cast<long long>(width), PadArg(a, 5, cx), cx, out))
    return Error(kErrNum);
  for (std::size_t r = 0; r < lines.size(); ++r)
    for (std::size_t c = 0; c < lines[r].size(); ++c)
      out.At(static_cast<long>(r), static_cast<long>(c)) = vb::Variant(lines[r][c]);
  return Shaped(std::move(out));
}

const FunctionSpec kFunctions[] = {
    {"LET", ReadByEvaluator, 3},
    {"LAMBDA", ReadByEvaluator, 1, 254},
    {"MAP", Map, 2},
    {"REDUCE", Reduce, 3, 3},
    {"SCAN", Scan, 3, 3},
    {"BYROW", ByRow, 2, 2},
    {"BYCOL", ByCol, 2, 2},
    {"MAKEARRAY", MakeArray, 3, 3},
    {"ISOMITTED", IsOmitted, 1, 1},
    {"TAKE", Take, 2, 3},
    {"DROP", Drop, 2, 3},
    {"VSTACK", VStack, 1},
    {"HSTACK", HStack, 1},
    {"TOCOL", ToCol, 1, 3},
    {"TOROW", ToRow, 1, 3},
    {"WRAPROWS", WrapRows, 2, 3},
    {"WRAPCOLS", WrapCols, 2, 3},
    {"EXPAND", Expand, 2, 4},
    {"TEXTBEFORE", TextBefore, 2, 6},
    {"TEXTAFTER", TextAfter, 2, 6},
    {"TEXTSPLIT", TextSplit, 2, 6},
};

}  // namespace

std::span<const FunctionSpec> LaterFunctions() { return kFunctions; }

}  // namespace xl::formula
