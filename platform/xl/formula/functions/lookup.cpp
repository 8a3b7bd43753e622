// Lookup and reference functions: searches (VLOOKUP, HLOOKUP, LOOKUP, MATCH, XLOOKUP, XMATCH),
// references made and taken apart (INDEX, OFFSET, INDIRECT, ADDRESS, ROW, COLUMN, ROWS, COLUMNS,
// AREAS), CHOOSE, HYPERLINK, and the functions that give arrays (TRANSPOSE, FILTER, SORT, SORTBY,
// UNIQUE, CHOOSECOLS, CHOOSEROWS).
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/formula/range_index.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/calculation.h"

namespace xl::formula {
namespace {

// ---------------------------------------------------------------------------------------------
// Searching a line of values.

// The items of a one-row or one-column line: a reference's cells that hold something, or every item
// of an array, each with its 0-based place.
struct Line {
  std::vector<std::pair<long, vb::Variant>> items;
  long length = 0;
};

// The line of `v` along a row (`across`) or a column: the cells of row or column `index` (0-based)
// of a reference or an array.
bool ReadLine(const Value& v, bool across, long index, const Context& cx, Line& out) {
  out = Line();
  if (v.isRef) {
    Area a = v.ref.area;
    if (across) {
      a.row1 = a.row2 = a.row1 + index;
      out.length = a.Columns();
    } else {
      a.col1 = a.col2 = a.col1 + index;
      out.length = a.Rows();
    }
    const long first = across ? a.col1 : a.row1;
    cx.cells.ForEachValue(v.ref.sheet, a, [&](long row, long col, const vb::Variant& cell) {
      out.items.emplace_back((across ? col : row) - first, cell);
    });
    return true;
  }
  if (v.IsArray()) {
    const Array& arr = *v.array;
    out.length = across ? arr.cols : arr.rows;
    for (long i = 0; i < out.length; ++i) out.items.emplace_back(i, across ? arr.At(index, i) : arr.At(i, index));
    return true;
  }
  out.length = 1;
  out.items.emplace_back(0, v.scalar);
  return true;
}

// Whether a line's item and the key are of one kind that lookups compare (numbers with numbers,
// texts with texts, logical values with logical values).
bool SameKind(const vb::Variant& a, const vb::Variant& b) {
  return !a.IsEmpty() && !a.IsError() && a.IsString() == b.IsString() && a.IsBool() == b.IsBool();
}

// Whether an item equals the key; a text key may hold wildcards when `wild` is set.
bool Equals(const vb::Variant& item, const vb::Variant& key, const WildPattern* wild) {
  if (!SameKind(item, key)) return false;
  if (wild) return WildMatch(WildText(item.AsString()), *wild);
  return CompareValues(item, key) == 0;
}

// The value an index of the line's values is asked for to find the items Equals finds equal to the
// key (formula/range_index.h): the key itself, 0 for an empty key (which equals the number 0);
// nothing for a text key with wildcards, which an index does not answer. It must change with Equals.
std::optional<vb::Variant> IndexProbe(const vb::Variant& key, bool wildcards) {
  if (key.IsEmpty()) return vb::Variant(0.0);
  if (wildcards && key.IsString() && key.AsString().find_first_of("*?~") != std::string::npos) return std::nullopt;
  return key;
}

// How a search reads its line.
enum class Seek {
  Exact,          // the first item equal to the key (wildcards in a text key)
  Ascending,      // in a line sorted ascending, the last item not above the key
  Descending,     // in a line sorted descending, the last item not below the key
  ExactOrSmaller, // the item equal to the key, else the largest below it (XLOOKUP -1)
  ExactOrLarger,  // … else the smallest above it (XLOOKUP 1)
};

// The item of a line at a place, or null where the line holds nothing there.
const vb::Variant* ItemAtPlace(const Line& line, long place) {
  const auto it = std::lower_bound(line.items.begin(), line.items.end(), place,
                                   [](const auto& item, long p) { return item.first < p; });
  return it != line.items.end() && it->first == place ? &it->second : nullptr;
}

// The approximate search of a line sorted ascending: halving the places of the line, empty ones
// and items of another kind counted, the last item not above the key. A probe that meets nothing
// or another kind takes the nearest item of the key's kind before it in the half, found by the
// places of the items the line holds (a whole column costs no more than what it holds). An item
// equal to the key ends the search at the last of the equal items that follow it.
long SortedFind(const Line& line, const vb::Variant& key) {
  const auto& items = line.items;
  long lo = 0, hi = line.length - 1, found = -1;
  while (lo <= hi) {
    const long mid = lo + (hi - lo) / 2;
    auto it = std::upper_bound(items.begin(), items.end(), mid, [](long p, const auto& item) { return p < item.first; });
    bool any = false;
    while (it != items.begin()) {
      --it;
      if (it->first < lo) break;
      if (SameKind(it->second, key)) {
        any = true;
        break;
      }
    }
    if (!any) {
      lo = mid + 1;
      continue;
    }
    const int c = CompareValues(it->second, key);
    if (c == 0) {
      while (std::next(it) != items.end() && SameKind(std::next(it)->second, key) &&
             CompareValues(std::next(it)->second, key) == 0)
        ++it;
      return it->first;
    }
    if (c < 0) {
      found = it->first;
      lo = mid + 1;
    } else {
      hi = it->first - 1;
    }
  }
  return found;
}

// The binary search of XLOOKUP (search mode 2, or -2 for a line sorted descending): the places
// halved in the host's order of values (numbers, then texts, then logical values), empty places
// as nothing; match mode 0 asks for the key, -1 also takes the place before where it would stand,
// 1 the place after.
long BinaryFind(const Line& line, const vb::Variant& key, Seek seek, bool descending) {
  long lo = 0, hi = line.length - 1;
  while (lo <= hi) {
    const long mid = lo + (hi - lo) / 2;
    const vb::Variant* item = ItemAtPlace(line, mid);
    const int c = item ? CompareValues(*item, key) * (descending ? -1 : 1) : -1;
    if (c == 0 && item) return mid;
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  if (seek == Seek::ExactOrSmaller) return descending ? (lo < line.length ? lo : -1) : hi;
  if (seek == Seek::ExactOrLarger) return descending ? hi : (lo < line.length ? lo : -1);
  return -1;
}

// The pattern of a text key that may hold wildcards; none for any other key.
std::optional<WildPattern> KeyPattern(const vb::Variant& key, bool wildcards) {
  if (!wildcards || !key.IsString()) return std::nullopt;
  return ReadWildcards(WildText(key.AsString()));
}

// The 0-based place of the key in the line, or -1. `fromEnd` searches from the last item (for the
// exact and nearest kinds).
long Find(const Line& line, const vb::Variant& key, Seek seek, bool wildcards, bool fromEnd = false) {
  const std::optional<WildPattern> pattern = KeyPattern(key, wildcards);
  const WildPattern* p = pattern ? &*pattern : nullptr;
  if (p && seek == Seek::Exact) {
    // A key that ends in a "~" escaping nothing finds no item (MATCH("~",…,0) is #N/A).
    const std::string& k = key.AsString();
    if ((k.size() - (k.find_last_not_of('~') + 1)) % 2 == 1) return -1;
  }
  long found = -1;
  switch (seek) {
    case Seek::Exact:
      if (fromEnd) {
        for (auto it = line.items.rbegin(); it != line.items.rend(); ++it)
          if (Equals(it->second, key, p)) return it->first;
      } else {
        for (const auto& [i, item] : line.items)
          if (Equals(item, key, p)) return i;
      }
      return -1;
    case Seek::Ascending:
      return SortedFind(line, key);
    case Seek::Descending:
      for (const auto& [i, item] : line.items) {
        if (!SameKind(item, key)) continue;
        if (CompareValues(item, key) >= 0) found = i;
        else break;
      }
      return found;
    case Seek::ExactOrSmaller:
    case Seek::ExactOrLarger: {
      const vb::Variant* best = nullptr;
      auto consider = [&](long i, const vb::Variant& item) {
        if (!SameKind(item, key)) return false;
        if (Equals(item, key, p)) {
          found = i;
          return true;
        }
        const int c = CompareValues(item, key);
        const bool side = seek == Seek::ExactOrSmaller ? c < 0 : c > 0;
        if (side && (!best || (seek == Seek::ExactOrSmaller ? CompareValues(item, *best) > 0
                                                            : CompareValues(item, *best) < 0))) {
          best = &item;
          found = i;
        }
        return false;
      };
      long exact = -1;
      if (fromEnd) {
        for (auto it = line.items.rbegin(); it != line.items.rend(); ++it)
          if (consider(it->first, it->second)) { exact = it->first; break; }
      } else {
        for (const auto& [i, item] : line.items)
          if (consider(i, item)) { exact = i; break; }
      }
      return exact >= 0 ? exact : found;
    }
  }
  return -1;
}

// The place of the first item equal to the key (from the end: the last) in row or column `index` of
// a reference, as Find gives it for Seek::Exact, read from the workbook's index of that line: -1
// when no item equals it. False when there is no index to read (the line is short or no reference,
// or the key holds wildcards): the caller reads the line.
bool IndexedFind(const Value& v, bool across, long index, const vb::Variant& key, bool wildcards, bool fromEnd,
                 const Context& cx, long& at) {
  const std::optional<vb::Variant> probe = IndexProbe(key, wildcards);
  if (!probe || !v.isRef || v.areas || !RangeIndexesInUse()) return false;
  Area a = v.ref.area;
  if (across) a.row1 = a.row2 = a.row1 + index;
  else a.col1 = a.col2 = a.col1 + index;
  const std::shared_ptr<const LineIndex> lineIndex = cx.cells.LineIndexOf(v.ref.sheet, a);
  if (!lineIndex) return false;
  const std::optional<WildPattern> pattern = KeyPattern(key, wildcards);
  const WildPattern* p = pattern ? &*pattern : nullptr;
  auto equal = [&](std::uint32_t place) {
    return Equals(cx.cells.Value(v.ref.sheet, across ? a.row1 : a.row1 + static_cast<long>(place),
                                 across ? a.col1 + static_cast<long>(place) : a.col1),
                  key, p);
  };
  at = -1;
  if (fromEnd) {
    const std::vector<std::uint32_t> places = lineIndex->Candidates(*probe);
    const auto it = std::find_if(places.rbegin(), places.rend(), equal);
    if (it != places.rend()) at = *it;
  } else {
    at = lineIndex->FirstCandidate(*probe, equal);
  }
  return true;
}

// The place of the key in row or column `index` of a reference or array as Find gives it, the exact
// kinds of search read from the workbook's index of the line where it has one.
long Search(const Value& v, bool across, long index, const vb::Variant& key, Seek seek, bool wildcards,
            bool fromEnd, const Context& cx) {
  long at = -1;
  // An exact match is what the nearest kinds take first, too.
  const bool exactFirst = seek == Seek::Exact || seek == Seek::ExactOrSmaller || seek == Seek::ExactOrLarger;
  if (exactFirst && IndexedFind(v, across, index, key, wildcards, fromEnd, cx, at) && (at >= 0 || seek == Seek::Exact))
    return at;
  Line line;
  ReadLine(v, across, index, cx, line);
  return Find(line, key, seek, wildcards, fromEnd);
}

// The key of a search: a single value (#N/A for an empty one is left to the search).
bool KeyArg(const Args& a, const Context& cx, vb::Variant& key, int& err) {
  key = ArgValue(a, 0, cx);
  if (key.IsError()) {
    err = key.AsErrorCode();
    return false;
  }
  if (key.IsDate()) key = key.NumberOrZero();
  return true;
}

// The item at (row, column), 0-based, of a reference or array, as a value.
Value ItemOf(const Value& v, long r, long c, const Context& cx) { return Value::Of(ItemAt(v, r, c, cx)); }

// VLOOKUP and HLOOKUP: the key in the first column (row) of the table, the value `index` columns
// (rows) along.
Value TableLookup(const Args& a, const Context& cx, bool vertical) {
  vb::Variant key;
  int err = 0;
  long long index = 0;
  bool approximate = true;
  if (!KeyArg(a, cx, key, err) || !WholeArg(a, 2, cx, 0, index, err) || !BoolArg(a, 3, cx, true, approximate, err))
    return Error(err);
  // A table that is a single value: #VALUE! for a text, #N/A for a number or logical value.
  if (!a[1].isRef && !a[1].IsArray()) return Error(a[1].scalar.IsString() ? kErrValue : kErrNA);
  long rows = 0, cols = 0;
  ShapeOf(a[1], rows, cols);
  const long at = Search(a[1], !vertical, 0, key, approximate ? Seek::Ascending : Seek::Exact, !approximate, false, cx);
  // The key is sought first: a key not found is #N/A whatever the index, which is #VALUE! below 1
  // and #REF! past the table only for a key found.
  if (at < 0) return Error(kErrNA);
  if (index < 1) return Error(kErrValue);
  if (index > (vertical ? cols : rows)) return Error(kErrRef);
  const long other = static_cast<long>(index) - 1;
  return vertical ? ItemOf(a[1], at, other, cx) : ItemOf(a[1], other, at, cx);
}
Value VLookup(const Args& a, const Context& cx) { return TableLookup(a, cx, true); }
Value HLookup(const Args& a, const Context& cx) { return TableLookup(a, cx, false); }

// LOOKUP(key, vector, [result]) and LOOKUP(key, array): the last value not above the key in a
// sorted line; the array form searches its first row when it is wider than tall, its first column
// otherwise, and gives the item of its last row or column.
Value Lookup(const Args& a, const Context& cx) {
  vb::Variant key;
  int err = 0;
  if (!KeyArg(a, cx, key, err)) return Error(err);
  if (!a[1].isRef && !a[1].IsArray()) return Error(kErrNA);
  long rows = 0, cols = 0;
  ShapeOf(a[1], rows, cols);
  const bool across = cols > rows;
  Line line;
  ReadLine(a[1], across, 0, cx, line);
  const long at = Find(line, key, Seek::Ascending, false);
  if (at < 0) return Error(kErrNA);
  if (!Given(a, 2)) return across ? ItemOf(a[1], rows - 1, at, cx) : ItemOf(a[1], at, cols - 1, cx);
  if (!a[2].isRef && !a[2].IsArray()) return Error(kErrNA);
  long rr = 0, rc = 0;
  ShapeOf(a[2], rr, rc);
  if (rr > 1 && rc > 1) return Error(kErrNA);
  return rr == 1 ? ItemOf(a[2], 0, at, cx) : ItemOf(a[2], at, 0, cx);
}

// Whether a search argument spans one row or column, and which with its length; false for a block
// of several of each.
bool SearchLine(const Value& v, bool& across, long& length) {
  long rows = 0, cols = 0;
  ShapeOf(v, rows, cols);
  if (rows > 1 && cols > 1) return false;
  across = rows == 1 && cols > 1;
  length = across ? cols : rows;
  return true;
}

// MATCH(key, line, [type]): the place of the key; type 1 the last not above it in an ascending line,
// 0 the first equal (wildcards in a text key), -1 the last not below it in a descending line.
Value Match(const Args& a, const Context& cx) {
  vb::Variant key;
  int err = 0;
  double type = 1;
  if (!KeyArg(a, cx, key, err) || !NumberArg(a, 2, cx, 1, type, err)) return Error(err);
  bool across = false;
  long length = 0;
  if (!SearchLine(a[1], across, length)) return Error(kErrNA);
  const Seek seek = type > 0 ? Seek::Ascending : type < 0 ? Seek::Descending : Seek::Exact;
  const long at = Search(a[1], across, 0, key, seek, seek == Seek::Exact, false, cx);
  return at < 0 ? Error(kErrNA) : Value::Of(static_cast<double>(at + 1));
}

// The match and search modes of XLOOKUP and XMATCH, read into a search; `binary` is 1 (-1) for
// the binary search of a line sorted ascending (descending), 0 for a search item by item.
bool XModes(const Args& a, std::size_t matchArg, const Context& cx, Seek& seek, bool& wild, bool& fromEnd,
            int& binary, int& err) {
  long long match = 0, search = 1;
  if (!WholeArg(a, matchArg, cx, 0, match, err) || !WholeArg(a, matchArg + 1, cx, 1, search, err)) return false;
  if (match < -1 || match > 2 || (search != 1 && search != -1 && search != 2 && search != -2)) {
    err = kErrValue;
    return false;
  }
  seek = match == -1 ? Seek::ExactOrSmaller : match == 1 ? Seek::ExactOrLarger : Seek::Exact;
  wild = match == 2;
  fromEnd = search == -1;
  binary = search == 2 ? 1 : search == -2 ? -1 : 0;
  return true;
}

// The search of XMATCH and XLOOKUP in their line: the binary search as it is, the others by Search.
long XFind(const Value& v, bool across, const vb::Variant& key, Seek seek, bool wild, bool fromEnd, int binary,
           const Context& cx) {
  if (!binary) return Search(v, across, 0, key, seek, wild, fromEnd, cx);
  Line line;
  ReadLine(v, across, 0, cx, line);
  return BinaryFind(line, key, seek, binary < 0);
}

// XMATCH(key, line, [match mode], [search mode]).
Value XMatch(const Args& a, const Context& cx) {
  vb::Variant key;
  int err = 0;
  Seek seek = Seek::Exact;
  bool wild = false, fromEnd = false, across = false;
  int binary = 0;
  if (!KeyArg(a, cx, key, err) || !XModes(a, 2, cx, seek, wild, fromEnd, binary, err)) return Error(err);
  long length = 0;
  if (!SearchLine(a[1], across, length)) return Error(kErrValue);
  const long at = XFind(a[1], across, key, seek, wild, fromEnd, binary, cx);
  return at < 0 ? Error(kErrNA) : Value::Of(static_cast<double>(at + 1));
}

// XLOOKUP(key, lookup line, return array, [if not found], [match mode], [search mode]): the row
// (or column) of the return array where the key stands in the lookup line.
Value XLookup(const Args& a, const Context& cx) {
  vb::Variant key;
  int err = 0;
  Seek seek = Seek::Exact;
  bool wild = false, fromEnd = false, across = false;
  int binary = 0;
  if (!KeyArg(a, cx, key, err) || !XModes(a, 4, cx, seek, wild, fromEnd, binary, err)) return Error(err);
  long length = 0;
  if (!SearchLine(a[1], across, length)) return Error(kErrValue);
  long rows = 0, cols = 0;
  ShapeOf(a[2], rows, cols);
  if ((across ? cols : rows) != length) return Error(kErrValue);
  const long at = XFind(a[1], across, key, seek, wild, fromEnd, binary, cx);
  if (at < 0) return Given(a, 3) ? a[3] : Error(kErrNA);
  // A single cell comes back as a reference (for functions that take one); a row or column of
  // several as an array, whose first item the cell shows where it cannot spill.
  if (a[2].isRef && (across ? rows : cols) == 1) {
    Area r = a[2].ref.area;
    if (across) r.col1 = r.col2 = r.col1 + at;
    else r.row1 = r.row2 = r.row1 + at;
    return Value::Ref(a[2].ref.sheet, r);
  }
  Grid g;
  g.rows = across ? rows : 1;
  g.cols = across ? 1 : cols;
  for (long i = 0; i < (across ? rows : cols); ++i) g.items.push_back(across ? ItemAt(a[2], i, at, cx) : ItemAt(a[2], at, i, cx));
  return GridResult(std::move(g));
}

// ---------------------------------------------------------------------------------------------
// References.

// INDEX(reference or array, row, [column], [area]): the cell, or with 0 the whole row or column; a
// single row or column takes one number as its place along; of a union, the area numbered.
Value Index(const Args& given, const Context& cx) {
  long long row = 0, col = 0, area = 1;
  int err = 0;
  if (!WholeArg(given, 1, cx, 0, row, err) || !WholeArg(given, 2, cx, 0, col, err) ||
      !WholeArg(given, 3, cx, 1, area, err))
    return Error(err);
  const long long areaCount = given[0].areas ? static_cast<long long>(given[0].areas->size()) : 1;
  if (area < 1 || area > areaCount) return Error(kErrRef);
  Args ofArea;
  if (given[0].areas) {
    const RangeRef& picked = (*given[0].areas)[static_cast<std::size_t>(area - 1)];
    ofArea = given;
    ofArea[0] = Value::Ref(picked.sheet, picked.area);
  }
  const Args& a = given[0].areas ? ofArea : given;
  long rows = 0, cols = 0;
  ShapeOf(a[0], rows, cols);
  if (!Given(a, 2) && rows == 1 && cols > 1) std::swap(row, col);
  if (row < 0 || col < 0) return Error(kErrValue);
  if (row > rows || col > cols) return Error(kErrRef);
  if (a[0].isRef) {
    Area out = a[0].ref.area;
    if (row > 0) out.row1 = out.row2 = a[0].ref.area.row1 + static_cast<long>(row) - 1;
    if (col > 0) out.col1 = out.col2 = a[0].ref.area.col1 + static_cast<long>(col) - 1;
    return Value::Ref(a[0].ref.sheet, out);
  }
  if (!a[0].IsArray()) return a[0];
  Grid g;
  g.rows = row > 0 ? 1 : rows;
  g.cols = col > 0 ? 1 : cols;
  for (long r = 0; r < g.rows; ++r)
    for (long c = 0; c < g.cols; ++c)
      g.items.push_back(a[0].array->At(row > 0 ? static_cast<long>(row) - 1 : r, col > 0 ? static_cast<long>(col) - 1 : c));
  return GridResult(std::move(g));
}

// OFFSET(reference, rows, columns, [height], [width]): the reference moved and resized; #REF! when
// it leaves the sheet.
Value Offset(const Args& a, const Context& cx) {
  if (!a[0].isRef) return Error(kErrValue);
  const Area& from = a[0].ref.area;
  long long dr = 0, dc = 0, height = from.Rows(), width = from.Columns();
  int err = 0;
  if (!WholeArg(a, 1, cx, 0, dr, err) || !WholeArg(a, 2, cx, 0, dc, err) ||
      !WholeArg(a, 3, cx, height, height, err) || !WholeArg(a, 4, cx, width, width, err))
    return Error(err);
  if (height < 1 || width < 1) return Error(kErrRef);
  const long long r1 = from.row1 + dr, c1 = from.col1 + dc;
  const long long r2 = r1 + height - 1, c2 = c1 + width - 1;
  if (r1 < 1 || c1 < 1 || r2 > kMaxRows || c2 > kMaxColumns) return Error(kErrRef);
  return Value::Ref(a[0].ref.sheet, Area{static_cast<long>(r1), static_cast<long>(c1), static_cast<long>(r2),
                                         static_cast<long>(c2)});
}

// ROW and COLUMN: the number of the formula's own row or column, of a reference's only row or
// column, or, for a reference of several, the array of their numbers (a column of rows, a row of
// columns).
Value LineNumbers(const Args& a, const Context& cx, bool rows) {
  if (a.empty() || a[0].missing) return Value::Of(static_cast<double>(rows ? cx.row : cx.col));
  if (!a[0].isRef) return Error(kErrValue);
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

// ROWS and COLUMNS: how many a reference or array spans (1 for a single value).
Value Count(const Args& a, bool rows) {
  if (!a[0].isRef && !a[0].IsArray() && a[0].scalar.IsError()) return a[0];
  long r = 0, c = 0;
  ShapeOf(a[0], r, c);
  return Value::Of(static_cast<double>(rows ? r : c));
}
Value Rows(const Args& a, const Context&) { return Count(a, true); }
Value Columns(const Args& a, const Context&) { return Count(a, false); }

// AREAS: the areas of a reference, several for a union "(A1:B2,D4)".
Value Areas(const Args& a, const Context&) {
  if (a[0].areas) return Value::Of(static_cast<double>(a[0].areas->size()));
  return a[0].isRef ? Value::Of(1.0) : Error(kErrValue);
}

// INDIRECT(text, [a1]): the reference an A1 text ("B3", "1:5", "数据!A1:B2") or, with a1 FALSE, an
// R1C1 text ("R2C3", "R[-1]C") names, seen from the formula's cell; #REF! for a text that names
// none, several areas or a sheet the workbook lacks.
Value Indirect(const Args& a, const Context& cx) {
  std::string text;
  int err = 0;
  bool a1 = true;
  if (!TextArg(a, 0, cx, text, err) || !BoolArg(a, 1, cx, true, a1, err)) return Error(err);
  // An R1C1 text must name its cells in R1C1 ("A1" names none there).
  if (!a1) {
    const std::string converted = FormulaR1C1ToA1(text, cx.row, cx.col);
    if (converted == text) return Error(kErrRef);
    text = converted;
  }
  Reference ref;
  if (!ParseReference(text, ref) || ref.areas.size() != 1 || !ref.workbook.empty()) return Error(kErrRef);
  const int sheet = ref.sheet.empty() ? cx.sheet : cx.cells.SheetIndex(ref.sheet);
  if (sheet < 0) return Error(kErrRef);
  return Value::Ref(sheet, ref.areas.front());
}

// ADDRESS(row, column, [kind], [a1], [sheet]): kind 1 "$A$1", 2 "A$1", 3 "$A1", 4 "A1"; in R1C1 the
// relative parts are written as offsets in brackets, before the formula's cell ("R[-2]") as well as
// after it.
Value Address(const Args& a, const Context& cx) {
  long long row = 0, col = 0, kind = 1;
  bool a1 = true;
  int err = 0;
  std::string sheet;
  if (!WholeArg(a, 0, cx, 0, row, err) || !WholeArg(a, 1, cx, 0, col, err) || !WholeArg(a, 2, cx, 1, kind, err) ||
      !BoolArg(a, 3, cx, true, a1, err) || (Given(a, 4) && !TextArg(a, 4, cx, sheet, err)))
    return Error(err);
  if (kind < 1 || kind > 4) return Error(kErrValue);
  const bool absRow = kind == 1 || kind == 2, absCol = kind == 1 || kind == 3;
  // A relative part of an R1C1 address is an offset, before the formula's cell as well as after it.
  auto fits = [&](long long n, long long most, bool offset) { return offset ? n > -most && n <= most : n >= 1 && n <= most; };
  if (!fits(row, kMaxRows, !a1 && !absRow) || !fits(col, kMaxColumns, !a1 && !absCol)) return Error(kErrValue);
  std::string text;
  if (a1) {
    text = (absCol ? "$" : "") + ColumnLetters(static_cast<long>(col)) + (absRow ? "$" : "") + std::to_string(row);
  } else {
    // An offset of 0 is the formula's own row or column: "R" or "C" alone.
    auto part = [](long long n, bool absolute) {
      return absolute ? std::to_string(n) : n == 0 ? std::string() : "[" + std::to_string(n) + "]";
    };
    text = "R" + part(row, absRow) + "C" + part(col, absCol);
  }
  if (Given(a, 4)) text = AddressPrefix(sheet) + text;
  return Value::Of(text);
}

// CHOOSE(index, value 1, value 2, …): the value (or reference) the index picks.
Value Choose(const Args& a, const Context& cx) {
  long long i = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, i, err)) return Error(err);
  if (i < 1 || i >= static_cast<long long>(a.size())) return Error(kErrValue);
  const Value& v = a[static_cast<std::size_t>(i)];
  return v.missing ? Value::Of(0.0) : v;
}

// HYPERLINK(address, [name]): what the cell shows, its name or else its address.
Value Hyperlink(const Args& a, const Context& cx) {
  const vb::Variant shown = ArgValue(a, Given(a, 1) ? 1 : 0, cx);
  return Value::Of(shown.IsEmpty() ? vb::Variant(0.0) : shown);
}

// ---------------------------------------------------------------------------------------------
// Functions that give arrays.

Value Transpose(const Args& a, const Context& cx) {
  Grid g, t;
  int err = 0;
  if (!ReadGrid(a[0], cx, g, err)) return Error(err);
  t.rows = g.cols;
  t.cols = g.rows;
  t.items.resize(g.items.size());
  for (long r = 0; r < g.rows; ++r)
    for (long c = 0; c < g.cols; ++c) t.At(c, r) = g.At(r, c).IsEmpty() ? vb::Variant(0.0) : g.At(r, c);
  return GridResult(std::move(t));
}

// The rows (or, by columns, the columns) of a grid picked by `keep`, in order, as a new grid.
Grid Pick(const Grid& g, bool byCol, const std::vector<long>& keep) {
  Grid out;
  out.rows = byCol ? g.rows : static_cast<long>(keep.size());
  out.cols = byCol ? static_cast<long>(keep.size()) : g.cols;
  out.items.resize(static_cast<std::size_t>(out.rows * out.cols));
  for (long k = 0; k < static_cast<long>(keep.size()); ++k)
    for (long j = 0; j < (byCol ? g.rows : g.cols); ++j) {
      if (byCol) out.At(j, k) = g.At(j, keep[static_cast<std::size_t>(k)]);
      else out.At(k, j) = g.At(keep[static_cast<std::size_t>(k)], j);
    }
  return out;
}

// FILTER(array, include, [if empty]): the rows (or columns) whose include item is true.
Value Filter(const Args& a, const Context& cx) {
  Grid g, inc;
  int err = 0;
  if (!ReadGrid(a[0], cx, g, err) || !ReadGrid(a[1], cx, inc, err)) return Error(err);
  const bool byRow = inc.cols == 1 && inc.rows == g.rows;
  const bool byCol = !byRow && inc.rows == 1 && inc.cols == g.cols;
  if (!byRow && !byCol) return Error(kErrValue);
  std::vector<long> keep;
  for (long i = 0; i < static_cast<long>(inc.items.size()); ++i) {
    bool b = false;
    if (!ToBool(inc.items[static_cast<std::size_t>(i)], b, err)) return Error(err);
    if (b) keep.push_back(i);
  }
  if (keep.empty()) return Given(a, 2) ? a[2] : Error(kErrValue);
  Grid out = Pick(g, byCol, keep);
  for (vb::Variant& v : out.items)
    if (v.IsEmpty()) v = 0.0;
  return GridResult(std::move(out));
}

// The order in which SORT and SORTBY place items: numbers, texts, logical values, errors, then
// empty cells.
int SortCompare(const vb::Variant& x, const vb::Variant& y) {
  auto rank = [](const vb::Variant& v) { return v.IsEmpty() ? 4 : v.IsError() ? 3 : v.IsBool() ? 2 : v.IsString() ? 1 : 0; };
  const int rx = rank(x), ry = rank(y);
  if (rx != ry) return rx < ry ? -1 : 1;
  if (rx >= 3) return 0;
  return CompareValues(x, y);
}

// The rows (or columns) of g in the order the keys give: each key a line of g's length and a
// direction (1 ascending, -1 descending); a stable sort.
std::vector<long> SortedOrder(long count, const std::vector<std::pair<std::vector<vb::Variant>, int>>& keys) {
  std::vector<long> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](long i, long j) {
    for (const auto& [line, dir] : keys) {
      const vb::Variant &x = line[static_cast<std::size_t>(i)], &y = line[static_cast<std::size_t>(j)];
      int c = SortCompare(x, y);
      // Empty cells stay last whichever the direction.
      if (c != 0 && !x.IsEmpty() && !y.IsEmpty()) c *= dir;
      if (c != 0) return c < 0;
    }
    return false;
  });
  return order;
}

