// Range navigation: End, CurrentRegion, SpecialCells and Find.
#include <algorithm>
#include <map>

#include "platform/vb/compare.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/wildcards.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

bool Filled(const Worksheet& ws, long r, long c) { return ws.Store().HasValue(r, c); }

// Rectangles covering a set of cells given row by row in column order: runs of columns per row,
// joined downwards while the runs stay the same.
std::vector<Area> AreasOf(const std::map<long, std::vector<std::pair<long, long>>>& runsByRow) {
  std::vector<Area> done;
  std::vector<Area> open;  // areas that may still grow downward
  long lastRow = -1;
  for (const auto& rowRuns : runsByRow) {
    const long row = rowRuns.first;
    std::vector<Area> next;
    for (const auto& [c1, c2] : rowRuns.second) {
      auto it = std::find_if(open.begin(), open.end(), [&, c1 = c1, c2 = c2](const Area& a) {
        return a.col1 == c1 && a.col2 == c2 && a.row2 == row - 1 && lastRow == row - 1;
      });
      if (it != open.end()) {
        Area a = *it;
        a.row2 = row;
        open.erase(it);
        next.push_back(a);
      } else {
        next.push_back(Area{row, c1, row, c2});
      }
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
    lastRow = row;
  }
  done.insert(done.end(), open.begin(), open.end());
  std::sort(done.begin(), done.end(), [](const Area& a, const Area& b) {
    return a.row1 != b.row1 ? a.row1 < b.row1 : a.col1 < b.col1;
  });
  return done;
}

// Adds column col to the runs of a row.
void AddColumn(std::vector<std::pair<long, long>>& runs, long col) {
  if (!runs.empty() && runs.back().second == col - 1) runs.back().second = col;
  else runs.push_back({col, col});
}

bool MatchesFilter(const vb::Variant& v, int filter) {
  if (filter == 0) return true;
  if (v.IsError()) return filter & xlErrors;
  if (v.IsBool()) return filter & xlLogical;
  if (v.IsString()) return filter & xlTextValues;
  return filter & xlNumbers;
}

std::string TextOfValue(const vb::Variant& v) {
  if (v.IsString()) return v.AsString();
  return FormatCellText(v, "General");
}

}  // namespace

Range Range::End(int direction) const {
  const Worksheet& ws = Parent();
  long r = FirstArea().row1, c = FirstArea().col1;
  long dr = 0, dc = 0;
  switch (direction) {
    case xlUp: dr = -1; break;
    case xlDown: dr = 1; break;
    case xlToLeft: dc = -1; break;
    case xlToRight: dc = 1; break;
    default: throw HostError("应用程序定义或对象定义错误");
  }
  auto inside = [](long row, long col) { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxColumns; };
  if (!inside(r + dr, c + dc)) return Range(sheet_, CellArea(r, c));
  if (Filled(ws, r, c) && Filled(ws, r + dr, c + dc)) {
    // Inside a block: to its last filled cell.
    while (inside(r + dr, c + dc) && Filled(ws, r + dr, c + dc)) r += dr, c += dc;
    return Range(sheet_, CellArea(r, c));
  }
  // To the next filled cell, or the sheet's edge. Only stored cells can be filled, so look them up.
  const auto& rows = ws.Store().Rows();
  if (dr != 0) {
    long found = dr < 0 ? 1 : kMaxRows;
    if (dr < 0) {
      auto it = std::lower_bound(rows.begin(), rows.end(), r, [](const CellRow& x, long v) { return x.Row() < v; });
      while (it != rows.begin()) {
        --it;
        if (Filled(ws, it->Row(), c)) { found = it->Row(); break; }
      }
    } else {
      auto it = std::upper_bound(rows.begin(), rows.end(), r, [](long v, const CellRow& x) { return v < x.Row(); });
      for (; it != rows.end(); ++it)
        if (Filled(ws, it->Row(), c)) { found = it->Row(); break; }
    }
    return Range(sheet_, CellArea(found, c));
  }
  long found = dc < 0 ? 1 : kMaxColumns;
  auto row = std::lower_bound(rows.begin(), rows.end(), r, [](const CellRow& x, long v) { return x.Row() < v; });
  if (row != rows.end() && row->Row() == r) {
    if (dc < 0) {
      for (const Cell* cell = row->end(); cell != row->begin();) {
        --cell;
        if (cell->col < c && Filled(ws, r, cell->col)) { found = cell->col; break; }
      }
    } else {
      for (const Cell& cell : *row)
        if (cell.col > c && Filled(ws, r, cell.col)) { found = cell.col; break; }
    }
  }
  return Range(sheet_, CellArea(r, found));
}

