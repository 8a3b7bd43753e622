// Inserting and deleting rows and columns of a worksheet: cells, row and column formats, merged
// areas, comments, shapes, the areas of data validation rules and conditional formats, hyperlinks,
// the autofilter, tables, and the print area, print titles and manual page breaks move together.
#include <algorithm>

#include "platform/xl/model/calculation.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range_edit_arrays.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/table_columns.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

constexpr const char* kDataLossText = "为了防止可能的数据丢失，不能移去工作表中的非空白单元格。";
constexpr const char* kTableCutText = "此操作是不允许的。该操作试图移动工作表上表中的单元格。";

// One axis of the sheet seen as positions along it (rows, or columns), with the band of the other
// axis that moves.
struct Axis {
  bool rows;  // true: positions are rows, the band is columns
  long Pos(const Area& a, bool first) const { return rows ? (first ? a.row1 : a.row2) : (first ? a.col1 : a.col2); }
  long BandLo(const Area& a) const { return rows ? a.col1 : a.row1; }
  long BandHi(const Area& a) const { return rows ? a.col2 : a.row2; }
  void SetPos(Area& a, long p1, long p2) const {
    if (rows) a.row1 = p1, a.row2 = p2;
    else a.col1 = p1, a.col2 = p2;
  }
};

// Moves the merged areas of the band; areas cut by the band's edge refuse the change.
void MoveMerges(std::vector<Area>& merges, const Axis& ax, const StructureChange& c) {
  const long lo = c.bandLo, hi = c.bandHi;
  for (const Area& m : merges) {
    bool touches = ax.Pos(m, false) >= c.at;
    bool inBand = ax.BandLo(m) >= lo && ax.BandHi(m) <= hi;
    bool outOfBand = ax.BandHi(m) < lo || ax.BandLo(m) > hi;
    if (touches && !inBand && !outOfBand) throw HostError(kMergeCutText);
  }
  std::vector<Area> out;
  for (Area m : merges) {
    bool inBand = ax.BandLo(m) >= lo && ax.BandHi(m) <= hi;
    if (!inBand) {
      out.push_back(m);
      continue;
    }
    long p1 = ax.Pos(m, true), p2 = ax.Pos(m, false);
    if (!c.MovedSpan(p1, p2)) continue;
    // A merge cut down to one cell is a merge no more; one of a single cell the file gave stays.
    const bool single = m.IsSingleCell();
    ax.SetPos(m, p1, p2);
    if (m.IsSingleCell() && !single) continue;
    out.push_back(m);
  }
  merges = std::move(out);
}

// Refuses a change that would move or delete part of an array formula: one the edge of the moving
// band cuts through at or after the change, one an insert splits, one a delete takes part of. An
// array deleted whole goes with its cells. Data tables and arrays a program spills by itself are
// not arrays a person entered at once, and move as their cells move.
void RefuseArrayCut(const std::vector<ArrayFormulaData>& arrays, const Axis& ax, const StructureChange& c) {
  const long lo = c.bandLo, hi = c.bandHi;
  for (const ArrayFormulaData& a : arrays) {
    if (a.dataTable || !a.cellMetadata.empty()) continue;
    const long p1 = ax.Pos(a.area, true), p2 = ax.Pos(a.area, false);
    if (p2 < c.at || ax.BandHi(a.area) < lo || ax.BandLo(a.area) > hi) continue;
    const bool inBand = ax.BandLo(a.area) >= lo && ax.BandHi(a.area) <= hi;
    const bool cut = !inBand || (c.insert ? p1 < c.at : c.DeletesPartOf(p1, p2));
    if (cut) throw HostError(kArrayPartText);
  }
}

// Refuses a change of cells that would move part of a table: one whose moving band (the rows or
// columns shifted) takes some of its cells at or after the change and leaves others. A table the
// band holds whole moves, grows or shrinks with its rows (columns).
void RefuseTableCut(const std::vector<ListObjectData>& tables, const Axis& ax, const StructureChange& c) {
  for (const ListObjectData& t : tables) {
    if (ax.Pos(t.range, false) < c.at || ax.BandHi(t.range) < c.bandLo || ax.BandLo(t.range) > c.bandHi) continue;
    if (ax.BandLo(t.range) < c.bandLo || ax.BandHi(t.range) > c.bandHi) throw HostError(kTableCutText);
  }
}