// SORT(array, [index], [order], [by column]).
Value Sort(const Args& a, const Context& cx) {
  Grid g;
  int err = 0;
  long long index = 1, order = 1;
  bool byCol = false;
  if (!ReadGrid(a[0], cx, g, err) || !WholeArg(a, 1, cx, 1, index, err) || !WholeArg(a, 2, cx, 1, order, err) ||
      !BoolArg(a, 3, cx, false, byCol, err))
    return Error(err);
  if ((order != 1 && order != -1) || index < 1 || index > (byCol ? g.rows : g.cols)) return Error(kErrValue);
  const long count = byCol ? g.cols : g.rows;
  std::vector<vb::Variant> key;
  for (long i = 0; i < count; ++i) key.push_back(byCol ? g.At(static_cast<long>(index) - 1, i) : g.At(i, static_cast<long>(index) - 1));
  Grid out = Pick(g, byCol, SortedOrder(count, {{key, static_cast<int>(order)}}));
  return GridResult(std::move(out));
}

// SORTBY(array, by array 1, [order 1], …): each by-array one row or column as long as the array.
Value SortBy(const Args& a, const Context& cx) {
  Grid g;
  int err = 0;
  if (!ReadGrid(a[0], cx, g, err)) return Error(err);
  std::vector<std::pair<std::vector<vb::Variant>, int>> keys;
  int byCol = -1;
  for (std::size_t i = 1; i < a.size(); i += 2) {
    Grid k;
    long long order = 1;
    if (!ReadGrid(a[i], cx, k, err) || !WholeArg(a, i + 1, cx, 1, order, err)) return Error(err);
    if (order != 1 && order != -1) return Error(kErrValue);
    const int col = k.rows == 1 && k.cols == g.cols && g.cols > 1 ? 1 : k.cols == 1 && k.rows == g.rows ? 0 : -1;
    if (col < 0 || (byCol >= 0 && col != byCol)) return Error(kErrValue);
    byCol = col;
    keys.emplace_back(k.items, static_cast<int>(order));
  }
  const long count = byCol == 1 ? g.cols : g.rows;
  Grid out = Pick(g, byCol == 1, SortedOrder(count, keys));
  return GridResult(std::move(out));
}