Range Range::CurrentRegion() const {
  const Worksheet& ws = Parent();
  Area a = CellArea(FirstArea().row1, FirstArea().col1);
  bool grew = true;
  while (grew) {
    grew = false;
    Area ring{std::max(1L, a.row1 - 1), std::max(1L, a.col1 - 1), std::min(kMaxRows, a.row2 + 1),
              std::min(kMaxColumns, a.col2 + 1)};
    ws.Store().ForEachIn(ring, [&](const CellEntry& e) {
      if (a.Contains(e.row, e.col) || (e.value.IsEmpty() && !e.formula)) return;
      a.row1 = std::min(a.row1, e.row), a.row2 = std::max(a.row2, e.row);
      a.col1 = std::min(a.col1, e.col), a.col2 = std::max(a.col2, e.col);
      grew = true;
    });
  }
  return Range(sheet_, a);
}

Range Range::SpecialCells(int type, int valueFilter) const {
  const Worksheet& ws = Parent();
  EnsureCalculated(ws);
  Area used;
  bool any = ws.UsedArea(used);
  if (!any) used = CellArea(1, 1);
  // A single cell searches the used range, as the host does.
  std::vector<Area> search;
  if (areas_.size() == 1 && areas_[0].IsSingleCell()) {
    search.push_back(used);
  } else {
    for (const Area& a : areas_) {
      Area x;
      if (Intersect(a, used, x)) search.push_back(x);
    }
  }
  std::map<long, std::vector<std::pair<long, long>>> runs;
  switch (type) {
    case xlCellTypeLastCell:
      return Range(sheet_, CellArea(used.row2, used.col2));
    case xlCellTypeBlanks:
      for (const Area& a : search)
        for (long r = a.row1; r <= a.row2; ++r)
          for (long c = a.col1; c <= a.col2; ++c)
            if (!Filled(ws, r, c)) AddColumn(runs[r], c);
      break;
    case xlCellTypeConstants:
    case xlCellTypeFormulas:
      for (const Area& a : search)
        ws.Store().ForEachIn(a, [&](const CellEntry& e) {
          bool isFormula = e.formula != nullptr;
          if (isFormula != (type == xlCellTypeFormulas)) return;
          if (!isFormula && e.value.IsEmpty()) return;
          if (MatchesFilter(e.value, valueFilter)) AddColumn(runs[e.row], e.col);
        });
      break;
    case xlCellTypeComments:
      for (const auto& [pos, data] : ws.CommentMap())
        for (const Area& a : search)
          if (a.Contains(pos.first, pos.second)) {
            AddColumn(runs[pos.first], pos.second);
            break;
          }
      break;
    case xlCellTypeVisible: {
      // Visible cells are searched in the range itself, not only the used part.
      std::vector<Area> out;
      for (const Area& a : areas_) {
        std::vector<std::pair<long, long>> rowRuns, colRuns;
        auto visibleRuns = [](long from, long to, auto hidden, const auto& infos) {
          std::vector<std::pair<long, long>> result;
          long start = from;
          for (auto it = infos.lower_bound(from); it != infos.end() && it->first <= to; ++it) {
            if (!hidden(it->second)) continue;
            if (it->first > start) result.push_back({start, it->first - 1});
            start = it->first + 1;
          }
          if (start <= to) result.push_back({start, to});
          return result;
        };
        rowRuns = visibleRuns(a.row1, a.row2, [](const RowInfo& i) { return i.hidden; }, ws.RowInfos());
        colRuns = visibleRuns(a.col1, a.col2, [](const ColumnInfo& i) { return i.hidden; }, ws.ColumnInfos());
        for (const auto& [r1, r2] : rowRuns)
          for (const auto& [c1, c2] : colRuns) out.push_back(Area{r1, c1, r2, c2});
      }
      if (out.empty()) throw HostError(kNoCellsFoundText);
      return Range(sheet_, out);
    }
    default:
      throw HostError("应用程序定义或对象定义错误");
  }
  std::vector<Area> out = AreasOf(runs);
  if (out.empty()) throw HostError(kNoCellsFoundText);
  return Range(sheet_, out);
}

