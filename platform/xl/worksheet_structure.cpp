// Inserting and deleting rows and columns of a worksheet: cells, row and column formats, merged
// areas, comments and shapes move together.
#include <algorithm>

#include "platform/xl/host_error.h"
#include "platform/xl/worksheet.h"

namespace xl {

namespace {

constexpr const char* kDataLossText = "为了防止可能的数据丢失，不能移去工作表中的非空白单元格。";
constexpr const char* kMergeCutText = "无法对合并单元格执行此操作。";

// One axis of the sheet seen as positions along it (rows, or columns), with the band of the other
// axis that moves.
struct Axis {
  bool rows;  // true: positions are rows, the band is columns
  // first picks the lower end of the area along the axis, otherwise the upper end.
  long Pos(const Area& a, bool first) const { return rows ? (first ? a.row1 : a.row2) : (first ? a.col1 : a.col2); }
  long BandLo(const Area& a) const { return rows ? a.col1 : a.row1; }
  long BandHi(const Area& a) const { return rows ? a.col2 : a.row2; }
  void SetPos(Area& a, long p1, long p2) const {
    if (rows) a.row1 = p1, a.row2 = p2;
    else a.col1 = p1, a.col2 = p2;
  }
};

// Where a position goes when n positions are inserted at `at`.
long AfterInsert(long p, long at, long n) { return p >= at ? p + n : p; }
// Where a position goes when positions d1…d2 are deleted; -1 when it is deleted.
long AfterDelete(long p, long d1, long d2) {
  // With 3 to 5 deleted, 2 stays 2, 4 gives -1 and 6 becomes 3.
  if (p < d1) return p;
  if (p > d2) return p - (d2 - d1 + 1);
  return -1;
}

// Moves the merged areas of the band; areas cut by the band's edge refuse the change.
void MoveMerges(std::vector<Area>& merges, const Axis& ax, long lo, long hi, long at, long n, bool insert) {
  long d2 = at + n - 1;
  // All areas are tested before one is moved, so a refusal leaves the list as it was.
  for (const Area& m : merges) {
    // An area that ends before the change stays where it is, so it may cross the band's edge
    // without harm.
    bool touches = ax.Pos(m, false) >= at;
    bool inBand = ax.BandLo(m) >= lo && ax.BandHi(m) <= hi;
    bool outOfBand = ax.BandHi(m) < lo || ax.BandLo(m) > hi;
    if (touches && !inBand && !outOfBand) throw HostError(kMergeCutText);
  }
  std::vector<Area> out;
  for (Area m : merges) {
    bool inBand = ax.BandLo(m) >= lo && ax.BandHi(m) <= hi;
    // What is left here lies beside the band or ends before the change, and is kept unmoved.
    if (!inBand) {
      out.push_back(m);
      continue;
    }
    long p1 = ax.Pos(m, true), p2 = ax.Pos(m, false);
    if (insert) {
      // Inserting inside a merged area makes it longer.
      long n1 = p1 >= at ? p1 + n : p1;
      long n2 = p2 >= at ? p2 + n : p2;
      ax.SetPos(m, n1, n2);
    } else {
      // A start inside the deleted stretch moves to the first position after it, and an end inside
      // it to the last position before it. Deleting 3 and 4 turns 2 to 5 into 2 to 3, and 4 to 6
      // into 3 to 4.
      long n1 = p1 < at ? p1 : (p1 > d2 ? p1 - n : at);
      long n2 = p2 < at ? p2 : (p2 > d2 ? p2 - n : at - 1);
      // An area deleted as a whole ends before it starts: 3 to 4 becomes 3 to 2 and is dropped.
      if (n2 < n1) continue;
      ax.SetPos(m, n1, n2);
    }
    // An area shrunk to one cell is no longer a merge.
    if (m.IsSingleCell()) continue;
    out.push_back(m);
  }
  merges = std::move(out);
}

// Rebuilds the map under the new positions, because keys of a map cannot be changed in place.
// Entries that were deleted (-1) or pushed past the limit fall away.
template <class Info>
void MoveInfos(std::map<long, Info>& infos, long at, long n, bool insert, long limit) {
  std::map<long, Info> out;
  for (const auto& [p, info] : infos) {
    long q = insert ? AfterInsert(p, at, n) : AfterDelete(p, at, at + n - 1);
    if (q >= 1 && q <= limit) out[q] = info;
  }
  infos = std::move(out);
}

}  // namespace

void Worksheet::InsertRowsAt(long row, long n, long col1, long col2) {
  if (n <= 0) return;
  bool dataLost = false;
  // Looks at the last n rows of the band, which would be pushed off the sheet: with 100 rows and n
  // = 3, rows 98 to 100. An insertion below row 98 moves fewer rows, so the search then starts at
  // the insertion row.
  cells_.ForEachIn(Area{std::max(row, kMaxRows - n + 1), col1, kMaxRows, col2},
                   [&](const CellEntry& e) { dataLost = dataLost || !e.value.IsEmpty() || e.formula; });
  if (dataLost) throw HostError(kDataLossText);
  // MoveMerges can still refuse, so it runs before cells, comments, rows and shapes are touched; a
  // refused insertion then leaves the sheet unchanged.
  MoveMerges(merges_, Axis{true}, col1, col2, row, n, true);
  cells_.InsertRows(row, n, col1, col2);
  std::map<std::pair<long, long>, CommentData> comments;
  for (auto& [pos, data] : comments_) {
    // The binding copies the key, so r can be moved without touching the old map.
    auto [r, c] = pos;
    if (c >= col1 && c <= col2) r = AfterInsert(r, row, n);
    // Comments pushed past the last row are dropped.
    if (r <= kMaxRows) comments[{r, c}] = data;
  }
  comments_ = std::move(comments);
  // Row formats and shapes belong to whole rows, so they move only when the band spans all
  // columns.
  if (col1 == 1 && col2 == kMaxColumns) {
    MoveInfos(rows_, row, n, true, kMaxRows);
    for (auto& s : shapes_) s->topLeftRow = AfterInsert(s->topLeftRow, row, n);
  }
}

void Worksheet::DeleteRowsAt(long row, long n, long col1, long col2) {
  if (n <= 0) return;
  // Cuts the count at the sheet's end, so that row + n - 1 is never past the last row.
  n = std::min(n, kMaxRows - row + 1);
  // The only step that can refuse by its own check, so it comes before the cells are deleted.
  MoveMerges(merges_, Axis{true}, col1, col2, row, n, false);
  cells_.DeleteRows(row, n, col1, col2);
  std::map<std::pair<long, long>, CommentData> comments;
  for (auto& [pos, data] : comments_) {
    auto [r, c] = pos;
    if (c >= col1 && c <= col2) r = AfterDelete(r, row, row + n - 1);
    // AfterDelete gives -1 for a comment in a deleted row, which drops it here.
    if (r >= 1) comments[{r, c}] = data;
  }
  comments_ = std::move(comments);
  if (col1 == 1 && col2 == kMaxColumns) {
    MoveInfos(rows_, row, n, false, kMaxRows);
    // Shapes whose top left row is deleted go first; otherwise the loop below would give them row
    // -1.
    std::erase_if(shapes_, [&](const auto& s) { return AfterDelete(s->topLeftRow, row, row + n - 1) < 0; });
    for (auto& s : shapes_) s->topLeftRow = AfterDelete(s->topLeftRow, row, row + n - 1);
  }
}

void Worksheet::InsertColumnsAt(long col, long n, long row1, long row2) {
  if (n <= 0) return;
  bool dataLost = false;
  // The same test as for rows, on the last n columns of the band.
  cells_.ForEachIn(Area{row1, std::max(col, kMaxColumns - n + 1), row2, kMaxColumns},
                   [&](const CellEntry& e) { dataLost = dataLost || !e.value.IsEmpty() || e.formula; });
  if (dataLost) throw HostError(kDataLossText);
  // Axis{false} makes positions columns and the band rows. As with rows, a refusal here comes
  // before the first change.
  MoveMerges(merges_, Axis{false}, row1, row2, col, n, true);
  cells_.InsertColumns(col, n, row1, row2);
  std::map<std::pair<long, long>, CommentData> comments;
  for (auto& [pos, data] : comments_) {
    auto [r, c] = pos;
    if (r >= row1 && r <= row2) c = AfterInsert(c, col, n);
    if (c <= kMaxColumns) comments[{r, c}] = data;
  }
  comments_ = std::move(comments);
  // Column formats and shapes move only when whole columns are inserted.
  if (row1 == 1 && row2 == kMaxRows) {
    MoveInfos(columns_, col, n, true, kMaxColumns);
    for (auto& s : shapes_) s->topLeftColumn = AfterInsert(s->topLeftColumn, col, n);
  }
}

void Worksheet::DeleteColumnsAt(long col, long n, long row1, long row2) {
  if (n <= 0) return;
  // Cuts the count at the last column, as DeleteRowsAt does for rows.
  n = std::min(n, kMaxColumns - col + 1);
  MoveMerges(merges_, Axis{false}, row1, row2, col, n, false);
  cells_.DeleteColumns(col, n, row1, row2);
  std::map<std::pair<long, long>, CommentData> comments;
  for (auto& [pos, data] : comments_) {
    auto [r, c] = pos;
    if (r >= row1 && r <= row2) c = AfterDelete(c, col, col + n - 1);
    if (c >= 1) comments[{r, c}] = data;
  }
  comments_ = std::move(comments);
  if (row1 == 1 && row2 == kMaxRows) {
    MoveInfos(columns_, col, n, false, kMaxColumns);
    // Removal comes before renumbering here too, since a deleted column has no new position.
    std::erase_if(shapes_, [&](const auto& s) { return AfterDelete(s->topLeftColumn, col, col + n - 1) < 0; });
    for (auto& s : shapes_) s->topLeftColumn = AfterDelete(s->topLeftColumn, col, col + n - 1);
  }
}

}  // namespace xl