// UNIQUE(array, [by column], [exactly once]): the distinct rows (columns) in the order they first
// come, texts compared without regard to case; with exactly once, only those that come once.
Value Unique(const Args& a, const Context& cx) {
  Grid g;
  int err = 0;
  bool byCol = false, once = false;
  if (!ReadGrid(a[0], cx, g, err) || !BoolArg(a, 1, cx, false, byCol, err) || !BoolArg(a, 2, cx, false, once, err))
    return Error(err);
  const long count = byCol ? g.cols : g.rows, width = byCol ? g.rows : g.cols;
  auto item = [&](long i, long j) -> const vb::Variant& { return byCol ? g.At(j, i) : g.At(i, j); };
  auto same = [&](long i, long k) {
    for (long j = 0; j < width; ++j) {
      const vb::Variant &x = item(i, j), &y = item(k, j);
      if (x.IsError() != y.IsError() || x.IsEmpty() != y.IsEmpty()) return false;
      if (x.IsError() ? x.AsErrorCode() != y.AsErrorCode() : SortCompare(x, y) != 0) return false;
    }
    return true;
  };
  std::vector<long> firsts, times;
  for (long i = 0; i < count; ++i) {
    auto it = std::find_if(firsts.begin(), firsts.end(), [&](long k) { return same(i, k); });
    if (it == firsts.end()) {
      firsts.push_back(i);
      times.push_back(1);
    } else {
      ++times[static_cast<std::size_t>(it - firsts.begin())];
    }
  }
  std::vector<long> keep;
  for (std::size_t k = 0; k < firsts.size(); ++k)
    if (!once || times[k] == 1) keep.push_back(firsts[k]);
  if (keep.empty()) return Error(kErrValue);
  Grid out = Pick(g, byCol, keep);
  for (vb::Variant& v : out.items)
    if (v.IsEmpty()) v = 0.0;
  return GridResult(std::move(out));
}