Range Range::Find(const vb::Variant& what, int lookIn, int lookAt, bool matchCase, int searchOrder,
                  int searchDirection) const {
  const Area& a = FirstArea();
  return FindNext(Range(sheet_, CellArea(a.row1, a.col1)), what, lookIn, lookAt, matchCase, searchOrder,
                  searchDirection);
}

Range Range::FindNext(const Range& after, const vb::Variant& what, int lookIn, int lookAt, bool matchCase,
                      int searchOrder, int searchDirection) const {
  const Worksheet& ws = Parent();
  EnsureCalculated(ws);
  std::vector<Area> search = areas_;
  if (areas_.size() == 1 && areas_[0].IsSingleCell()) search = {Area{1, 1, kMaxRows, kMaxColumns}};
  std::string needle = TextOfValue(what);
  auto cmp = matchCase ? vb::CompareMethod::Binary : vb::CompareMethod::Text;
  const bool wild = needle.find_first_of("*?~") != std::string::npos;
  const formula::WildPattern pattern = wild ? formula::ReadWildcards(formula::WildText(needle, !matchCase))
                                            : formula::WildPattern();
  auto matches = [&](const std::string& text) {
    if (wild) {
      const std::u32string cells = formula::WildText(text, !matchCase);
      return lookAt == xlWhole ? formula::WildMatch(cells, pattern)
                               : formula::WildFind(cells, pattern, 0) != std::u32string::npos;
    }
    return lookAt == xlWhole ? vb::StrComp(text, needle, cmp) == 0
                             : (needle.empty() || vb::InStr(1, text, needle, cmp) > 0);
  };
  // Hits as (major, minor) positions: (row, column) by rows, (column, row) by columns.
  const bool byColumns = searchOrder == xlByColumns;
  auto position = [byColumns](long row, long col) {
    return byColumns ? std::pair<long, long>{col, row} : std::pair<long, long>{row, col};
  };
  std::vector<std::pair<long, long>> hits;
  for (const Area& a : search)
    ws.Store().ForEachIn(a, [&](const CellEntry& e) {
      std::string text;
      if (lookIn == xlFormulas && e.formula) text = *e.formula;
      else if (lookIn == xlValues || lookIn == xlFormulas)
        text = ShownText(ws, e.row, e.col, e.value);
      else return;
      if (text.empty() && !e.formula) return;
      if (matches(text)) hits.push_back(position(e.row, e.col));
    });
  if (hits.empty()) return Range();
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  const std::pair<long, long> start =
      after.IsNothing() ? std::pair<long, long>{0, 0} : position(after.Row(), after.Column());
  std::pair<long, long> hit;
  if (searchDirection == xlPrevious) {
    auto it = std::lower_bound(hits.begin(), hits.end(), start);
    hit = it == hits.begin() ? hits.back() : *std::prev(it);
  } else {
    auto it = std::upper_bound(hits.begin(), hits.end(), start);
    hit = it == hits.end() ? hits.front() : *it;
  }
  const long row = byColumns ? hit.second : hit.first;
  const long col = byColumns ? hit.first : hit.second;
  return Range(sheet_, CellArea(row, col));
}

}  // namespace xl