// A rule's formula moved with the workbook's other formulas.
void MoveRuleText(std::string& formula, const std::string& home, const StructureChange& c) {
  if (formula.starts_with("=")) formula = MoveFormulaReferences(formula, home, c);
}

// A rule's formulas follow the change, and the cell they are written from follows its cell. When
// that cell is deleted, or pushed off the sheet, the formulas are first written from a cell that
// stays (the one after the deleted positions, or the one before them), as a copy there would write
// them; their references then move with the workbook's other formulas. Of a deletion of several
// runs, the runs after the cell's own have gone first, as deleting them one by one from the bottom
// up would have it.
template <class Rule>
void MoveRule(Rule& rule, const Axis& ax, const StructureChange& c, const std::string& home) {
  long& pos = ax.rows ? rule.anchorRow : rule.anchorCol;
  const long across = ax.rows ? rule.anchorCol : rule.anchorRow;
  const long limit = c.Limit();
  const bool inBand = across >= c.bandLo && across <= c.bandHi;
  const long run = inBand ? c.RunHolding(pos) : -1;
  const bool gone = inBand && (c.insert ? c.Moved(pos) > limit : run >= 0);
  long from = pos;
  if (gone && c.insert) from = c.at - 1;
  if (gone && !c.insert) {
    const DeletedRun r = c.Run(static_cast<std::size_t>(run));
    from = r.last + 1 <= limit ? r.last + 1 : r.first - 1;
  }
  if (!gone || from < 1) {
    // The cell stays (or every cell of the axis is pushed off, and the rule goes with its areas): the
    // formulas move as every other formula does.
    for (std::string* f : {&rule.formula1, &rule.formula2}) MoveRuleText(*f, home, c);
    if (inBand && from >= 1) pos = c.Moved(pos);
    return;
  }
  const long d = from - pos;
  const std::size_t k = c.insert ? 0 : static_cast<std::size_t>(run);
  const StructureChange after = c.insert ? StructureChange{} : c.Runs(k + 1, c.RunCount());
  const StructureChange upTo = c.insert ? c : c.Runs(0, k + 1);
  for (std::string* f : {&rule.formula1, &rule.formula2}) {
    if (!f->starts_with("=")) continue;
    if (!c.insert) MoveRuleText(*f, home, after);
    *f = ShiftFormulaText(*f, ax.rows ? d : 0, ax.rows ? 0 : d);
    MoveRuleText(*f, home, upTo);
  }
  pos = c.Moved(from);
}

// Moves the areas of the validation rules (and of the conditional formats) as the cells of the band
// move, and their formulas with them: the part of an area inside the band moves, the rest stays; a
// rule left without cells goes.
template <class Rule>
void MoveRuleAreas(std::vector<Rule>& rules, const Axis& ax, const StructureChange& c, const std::string& home) {
  const long lo = c.bandLo, hi = c.bandHi, limit = c.Limit();
  const Area band = ax.rows ? Area{1, lo, kMaxRows, hi} : Area{lo, 1, hi, kMaxColumns};
  for (Rule& rule : rules) {
    MoveRule(rule, ax, c, home);
    std::vector<Area> areas = SubtractArea(rule.areas, band);
    for (const Area& a : rule.areas) {
      Area part;
      if (!Intersect(a, band, part)) continue;
      long p1 = ax.Pos(part, true), p2 = ax.Pos(part, false);
      // A rule over whole columns (rows) stays over them.
      if (p1 == 1 && p2 == limit) {
        areas.push_back(part);
        continue;
      }
      if (!c.MovedSpan(p1, p2) || p1 > limit) continue;
      ax.SetPos(part, p1, std::min(p2, limit));
      areas.push_back(part);
    }
    rule.areas = std::move(areas);
  }
  std::erase_if(rules, [](const Rule& r) { return r.areas.empty(); });
}

