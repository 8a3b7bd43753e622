// Range structure and layout: Insert and Delete, Merge, hidden rows and columns, widths and
// heights.
#include <algorithm>
#include <cmath>

#include "platform/vb/strings.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_support.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

// The host's choice when no shift is given: a range taller than wide moves right, else down.
int DefaultShift(const Area& a, bool insert) {
  bool right = a.Rows() > a.Columns();
  if (insert) return right ? xlShiftToRight : xlShiftDown;
  return right ? xlShiftToLeft : xlShiftUp;
}

// Columns and rows with their stored formats, reached alike so that one routine serves both
// (inserted formats, sizes, hiding).
struct ColumnAxis {
  using Info = ColumnInfo;
  static constexpr double ColumnInfo::*kSize = &ColumnInfo::width;
  static long First(const Area& a) { return a.col1; }
  static long Last(const Area& a) { return a.col2; }
  static bool Allowed(const ProtectOptions& o) { return o.allowFormattingColumns; }
  static Info Get(const Worksheet& ws, long i) { return ws.GetColumnInfo(i); }
  static void Set(Worksheet& ws, long i, const Info& info) { ws.SetColumnInfo(i, info); }
  static bool Whole(const Area& a) { return a.IsEntireColumns(); }
  // Column i over the rows of a.
  static Area Line(const Area& a, long i) { return Area{a.row1, i, a.row2, i}; }
  static long Across(const CellEntry& e) { return e.row; }
  static std::pair<long, long> CellAt(long i, long across) { return {across, i}; }
};

struct RowAxis {
  using Info = RowInfo;
  static constexpr double RowInfo::*kSize = &RowInfo::height;
  static long First(const Area& a) { return a.row1; }
  static long Last(const Area& a) { return a.row2; }
  static bool Allowed(const ProtectOptions& o) { return o.allowFormattingRows; }
  static Info Get(const Worksheet& ws, long i) { return ws.GetRowInfo(i); }
  static void Set(Worksheet& ws, long i, const Info& info) { ws.SetRowInfo(i, info); }
  static bool Whole(const Area& a) { return a.IsEntireRows(); }
  // Row i over the columns of a.
  static Area Line(const Area& a, long i) { return Area{i, a.col1, i, a.col2}; }
  static long Across(const CellEntry& e) { return e.col; }
  static std::pair<long, long> CellAt(long i, long across) { return {i, across}; }
};

// New cells take the format of the cells above (RowAxis) or to the left (ColumnAxis); whole new rows
// (columns) also the format and height (width) of the one before them.
template <class Axis>
void FormatFromNeighbour(Worksheet& ws, const Area& inserted) {
  const long src = Axis::First(inserted) - 1;
  if (src < 1) return;
  if (Axis::Whole(inserted)) {
    const typename Axis::Info before = Axis::Get(ws, src);
    typename Axis::Info info;
    info.style = before.style;
    info.*Axis::kSize = before.*Axis::kSize;
    for (long i = Axis::First(inserted); i <= Axis::Last(inserted); ++i) Axis::Set(ws, i, info);
  }
  std::vector<std::pair<long, StyleId>> styles;
  ws.Store().ForEachIn(Axis::Line(inserted, src), [&](const CellEntry& e) {
    if (e.style != kDefaultStyle) styles.push_back({Axis::Across(e), e.style});
  });
  for (long i = Axis::First(inserted); i <= Axis::Last(inserted); ++i)
    for (const auto& [across, id] : styles) {
      const auto [r, c] = Axis::CellAt(i, across);
      ws.Store().SetStyle(r, c, id);
    }
}

// Changes the stored format of column (or row) i.
template <class Axis, class Change>
void ChangeOne(Worksheet& ws, long i, Change change) {
  typename Axis::Info info = Axis::Get(ws, i);
  change(info);
  Axis::Set(ws, i, info);
}

// Changes the stored format of every column (or row) of an area.
template <class Axis, class Change>
void ChangeEach(Worksheet& ws, const Area& a, Change change) {
  for (long i = Axis::First(a); i <= Axis::Last(a); ++i) ChangeOne<Axis>(ws, i, change);
}