// CHOOSECOLS and CHOOSEROWS(array, number 1, …): the columns (rows) the numbers name, in their
// order; a negative number counts from the end.
Value ChooseLines(const Args& a, const Context& cx, bool columns) {
  Grid g;
  int err = 0;
  if (!ReadGrid(a[0], cx, g, err)) return Error(err);
  const long count = columns ? g.cols : g.rows;
  std::vector<long> keep;
  for (std::size_t i = 1; i < a.size(); ++i) {
    long long n = 0;
    if (!WholeArg(a, i, cx, 0, n, err)) return Error(err);
    if (n == 0 || n > count || n < -count) return Error(kErrValue);
    keep.push_back(static_cast<long>(n > 0 ? n - 1 : count + n));
  }
  Grid out = Pick(g, columns, keep);
  for (vb::Variant& v : out.items)
    if (v.IsEmpty()) v = 0.0;
  return GridResult(std::move(out));
}
Value ChooseCols(const Args& a, const Context& cx) { return ChooseLines(a, cx, true); }
Value ChooseRows(const Args& a, const Context& cx) { return ChooseLines(a, cx, false); }

// ANCHORARRAY: what a spill reference "A1#" is written as in files.
Value AnchorArray(const Args& a, const Context& cx) { return SpillReference(a[0], cx); }