template <class Info>
void MoveInfos(std::map<long, Info>& infos, const StructureChange& c) {
  std::map<long, Info> out;
  for (auto& [p, info] : infos) {
    const long q = c.Moved(p);
    if (q >= 1 && q <= c.Limit()) out.emplace_hint(out.end(), q, std::move(info));
  }
  infos = std::move(out);
}

// Inserting refuses when a filled cell of the sheet's edge would be pushed off it.
void RefuseDataLoss(const CellStore& cells, const Area& edge) {
  bool dataLost = false;
  cells.ForEachIn(edge, [&](const CellEntry& e) { dataLost = dataLost || !e.value.IsEmpty() || e.formula; });
  if (dataLost) throw HostError(kDataLossText);
}

// Moves the comments of the band lo…hi like the positions they stand at; those pushed past limit by
// an insert, or deleted, go.
void MoveComments(std::map<std::pair<long, long>, CommentData>& comments, const Axis& ax, const StructureChange& c) {
  std::map<std::pair<long, long>, CommentData> out;
  for (auto& [pos, data] : comments) {
    auto [row, col] = pos;
    long& p = ax.rows ? row : col;
    const long band = ax.rows ? col : row;
    if (band >= c.bandLo && band <= c.bandHi) p = c.Moved(p);
    if (c.insert ? p <= c.Limit() : p >= 1) out[{row, col}] = std::move(data);
  }
  comments = std::move(out);
}

// One edge of a shape along the changed axis: the position (row or column) it lies in and its offset
// into it, in points.
struct Edge {
  long pos = 1;
  double offset = 0;
};

Edge EdgeAt(const Worksheet& ws, const Axis& ax, double point) {
  const CellPoint p = ax.rows ? CellAtPoint(ws, 0, point) : CellAtPoint(ws, point, 0);
  return ax.rows ? Edge{p.row, p.rowOffset} : Edge{p.col, p.colOffset};
}

double PointOf(const Worksheet& ws, const Axis& ax, const Edge& e) {
  return (ax.rows ? RowTopPoints(ws, e.pos) : ColumnLeftPoints(ws, e.pos)) + e.offset;
}

// A shape and its near and far edges, found in the cells under it before a change and moved with
// them.
struct ShapeSpan {
  std::shared_ptr<Shape> shape;
  Edge nearEdge, farEdge;
};

// Where an edge goes: inserted positions at or before it push it on (a far edge lying on the
// insertion's first boundary stays: the shape ends where the new positions start); an edge inside
// deleted positions goes to the start of the first position after them.
Edge MoveEdge(Edge e, bool farEdge, const StructureChange& c) {
  if (c.insert) {
    if (e.pos > c.at || (e.pos == c.at && !(farEdge && e.offset == 0))) e.pos += c.count;
    return e;
  }
  if (c.RunHolding(e.pos) >= 0) return {c.MovedOrNext(e.pos), 0};
  e.pos = c.Moved(e.pos);
  return e;
}

// The shapes of the sheet as their cells move: a shape follows the positions under its top left
// corner; one that moves and sizes with its cells (Placement xlMoveAndSize, a chart excepted, which
// keeps its size as LibreOffice keeps it) follows with its far edge too, so it grows or shrinks with
// the positions inserted or deleted inside it; a free-floating one stays. A shape all of whose
// positions are deleted goes with them (all in one run: the runs of a deletion lie apart). Returns the
// spans to place once the positions have moved.
std::vector<ShapeSpan> ShapeSpansBefore(ShapeList& shapes, const Worksheet& ws, const Axis& ax,
                                        const StructureChange& c) {
  std::vector<ShapeSpan> spans;
  std::erase_if(shapes, [&](const std::shared_ptr<Shape>& s) {
    if (s->placement == xlFreeFloating) return false;
    const double nearPoint = ax.rows ? s->top : s->left;
    const double size = ax.rows ? s->height : s->width;
    ShapeSpan span{s, EdgeAt(ws, ax, nearPoint), EdgeAt(ws, ax, nearPoint + std::max(0.0, size))};
    const long last =
        span.farEdge.offset > 1e-9 || span.farEdge.pos == span.nearEdge.pos ? span.farEdge.pos : span.farEdge.pos - 1;
    if (const long run = c.RunHolding(span.nearEdge.pos); run >= 0 && last <= c.Run(static_cast<std::size_t>(run)).last)
      return true;
    span.nearEdge = MoveEdge(span.nearEdge, false, c);
    span.farEdge = MoveEdge(span.farEdge, true, c);
    spans.push_back(std::move(span));
    return false;
  });
  return spans;
}