// Gives every column (or row) of the areas one width (or height); 0 hides them.
template <class Axis>
void SetSize(Worksheet& ws, const std::vector<Area>& areas, double size) {
  ws.CheckAllowed(Axis::Allowed(ws.Protection().options));
  for (const Area& a : areas)
    ChangeEach<Axis>(ws, a, [&](typename Axis::Info& info) {
      info.*Axis::kSize = size;
      info.hidden = size == 0;
    });
  MarkChanged(ws);
}

}  // namespace

void Range::Insert(int shift) const {
  Worksheet& ws = Parent();
  const Area a = FirstArea();
  const auto& opts = ws.Protection().options;
  if (a.IsEntireRows()) {
    ws.CheckAllowed(opts.allowInsertingRows);
    ws.InsertRowsAt(a.row1, a.Rows());
    FormatFromNeighbour<RowAxis>(ws, a);
  } else if (a.IsEntireColumns()) {
    ws.CheckAllowed(opts.allowInsertingColumns);
    ws.InsertColumnsAt(a.col1, a.Columns());
    FormatFromNeighbour<ColumnAxis>(ws, a);
  } else {
    ws.CheckAllowed(false);
    if (shift == 0) shift = DefaultShift(a, true);
    if (shift == xlShiftDown) {
      ws.InsertRowsAt(a.row1, a.Rows(), a.col1, a.col2);
      FormatFromNeighbour<RowAxis>(ws, a);
    } else {
      ws.InsertColumnsAt(a.col1, a.Columns(), a.row1, a.row2);
      FormatFromNeighbour<ColumnAxis>(ws, a);
    }
  }
  AfterChange(*this);
}

void Range::Delete(int shift) const {
  Worksheet& ws = Parent();
  const Area a = FirstArea();
  const auto& opts = ws.Protection().options;
  if (a.IsEntireRows()) {
    // Several areas of whole rows go at once, as the host deletes a selection of them.
    std::vector<std::pair<long, long>> runs;
    for (const Area& each : areas_)
      if (each.IsEntireRows()) runs.emplace_back(each.row1, each.row2);
    ws.CheckAllowed(opts.allowDeletingRows);
    ws.CheckWritable(areas_);
    ws.DeleteRowRuns(std::move(runs));
  } else if (a.IsEntireColumns()) {
    ws.CheckAllowed(opts.allowDeletingColumns);
    ws.CheckWritable({a});
    ws.DeleteColumnsAt(a.col1, a.Columns());
  } else {
    ws.CheckAllowed(false);
    if (shift == 0) shift = DefaultShift(a, false);
    if (shift == xlShiftUp) ws.DeleteRowsAt(a.row1, a.Rows(), a.col1, a.col2);
    else ws.DeleteColumnsAt(a.col1, a.Columns(), a.row1, a.row2);
  }
  AfterChange(*this);
}

// ---------- merge ----------

void Range::Merge(bool across) const {
  Worksheet& ws = Parent();
  ws.CheckAllowed(false);
  for (const Area& a : areas_) {
    std::vector<Area> parts;
    if (across) {
      for (long r = a.row1; r <= a.row2; ++r) parts.push_back(Area{r, a.col1, r, a.col2});
    } else {
      parts.push_back(a);
    }
    for (const Area& p : parts) {
      if (p.IsSingleCell()) continue;
      // The host keeps the top left value; the others are cleared.
      if (p.col2 > p.col1) ws.Store().ClearContentsIn(Area{p.row1, p.col1 + 1, p.row1, p.col2});
      if (p.row2 > p.row1) ws.Store().ClearContentsIn(Area{p.row1 + 1, p.col1, p.row2, p.col2});
      ws.AddMergedArea(p);
    }
  }
  MarkChanged(ws);
}

void Range::UnMerge() const {
  Worksheet& ws = Parent();
  ws.CheckAllowed(false);
  for (const Area& a : areas_) ws.RemoveMergedAreasIn(a);
  MarkChanged(ws);
}