// SINGLE: what "@" is written as in files; the single value of its argument, a range's cell in the
// formula's row or column.
Value Single(const Args& a, const Context& cx) { return Value::Of(Scalar(a[0], cx)); }

const FunctionSpec kFunctions[] = {
    {"VLOOKUP", VLookup, 3, 4},
    {"HLOOKUP", HLookup, 3, 4},
    {"LOOKUP", Lookup, 2, 3},
    {"MATCH", Match, 2, 3},
    {"XMATCH", XMatch, 2, 4},
    {"XLOOKUP", XLookup, 3, 6},
    {"INDEX", Index, 2, 4},
    {"OFFSET", Offset, 3, 5, false, true},
    {"INDIRECT", Indirect, 1, 2, false, true},
    {"ROW", Row, 0, 1},
    {"COLUMN", Column, 0, 1},
    {"ROWS", Rows, 1, 1},
    {"COLUMNS", Columns, 1, 1},
    {"AREAS", Areas, 1, 1},
    {"ADDRESS", Address, 2, 5},
    {"CHOOSE", Choose, 2},
    {"HYPERLINK", Hyperlink, 1, 2},
    {"TRANSPOSE", Transpose, 1, 1},
    {"FILTER", Filter, 2, 3},
    {"SORT", Sort, 1, 4},
    {"SORTBY", SortBy, 2},
    {"UNIQUE", Unique, 1, 3},
    {"CHOOSECOLS", ChooseCols, 2},
    {"CHOOSEROWS", ChooseRows, 2},
    {"ANCHORARRAY", AnchorArray, 1, 1},
    {"SINGLE", Single, 1, 1},
};

}  // namespace

std::span<const FunctionSpec> LookupFunctions() { return kFunctions; }

}  // namespace xl::formula