// Sets a shape's place and size along one axis; a group's members, and theirs in the groups among
// them, keep their places within it (a group nests at most kGroupDepth deep).
void SetAlong(Shape& shape, const Axis& ax, double nearPoint, double size) {
  double& place = ax.rows ? shape.top : shape.left;
  double& extent = ax.rows ? shape.height : shape.width;
  if (auto* group = dynamic_cast<GroupShape*>(&shape)) {
    const double scale = extent > 0 ? size / extent : 1;
    for (auto& member : group->members) {
      const double memberPlace = ax.rows ? member->top : member->left;
      const double memberExtent = ax.rows ? member->height : member->width;
      SetAlong(*member, ax, nearPoint + (memberPlace - place) * scale, memberExtent * scale);
    }
  }
  place = nearPoint;
  extent = size;
}

void PlaceShapeSpans(const std::vector<ShapeSpan>& spans, const Worksheet& ws, const Axis& ax) {
  for (const ShapeSpan& span : spans) {
    Shape& s = *span.shape;
    const double nearPoint = PointOf(ws, ax, span.nearEdge);
    const bool sizes = s.placement == xlMoveAndSize && s.type != msoChart;
    const double size = sizes ? std::max(0.0, PointOf(ws, ax, span.farEdge) - nearPoint) : (ax.rows ? s.height : s.width);
    SetAlong(s, ax, nearPoint, size);
    const CellPoint cell = CellAtPoint(ws, s.left, s.top);
    s.topLeftRow = cell.row;
    s.topLeftColumn = cell.col;
  }
}

// Moves the print areas, the print titles and the manual page breaks as whole rows (columns) move;
// what is deleted whole goes. An area that spans every row (column) stays as it is.
void MovePageSetup(PageSetup& setup, const Axis& ax, const StructureChange& c) {
  const long limit = c.Limit();
  std::vector<Area> areas;
  for (Area a : setup.PrintAreas()) {
    long p1 = ax.Pos(a, true), p2 = ax.Pos(a, false);
    if (!(ax.rows ? a.IsEntireColumns() : a.IsEntireRows())) {
      if (!c.MovedSpan(p1, p2) || p1 > limit) continue;
      ax.SetPos(a, p1, std::min(p2, limit));
    }
    areas.push_back(a);
  }
  setup.SetPrintAreas(std::move(areas));
  auto [t1, t2] = ax.rows ? setup.TitleRows() : setup.TitleColumns();
  if (t1 > 0 && (!c.MovedSpan(t1, t2) || t1 > limit)) t1 = t2 = 0;
  if (ax.rows) setup.SetTitleRows(t1, std::min(t2, limit));
  else setup.SetTitleColumns(t1, std::min(t2, limit));
  const std::vector<long> breaks = ax.rows ? setup.RowBreaks() : setup.ColumnBreaks();
  for (long b : breaks) ax.rows ? setup.RemoveRowBreak(b) : setup.RemoveColumnBreak(b);
  for (long b : breaks) {
    const long q = c.Moved(b);
    if (q >= 2 && q <= limit) ax.rows ? setup.AddRowBreak(q) : setup.AddColumnBreak(q);
  }
}

// Moves an area lying inside the band lo…hi as its positions move; false when all of it is deleted
// or pushed past limit. An area reaching outside the band stays where it is.
bool MoveWholeArea(Area& a, const Axis& ax, const StructureChange& c) {
  if (ax.BandLo(a) < c.bandLo || ax.BandHi(a) > c.bandHi) return true;
  long p1 = ax.Pos(a, true), p2 = ax.Pos(a, false);
  if (!c.MovedSpan(p1, p2) || p1 > c.Limit()) return false;
  ax.SetPos(a, p1, std::min(p2, c.Limit()));
  return true;
}