Range Range::MergeArea() const {
  const Area& a = FirstArea();
  auto m = Parent().MergedAreaAt(a.row1, a.col1);
  return Range(sheet_, m ? *m : CellArea(a.row1, a.col1));
}

bool Range::MergeCells() const {
  const Area& a = FirstArea();
  auto m = Parent().MergedAreaAt(a.row1, a.col1);
  return m.has_value() && m->Contains(a);
}

void Range::SetMergeCells(bool merge) const {
  if (merge) Merge();
  else UnMerge();
}

// ---------- rows and columns ----------

bool Range::Hidden() const {
  const Area& a = FirstArea();
  const Worksheet& ws = Parent();
  if (a.IsEntireColumns() && !a.IsEntireRows()) {
    for (long c = a.col1; c <= a.col2; ++c)
      if (!ws.IsColumnHidden(c)) return false;
    return true;
  }
  for (long r = a.row1; r <= a.row2; ++r)
    if (!ws.IsRowHidden(r)) return false;
  return true;
}

void Range::SetHidden(bool hidden) const {
  Worksheet& ws = Parent();
  for (const Area& a : areas_) {
    if (a.IsEntireColumns() && !(a.IsEntireRows() && mode_ == Mode::Rows)) {
      ws.CheckAllowed(ws.Protection().options.allowFormattingColumns);
      ChangeEach<ColumnAxis>(ws, a, [&](ColumnInfo& info) { info.hidden = hidden; });
    } else if (a.IsEntireRows()) {
      ws.CheckAllowed(ws.Protection().options.allowFormattingRows);
      ws.SetRowsHidden(a.row1, a.row2, hidden);
    } else {
      throw HostError("不能设置类 Range 的 Hidden 属性");
    }
  }
  MarkChanged(ws);
}

double Range::ColumnWidth() const { return Parent().ColumnWidthOf(FirstArea().col1); }

void Range::SetColumnWidth(double width) const {
  Worksheet& ws = Parent();
  if (width < 0 || width > 255) throw HostError("不能设置类 Range 的 ColumnWidth 属性");
  SetSize<ColumnAxis>(ws, areas_, width);
}

double Range::RowHeight() const { return Parent().RowHeightOf(FirstArea().row1); }

void Range::SetRowHeight(double height) const {
  Worksheet& ws = Parent();
  if (height < 0 || height > 409) throw HostError("不能设置类 Range 的 RowHeight 属性");
  SetSize<RowAxis>(ws, areas_, height);
}

double Range::Left() const { return ColumnLeftPoints(Parent(), FirstArea().col1); }

double Range::Top() const { return RowTopPoints(Parent(), FirstArea().row1); }

double Range::Width() const {
  const Area& a = FirstArea();
  return ColumnLeftPoints(Parent(), a.col2 + 1) - ColumnLeftPoints(Parent(), a.col1);
}

double Range::Height() const {
  const Area& a = FirstArea();
  return RowTopPoints(Parent(), a.row2 + 1) - RowTopPoints(Parent(), a.row1);
}

void Range::AutoFit() const {
  // Columns fit their widest shown text (a wide character counts twice); rows go back to the
  // standard height.
  Worksheet& ws = Parent();
  for (const Area& a : areas_) {
    if (mode_ == Mode::Rows || (a.IsEntireRows() && !a.IsEntireColumns())) {
      for (long r = a.row1; r <= a.row2; ++r) {
        RowInfo info = ws.GetRowInfo(r);
        info.height = -1;
        ws.SetRowInfo(r, info);
      }
      continue;
    }
    std::map<long, double> widest;
    ws.Store().ForEachIn(a, [&](const CellEntry& e) {
      std::string text = ShownText(ws, e.row, e.col, e.value);
      double w = static_cast<double>(vb::LenB(text)) + 0.63;
      widest[e.col] = std::max(widest[e.col], w);
    });
    for (const auto& [c, w] : widest) {
      ColumnInfo info = ws.GetColumnInfo(c);
      info.width = std::min(255.0, w);
      ws.SetColumnInfo(c, info);
    }
  }
  MarkChanged(ws);
}

}  // namespace xl