// The criteria of an autofilter whose columns moved (the range's first column was first): each
// follows its column; those of a deleted column, or one pushed out of the range, go.
void MoveFilterColumns(AutoFilterData& filter, long first, const StructureChange& change) {
  std::erase_if(filter.columns, [&](FilterColumn& c) {
    if (c.colId < 0) return false;
    const long moved = change.Moved(first + c.colId);
    if (moved < filter.range.col1 || moved > filter.range.col2) return true;
    c.colId = moved - filter.range.col1;
    return false;
  });
}

// Moves hyperlinks, the autofilter, the tables and the array formulas with the cells they stand on;
// what is deleted whole goes.
void MoveSheetObjects(std::vector<HyperlinkData>& links, std::optional<AutoFilterData>& filter,
                      std::vector<ListObjectData>& tables, std::vector<ArrayFormulaData>& arrays, const Axis& ax,
                      const StructureChange& c) {
  std::erase_if(links, [&](HyperlinkData& h) { return !MoveWholeArea(h.area, ax, c); });
  std::erase_if(arrays, [&](ArrayFormulaData& a) { return !MoveWholeArea(a.area, ax, c); });
  if (filter) {
    const long first = filter->range.col1;
    const bool moves = ax.BandLo(filter->range) >= c.bandLo && ax.BandHi(filter->range) <= c.bandHi;
    if (!MoveWholeArea(filter->range, ax, c)) filter.reset();
    else if (moves && !ax.rows) MoveFilterColumns(*filter, first, c);
  }
  std::erase_if(tables, [&](ListObjectData& t) { return !MoveWholeArea(t.range, ax, c); });
}

// The names of the tables a delete takes whole: references to them read #REF! after it.
std::vector<std::string> TablesDeleted(const std::vector<ListObjectData>& tables, const Axis& ax,
                                       const StructureChange& c) {
  std::vector<std::string> names;
  for (const ListObjectData& t : tables) {
    Area moved = t.range;
    if (!MoveWholeArea(moved, ax, c)) names.push_back(t.name);
  }
  return names;
}

// Moves the marks a file gave cells with their cells; those of deleted cells go.
void MoveCellMarks(CellMarkMap& marks, const Axis& ax, const StructureChange& c) {
  CellMarkMap moved;
  for (auto& [cell, m] : marks)
    if (MoveWholeArea(m.area, ax, c)) moved.emplace(std::pair{m.area.row1, m.area.col1}, std::move(m));
  marks.swap(moved);
}

// Moves the cells of the band, and with whole rows their row formats.
void MoveCells(CellStore& cells, const StructureChange& c) {
  const bool rows = c.kind == StructureChange::Kind::Rows;
  if (rows && !c.insert && c.RunCount() > 1) {
    std::vector<std::pair<long, long>> runs;
    for (std::size_t i = 0; i < c.RunCount(); ++i) runs.emplace_back(c.Run(i).first, c.Run(i).last);
    cells.DeleteRowRuns(runs);
  } else if (rows) {
    if (c.insert) cells.InsertRows(c.at, c.count, c.bandLo, c.bandHi);
    else cells.DeleteRows(c.at, c.count, c.bandLo, c.bandHi);
  } else {
    if (c.insert) cells.InsertColumns(c.at, c.count, c.bandLo, c.bandHi);
    else cells.DeleteColumns(c.at, c.count, c.bandLo, c.bandHi);
  }
}

}  // namespace

void Worksheet::ShowAllData() {
  if (!autoFilter_) throw HostError("Worksheet 类的 ShowAllData 方法无效");
  std::erase_if(autoFilter_->columns, [](const FilterColumn& c) { return c.colId >= 0; });
  for (long row = autoFilter_->range.row1 + 1; row <= autoFilter_->range.row2; ++row) {
    RowInfo info = GetRowInfo(row);
    if (!info.hidden) continue;
    info.hidden = false;
    SetRowInfo(row, info);
  }
}

void Worksheet::CheckRowsDeletable(long row, long n) const {
  RefuseArrayCut(arrayFormulas_, Axis{true}, StructureChange::Lines(true, false, Name(), row, n, 1, kMaxColumns));
}

void Worksheet::InsertRowsAt(long row, long n, long col1, long col2) {
  if (n <= 0) return;
  RefuseDataLoss(cells_, Area{std::max(row, kMaxRows - n + 1), col1, kMaxRows, col2});
  MoveLines(StructureChange::Lines(true, true, Name(), row, n, col1, col2));
}

void Worksheet::DeleteRowsAt(long row, long n, long col1, long col2) {
  if (n <= 0) return;
  MoveLines(StructureChange::Lines(true, false, Name(), row, std::min(n, kMaxRows - row + 1), col1, col2));
}

void Worksheet::DeleteRowRuns(std::vector<std::pair<long, long>> runs) {
  // From the top down, overlapping and neighbouring runs as one, none past the last row.
  std::erase_if(runs, [](const auto& r) { return r.first < 1 || r.second < r.first || r.first > kMaxRows; });
  std::sort(runs.begin(), runs.end());
  std::vector<std::pair<long, long>> merged;
  for (auto [first, last] : runs) {
    last = std::min(last, kMaxRows);
    if (!merged.empty() && first <= merged.back().second + 1) merged.back().second = std::max(merged.back().second, last);
    else merged.emplace_back(first, last);
  }
  if (merged.empty()) return;
  MoveLines(StructureChange::DeletedRows(Name(), merged));
}

void Worksheet::InsertColumnsAt(long col, long n, long row1, long row2) {
  if (n <= 0) return;
  RefuseDataLoss(cells_, Area{row1, std::max(col, kMaxColumns - n + 1), row2, kMaxColumns});
  MoveLines(StructureChange::Lines(false, true, Name(), col, n, row1, row2));
}

void Worksheet::DeleteColumnsAt(long col, long n, long row1, long row2) {
  if (n <= 0) return;
  MoveLines(StructureChange::Lines(false, false, Name(), col, std::min(n, kMaxColumns - col + 1), row1, row2));
}

void Worksheet::MoveLines(const StructureChange& lines) {
  RefuseUnmovableReferences(*this, lines);
  const Axis ax{lines.kind == StructureChange::Kind::Rows};
  RefuseArrayCut(arrayFormulas_, ax, lines);
  RefuseTableCut(listObjects_, ax, lines);
  StructureChange change = lines;
  change.tables = TablesDeleted(listObjects_, ax, lines);
  const std::vector<ListObjectData> tablesBefore = TablesBeforeLines(*this);
  MoveMerges(merges_, ax, lines);
  MoveCells(cells_, lines);
  MoveComments(comments_, ax, lines);
  MoveRuleAreas(validations_, ax, change, Name());
  MoveRuleAreas(formatConditions_, ax, change, Name());
  MoveSheetObjects(hyperlinks_, autoFilter_, listObjects_, arrayFormulas_, ax, lines);
  MoveCellMarks(cellMarks_, ax, lines);
  if (lines.bandLo == 1 && lines.bandHi == change.BandLimit()) {
    // The shapes' edges are found in the cells as they stand, and placed again once the rows
    // (columns) and their sizes have moved.
    const std::vector<ShapeSpan> spans = ShapeSpansBefore(shapes_, *this, ax, lines);
    if (ax.rows) MoveInfos(rows_, lines);
    else MoveInfos(columns_, lines);
    PlaceShapeSpans(spans, *this, ax);
    MovePageSetup(pageSetup_, ax, lines);
  }
  // Every formula of the workbook that refers to the moved cells follows them, and so does every
  // chart's series; the sheet's own rules moved above, with their anchors.
  MoveWorkbookReferences(*this, change);
  if (Parent()) MoveChartSeries(*Parent(), change);
  FollowTableLines(*this, change, tablesBefore);
}

}  // namespace xl
