/*
 * Keeps a worksheet's cells as sorted rows of sorted cell arrays, searched by bisection after a
 * look at the last row and last cell. A cell holds its number or a text pool slot; formula texts
 * and character runs sit in maps beside the rows, keyed by place and by slot, so removing,
 * overwriting or moving a cell has to bring those maps along. Value changes stamp their column,
 * and are noted for the recalculation while noting is on. Column changes and partial row changes
 * lift cells out with Take and return them with Put, while whole rows are renumbered in place.
 */
#include "platform/xl/model/cell_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace xl {

// ---------- CellRow ----------

CellRow::CellRow(const CellRow& o) : row_(o.row_), size_(o.size_), cap_(0) {
  // A copy carries no spare room: a source with 3 cells and room for 8 gives a copy with room for
  // 3, and a heap row with at most one cell is copied into inline form.
  if (o.cap_ == 0 || size_ <= 1) {
    if (size_) inline_ = *o.Data();
    return;
  }
  heap_ = static_cast<Cell*>(std::malloc(sizeof(Cell) * size_));
  if (!heap_) throw std::bad_alloc();
  std::memcpy(heap_, o.heap_, sizeof(Cell) * size_);
  cap_ = size_;
}

CellRow::CellRow(CellRow&& o) noexcept : row_(o.row_), size_(o.size_), cap_(o.cap_) {
  if (cap_) heap_ = o.heap_;
  else inline_ = o.inline_;
  // With cap_ at 0 the source no longer owns the heap block, so its destructor frees nothing.
  o.size_ = o.cap_ = 0;
}

// Swaps field by field because cap_ decides on each side which union member is live: o's content
// waits in tmp while this row's goes to o.
void CellRow::Swap(CellRow& o) noexcept {
  CellRow tmp(std::move(o));
  o.row_ = row_, o.size_ = size_, o.cap_ = cap_;
  if (cap_) o.heap_ = heap_;
  else o.inline_ = inline_;
  row_ = tmp.row_, size_ = tmp.size_, cap_ = tmp.cap_;
  if (cap_) heap_ = tmp.heap_;
  else inline_ = tmp.inline_;
  // tmp still names the block this row now owns; without the reset its destructor would free it.
  tmp.size_ = tmp.cap_ = 0;
}

// Taking o by value puts the copy, with its allocation that may throw, before this row is touched.
// The old cells leave with o, whose destructor frees them.
CellRow& CellRow::operator=(CellRow o) noexcept {
  Swap(o);
  return *this;
}

CellRow::~CellRow() {
  if (cap_) std::free(heap_);
}

namespace {
bool ColumnLess(const Cell& c, long col) { return c.col < col; }
}  // namespace

Cell* CellRow::Find(long col) {
  // Cells are mostly reached in column order: the last cell of the row goes first.
  if (size_ == 0 || Data()[size_ - 1].col < col) return nullptr;
  Cell* it = Data()[size_ - 1].col == col ? end() - 1 : std::lower_bound(begin(), end(), col, ColumnLess);
  return it != end() && it->col == col ? it : nullptr;
}

const Cell* CellRow::Find(long col) const { return const_cast<CellRow*>(this)->Find(col); }

// Finds the sorted place, makes room and shifts the cells behind it one to the right. The
// reference points into the row's storage, so adding or erasing another cell may leave it stale.
Cell& CellRow::At(long col) {
  if (col < 1 || col > kMaxColumns) throw std::out_of_range("column outside the sheet");
  Cell* it = size_ > 0 && Data()[size_ - 1].col < col ? end() : std::lower_bound(begin(), end(), col, ColumnLess);
  if (it != end() && it->col == col) return *it;
  // Kept as an index because growing may move the array and leave the pointer dangling.
  std::size_t pos = static_cast<std::size_t>(it - begin());
  if (cap_ == 0 && size_ == 1) {
    // The inline cell moves to the heap with room for more.
    Cell one = inline_;
    Cell* grown = static_cast<Cell*>(std::malloc(sizeof(Cell) * 2));
    if (!grown) throw std::bad_alloc();
    grown[0] = one;
    // heap_ shares its storage with inline_, so the cell has to be in the new block before this
    // write.
    heap_ = grown;
    cap_ = 2;
  } else if (cap_ != 0 && size_ == cap_) {
    // Rows grow slowly while short (sheets are mostly narrow) and by half once wider.
    std::size_t want = cap_ < 8 ? cap_ + 2 : cap_ + cap_ / 2;
    // From 2 the room goes to 4, 6, 8, then 12 and 18. The limit is enough: columns are distinct
    // and lie in 1 to kMaxColumns, so a row that full finds its column above.
    want = std::min<std::size_t>(want, kMaxColumns);
    // A failed realloc leaves the old block valid, so heap_ changes only after the check.
    Cell* grown = static_cast<Cell*>(std::realloc(heap_, sizeof(Cell) * want));
    if (!grown) throw std::bad_alloc();
    heap_ = grown;
    cap_ = static_cast<std::uint16_t>(want);
  }
  Cell* cells = Data();
  std::memmove(cells + pos + 1, cells + pos, sizeof(Cell) * (size_ - pos));
  ++size_;
  Cell& c = cells[pos];
  c.v.i = 0;
  c.style = kDefaultStyle;
  c.col = static_cast<std::uint16_t>(col);
  c.type = Cell::kEmpty;
  c.flags = 0;
  return c;
}

// Counts of 0 and 1 need nothing, as the inline cell covers them, and a count within the present
// room is ignored, so this does not shrink a row.
void CellRow::Reserve(std::size_t n) {
  n = std::min<std::size_t>(n, kMaxColumns);
  if (n <= 1 || n <= cap_) return;
  Cell* grown = static_cast<Cell*>(std::malloc(sizeof(Cell) * n));
  if (!grown) throw std::bad_alloc();
  // Copied before heap_ is written, because without a heap block the row's cell lies in that same
  // storage.
  if (size_) std::memcpy(grown, Data(), sizeof(Cell) * size_);
  if (cap_) std::free(heap_);
  heap_ = grown;
  cap_ = static_cast<std::uint16_t>(n);
}

void CellRow::Fit() {
  if (cap_ == 0 || cap_ == size_) return;
  if (size_ <= 1) {
    // The pointer is saved first, since writing inline_ overwrites heap_.
    Cell* cells = heap_;
    if (size_) inline_ = cells[0];
    std::free(cells);
    cap_ = 0;
    return;
  }
  // Shrinking in place: a failed realloc leaves the block as it was.
  if (Cell* fitted = static_cast<Cell*>(std::realloc(heap_, sizeof(Cell) * size_))) {
    heap_ = fitted;
    cap_ = size_;
  }
}

// The room stays as it is: a heap row left with one cell or none remains on the heap until Fit.
void CellRow::Erase(long col) {
  Cell* it = Find(col);
  if (!it) return;
  Cell* cells = Data();
  std::size_t pos = static_cast<std::size_t>(it - cells);
  std::memmove(cells + pos, cells + pos + 1, sizeof(Cell) * (size_ - pos - 1));
  --size_;
}

// Compacts in place: kept is the next slot to write and trails i, so the column order stays. With
// columns 1, 2, 3 and column 2 bare, cell 3 moves to slot 1 and size_ becomes 2. No text needs
// releasing, since a string cell is not bare.
void CellRow::DropBare(long col1, long col2) {
  Cell* cells = Data();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    const Cell& c = cells[i];
    const bool bare = c.col >= col1 && c.col <= col2 && c.style == kDefaultStyle && c.type == Cell::kEmpty &&
                      !(c.flags & Cell::kHasFormula);
    if (bare) continue;
    if (kept != i) cells[kept] = c;
    ++kept;
  }
  size_ = static_cast<std::uint16_t>(kept);
}

// ---------- CellStore: cells ----------

namespace {
bool RowLess(const CellRow& r, long row) { return r.Row() < row; }
}  // namespace

const Cell* CellStore::FindCell(long row, long col) const {
  // Rows are mostly made and reached in order (a file read, a fill): the last row goes first.
  if (rows_.empty() || rows_.back().Row() < row) return nullptr;
  if (rows_.back().Row() == row) return rows_.back().Find(col);
  auto it = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
  if (it == rows_.end() || it->Row() != row) return nullptr;
  return it->Find(col);
}

Cell* CellStore::FindCell(long row, long col) {
  return const_cast<Cell*>(static_cast<const CellStore*>(this)->FindCell(row, col));
}

// Appending is the quick path; a row landing between others is inserted at its sorted place and
// moves the row headers behind it. The reference may go stale with the next cell made or erased.
Cell& CellStore::MakeCell(long row, long col) {
  if (row < 1 || row > kMaxRows) throw std::out_of_range("row outside the sheet");
  if (rows_.empty() || rows_.back().Row() < row) {
    CellRow& made = rows_.emplace_back(row);
    // The exchange gives the expected count to this row alone; with none announced it is 0 and
    // Reserve does nothing.
    made.Reserve(std::exchange(expectedCells_, 0));
    return made.At(col);
  }
  if (rows_.back().Row() == row) return rows_.back().At(col);
  auto it = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
  if (it == rows_.end() || it->Row() != row) it = rows_.insert(it, CellRow(row));
  return it->At(col);
}

// Dropping the count keeps it from reaching a later row when the announced row stored no cells and
// so was not made.
void CellStore::EndRowCells(long row) {
  expectedCells_ = 0;
  if (!rows_.empty() && rows_.back().Row() == row) rows_.back().Fit();
}

// Takes the cell out with its text slot, runs and formula, and the row once it is empty, since
// Bounds reads the first and last cell of each row. It leaves no note or stamp; callers that
// change a value or move cells see to that.
void CellStore::EraseCell(long row, long col) {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
  if (it == rows_.end() || it->Row() != row) return;
  if (Cell* c = it->Find(col)) {
    ReleaseString(*c);
    if (c->flags & Cell::kHasFormula) formulas_.erase(Key(row, col));
  }
  it->Erase(col);
  if (it->Empty()) rows_.erase(it);
}

// The runs go while v.s still names their slot; left behind, they would attach to a later text
// given the same slot number. v keeps its old content for the caller to overwrite or drop.
void CellStore::ReleaseString(Cell& cell) {
  if (cell.type != Cell::kString) return;
  cell.flags &= static_cast<std::uint8_t>(~Cell::kBlanksUnmarked);
  if (!runs_.empty()) runs_.erase(cell.v.s);
  texts_.Release(cell.v.s);
  cell.type = Cell::kEmpty;
}

// A cell that already holds a text keeps its slot, so the old runs have to be erased here. The
// formula flag is left to the callers.
void CellStore::AssignText(Cell& cell, std::string_view text) {
  cell.flags &= static_cast<std::uint8_t>(~Cell::kBlanksUnmarked);
  if (cell.type == Cell::kString) {
    texts_.Set(cell.v.s, text);
    if (!runs_.empty()) runs_.erase(cell.v.s);
    return;
  }
  cell.v.s = texts_.Add(text);
  cell.type = Cell::kString;
}

// Texts branch off before ReleaseString so that a slot in use can be kept. Otherwise the old text
// goes first, because the write to v would lose its slot number. A Long 5 is stored as 5.0 and
// reads back as a Double, while a Currency keeps its scaled integer. Kinds not listed become
// kEmpty.
void CellStore::Assign(Cell& cell, const vb::Variant& value) {
  if (value.IsString()) return AssignText(cell, value.AsString());
  ReleaseString(cell);
  if (value.IsLong()) {
    cell.v.d = static_cast<double>(value.AsLong());
    cell.type = Cell::kNumber;
  } else if (value.IsDouble()) {
    cell.v.d = value.AsDouble();
    cell.type = Cell::kNumber;
  } else if (value.IsCurrency()) {
    cell.v.i = value.AsCurrency().scaled;
    cell.type = Cell::kCurrency;
  } else if (value.IsDate()) {
    cell.v.d = value.AsDateSerial();
    cell.type = Cell::kDate;
  } else if (value.IsBool()) {
    cell.v.i = value.AsBool() ? 1 : 0;
    cell.type = Cell::kBool;
  } else if (value.IsError()) {
    cell.v.i = value.AsErrorCode();
    cell.type = Cell::kError;
  } else {
    cell.v.i = 0;
    cell.type = Cell::kEmpty;
  }
}

vb::Variant CellStore::ValueOf(const Cell& c) const {
  switch (c.type) {
    case Cell::kNumber: return vb::Variant(c.v.d);
    case Cell::kCurrency: return vb::Variant(vb::CurrencyValue{c.v.i});
    case Cell::kDate: return vb::Variant::Date(c.v.d);
    case Cell::kBool: return vb::Variant(c.v.i != 0);
    case Cell::kString: return vb::Variant(std::string(texts_.At(c.v.s)));
    case Cell::kError: return vb::Variant::Error(static_cast<int>(c.v.i));
    default: return vb::Variant();
  }
}

vb::Variant CellStore::Value(long row, long col) const {
  const Cell* c = FindCell(row, col);
  return c ? ValueOf(*c) : vb::Variant();
}

bool CellStore::HasValue(long row, long col) const {
  const Cell* c = FindCell(row, col);
  // A formula whose last result was empty still counts; a cell with a style alone does not.
  return c && (c->type != Cell::kEmpty || (c->flags & Cell::kHasFormula));
}

StyleId CellStore::Style(long row, long col) const {
  const Cell* c = FindCell(row, col);
  return c ? c->style : kDefaultStyle;
}

const std::string* CellStore::Formula(long row, long col) const {
  const Cell* c = FindCell(row, col);
  if (!c || !(c->flags & Cell::kHasFormula)) return nullptr;
  auto it = formulas_.find(Key(row, col));
  return it == formulas_.end() ? nullptr : &it->second;
}

void CellStore::SetValue(long row, long col, const vb::Variant& value) {
  // An array counts as blank too. Blanks leave before ConstantCell, so writing one to a missing
  // cell stores nothing.
  bool blank = value.IsEmpty() || value.IsNull() || value.IsArray();
  if (blank) {
    ClearContents(row, col);
    return;
  }
  Assign(ConstantCell(row, col), value);
  NoteCell(row, col);
}

// A text of length zero is still stored as a string cell; it does not clear the cell.
void CellStore::SetText(long row, long col, std::string text) {
  AssignText(ConstantCell(row, col), text);
  NoteCell(row, col);
}

Cell& CellStore::ConstantCell(long row, long col) {
  Cell& c = MakeCell(row, col);
  if (c.flags & Cell::kHasFormula) {
    formulas_.erase(Key(row, col));
    c.flags &= static_cast<std::uint8_t>(~Cell::kHasFormula);
  }
  return c;
}

// The flag and the entry in formulas_ are set together, because readers test the flag before they
// look up the text. Null and arrays are kept as an empty result, and the flag then keeps the cell
// from being dropped as bare.
void CellStore::SetFormula(long row, long col, const std::string& formula, const vb::Variant& value) {
  Cell& c = MakeCell(row, col);
  Assign(c, value.IsNull() || value.IsArray() ? vb::Variant() : value);
  c.flags |= Cell::kHasFormula;
  formulas_[Key(row, col)] = formula;
  NoteCell(row, col);
}

void CellStore::SetFormulaValue(long row, long col, const vb::Variant& value) {
  Cell* c = FindCell(row, col);
  // A result that arrives after the formula was replaced by a constant is ignored.
  if (!c || !(c->flags & Cell::kHasFormula)) return;
  Assign(*c, value.IsNull() || value.IsArray() ? vb::Variant() : value);
  Stamp(col);
}

void CellStore::SetStyle(long row, long col, StyleId style) {
  if (style == kDefaultStyle) {
    // A missing cell already reads as the default style, so none is made for it, and a cell
    // holding nothing else is removed. No value changes, hence no note or stamp.
    Cell* c = FindCell(row, col);
    if (!c) return;
    c->style = style;
    if (c->type == Cell::kEmpty && !(c->flags & Cell::kHasFormula)) EraseCell(row, col);
    return;
  }
  MakeCell(row, col).style = style;
}

void CellStore::ClearContents(long row, long col) {
  Cell* c = FindCell(row, col);
  if (!c) return;
  NoteCell(row, col);
  if (c->style == kDefaultStyle) {
    EraseCell(row, col);
    return;
  }
  ReleaseString(*c);
  if (c->flags & Cell::kHasFormula) formulas_.erase(Key(row, col));
  c->flags = 0;
  c->type = Cell::kEmpty;
  c->v.i = 0;
}

// Empties the cells where they stand and leaves the removal to DropBareCellsIn, since erasing here
// would shift the cells and rows being walked.
void CellStore::ClearContentsIn(const Area& a) {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), a.row1, RowLess);
  for (; it != rows_.end() && it->Row() <= a.row2; ++it) {
    Cell* c = std::lower_bound(it->begin(), it->end(), a.col1, ColumnLess);
    for (; c != it->end() && c->col <= a.col2; ++c) {
      NoteCell(it->Row(), c->col);
      ReleaseString(*c);
      if (c->flags & Cell::kHasFormula) formulas_.erase(Key(it->Row(), c->col));
      c->flags = 0;
      c->type = Cell::kEmpty;
      c->v.i = 0;
    }
  }
  DropBareCellsIn(a);
}

// Each row is thinned first, then remove_if closes the gaps between rows in one sweep, instead of
// moving the later rows once for each emptied one.
void CellStore::DropBareCellsIn(const Area& a) {
  const auto first = std::lower_bound(rows_.begin(), rows_.end(), a.row1, RowLess);
  auto last = first;
  for (; last != rows_.end() && last->Row() <= a.row2; ++last) last->DropBare(a.col1, a.col2);
  rows_.erase(std::remove_if(first, last, [](const CellRow& r) { return r.Empty(); }), last);
}

void CellStore::Erase(long row, long col) {
  if (FindCell(row, col)) NoteCell(row, col);
  EraseCell(row, col);
}

void CellStore::Clear() {
  if (noting_) changes_.everything = true;
  // The count goes on rather than starting again, so an index built before the clear cannot meet
  // its old stamp a second time.
  movedStamp_ = ++lastStamp_;
  rows_.clear();
  texts_.Clear();
  formulas_.clear();
  runs_.clear();
}

const CharacterRuns* CellStore::Runs(const Cell& cell) const {
  if (cell.type != Cell::kString || runs_.empty()) return nullptr;
  auto it = runs_.find(cell.v.s);
  return it == runs_.end() ? nullptr : &it->second;
}

const CharacterRuns* CellStore::Runs(long row, long col) const {
  const Cell* c = FindCell(row, col);
  return c ? Runs(*c) : nullptr;
}

// A formula's text result is refused although it is a string. The value stays the same, so no note
// or stamp is left.
bool CellStore::SetRuns(long row, long col, CharacterRuns runs) {
  const Cell* c = FindCell(row, col);
  if (!c || c->type != Cell::kString || (c->flags & Cell::kHasFormula)) return false;
  if (runs.empty()) runs_.erase(c->v.s);
  else runs_[c->v.s] = std::move(runs);
  return true;
}

void CellStore::SetBlanksUnmarked(long row, long col) {
  Cell* c = FindCell(row, col);
  if (c && c->type == Cell::kString && !(c->flags & Cell::kHasFormula)) c->flags |= Cell::kBlanksUnmarked;
}

// ---------- walking ----------

CellEntry CellStore::Entry(long row, const Cell& c) const {
  CellEntry e;
  e.row = row;
  e.col = c.col;
  e.value = ValueOf(c);
  e.style = c.style;
  if (c.flags & Cell::kHasFormula) {
    auto it = formulas_.find(Key(row, c.col));
    // Points into formulas_, whose map nodes stay put while others come and go; the pointer ends
    // when this formula is erased.
    if (it != formulas_.end()) e.formula = &it->second;
  }
  return e;
}

// The visitor must not add or remove cells, since both loops hold iterators into the rows.
void CellStore::ForEach(const std::function<void(const CellEntry&)>& visit) const {
  for (const CellRow& r : rows_)
    for (const Cell& c : r) visit(Entry(r.Row(), c));
}

void CellStore::RestyleIn(const Area& a, const std::function<StyleId(StyleId)>& restyle) {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), a.row1, RowLess);
  for (; it != rows_.end() && it->Row() <= a.row2; ++it) {
    Cell* c = std::lower_bound(it->begin(), it->end(), a.col1, ColumnLess);
    for (; c != it->end() && c->col <= a.col2; ++c) c->style = restyle(c->style);
  }
  DropBareCellsIn(a);
}

// Dates and numbers both use v.d, so changing the type is enough. The area is noted as a whole,
// whether or not it holds a date.
void CellStore::DatesToNumbersIn(const Area& a) {
  NoteArea(a);
  auto it = std::lower_bound(rows_.begin(), rows_.end(), a.row1, RowLess);
  for (; it != rows_.end() && it->Row() <= a.row2; ++it) {
    Cell* c = std::lower_bound(it->begin(), it->end(), a.col1, ColumnLess);
    for (; c != it->end() && c->col <= a.col2; ++c)
      if (c->type == Cell::kDate) c->type = Cell::kNumber;
  }
}

void CellStore::ForEachIn(const Area& a, const std::function<void(const CellEntry&)>& visit) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), a.row1, RowLess);
  for (; it != rows_.end() && it->Row() <= a.row2; ++it) {
    const Cell* c = std::lower_bound(it->begin(), it->end(), a.col1, ColumnLess);
    for (; c != it->end() && c->col <= a.col2; ++c) visit(Entry(it->Row(), *c));
  }
}

bool CellStore::AnyValueIn(const Area& a) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), a.row1, RowLess);
  for (; it != rows_.end() && it->Row() <= a.row2; ++it) {
    const Cell* c = std::lower_bound(it->begin(), it->end(), a.col1, ColumnLess);
    for (; c != it->end() && c->col <= a.col2; ++c)
      if (c->type != Cell::kEmpty || (c->flags & Cell::kHasFormula)) return true;
  }
  return false;
}

// Undoes Key: row 3, column 2 is kept as 3 * 65536 + 2 = 196610, from which the shift gives 3 and
// the mask 2. With the row in the high bits, map order is row order, then column order.
void CellStore::ForEachFormula(
    const std::function<void(long row, long col, const std::string& formula)>& visit) const {
  for (const auto& [key, text] : formulas_)
    visit(static_cast<long>(key >> 16), static_cast<long>(key & 0xFFFF), text);
}

bool CellStore::Bounds(Area& out) const {
  if (rows_.empty()) return false;
  // Starts at opposite extremes so that the first row narrows both. Sorted cells make a row's ends
  // its extent: rows over columns 3 to 5 and 2 to 4 give 2 to 5.
  long c1 = kMaxColumns, c2 = 1;
  for (const CellRow& r : rows_) {
    c1 = std::min<long>(c1, r.begin()->col);
    c2 = std::max<long>(c2, (r.end() - 1)->col);
  }
  out = Area{rows_.front().Row(), c1, rows_.back().Row(), c2};
  return true;
}

std::size_t CellStore::CellCount() const {
  std::size_t n = 0;
  for (const CellRow& r : rows_) n += r.Size();
  return n;
}

// ---------- structure ----------

std::vector<CellStore::Loose> CellStore::Take(const Area& a) {
  // Copies texts and runs out and moves the formulas, then erases in a second loop, since erasing
  // shifts what is being walked. The slot number in a lifted cell is stale afterwards; Put adds
  // the text anew.
  std::vector<Loose> out;
  auto it = std::lower_bound(rows_.begin(), rows_.end(), a.row1, RowLess);
  for (; it != rows_.end() && it->Row() <= a.row2; ++it) {
    const Cell* c = std::lower_bound(it->begin(), it->end(), a.col1, ColumnLess);
    for (; c != it->end() && c->col <= a.col2; ++c) {
      Loose l{it->Row(), c->col, *c, {}, {}, {}};
      if (c->type == Cell::kString) l.text = texts_.At(c->v.s);
      if (const CharacterRuns* runs = Runs(*c)) l.runs = *runs;
      if (c->flags & Cell::kHasFormula) {
        auto f = formulas_.find(Key(it->Row(), c->col));
        if (f != formulas_.end()) l.formula = std::move(f->second);
      }
      out.push_back(std::move(l));
    }
  }
  for (const Loose& l : out) EraseCell(l.row, l.col);
  return out;
}

// Writes over the target without releasing what it held, so the places have to be empty; Shift and
// its callers lift those cells out first. Positions outside the sheet are skipped, which drops
// cells pushed over the edge: Take has already released their texts and formulas.
void CellStore::Put(std::vector<Loose>& cells) {
  for (Loose& l : cells) {
    if (l.row < 1 || l.row > kMaxRows || l.col < 1 || l.col > kMaxColumns) continue;
    Cell& c = MakeCell(l.row, l.col);
    c = l.cell;
    // The copied cell brought its old column along, which is wrong after a column shift.
    c.col = static_cast<std::uint16_t>(l.col);
    if (l.cell.type == Cell::kString) {
      c.v.s = texts_.Add(l.text);
      if (!l.runs.empty()) runs_[c.v.s] = std::move(l.runs);
    }
    if (l.cell.flags & Cell::kHasFormula) formulas_[Key(l.row, l.col)] = std::move(l.formula);
  }
}

// position picks the field to move, so one routine serves rows and columns. The whole area is
// lifted out before the first cell goes back, so none lands on a cell still waiting to move.
void CellStore::Shift(const Area& area, long Loose::*position, long by) {
  auto cells = Take(area);
  for (Loose& l : cells) l.*position += by;
  Put(cells);
}

namespace {

// Moves the rows from first to end by `by` rows, the formula keys of their cells with them.
template <class KeyOf>
void RenumberRows(std::vector<CellRow>::iterator first, std::vector<CellRow>::iterator end, long by,
                  std::map<std::uint64_t, std::string>& formulas, KeyOf key) {
  // Moved formulas wait in a map of their own: going down by 1, row 5's formula would otherwise
  // take row 6's key before row 6 has moved.
  std::map<std::uint64_t, std::string> moved;
  for (auto it = first; it != end; ++it) {
    for (const Cell& c : *it)
      if (c.flags & Cell::kHasFormula) {
        auto f = formulas.find(key(it->Row(), c.col));
        if (f != formulas.end()) {
          moved[key(it->Row() + by, c.col)] = std::move(f->second);
          formulas.erase(f);
        }
      }
    // Changed last, because the old keys are built from the old row number.
    it->SetRow(it->Row() + by);
  }
  formulas.merge(moved);
}

}  // namespace

void CellStore::InsertRows(long row, long n, long col1, long col2) {
  if (n <= 0) return;
  NoteArea(Area{row, col1, kMaxRows, col2});
  if (col1 == 1 && col2 == kMaxColumns) {
    // Whole rows: renumber the row headers and the formula keys.
    auto first = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
    while (!rows_.empty() && rows_.back().Row() + n > kMaxRows) {
      for (const Cell& c : rows_.back()) {
        Cell copy = c;
        ReleaseString(copy);
        if (c.flags & Cell::kHasFormula) formulas_.erase(Key(rows_.back().Row(), c.col));
      }
      rows_.pop_back();
      first = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
    }
    RenumberRows(first, rows_.end(), n, formulas_, &Key);
    return;
  }
  // With part of the columns the row headers cannot be renumbered, as the cells that stay share
  // them.
  Shift(Area{row, col1, kMaxRows, col2}, &Loose::row, n);
}

void CellStore::DeleteRows(long row, long n, long col1, long col2) {
  if (n <= 0) return;
  NoteArea(Area{row, col1, kMaxRows, col2});
  // Deleting 3 rows from row 5 gives last = 7, and row 8 becomes row 5.
  long last = std::min(kMaxRows, row + n - 1);
  if (col1 == 1 && col2 == kMaxColumns) {
    // Whole rows: their row headers go at once, the rows below are renumbered with their formula
    // keys (cell by cell the work would grow with the square of the rows).
    auto first = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
    auto end = std::lower_bound(first, rows_.end(), last + 1, RowLess);
    for (auto it = first; it != end; ++it)
      for (Cell& c : *it) {
        // Has to happen before the renumbering: merge does not overwrite, so a formula left under
        // a deleted row's key would keep out the one moving there.
        if (c.flags & Cell::kHasFormula) formulas_.erase(Key(it->Row(), c.col));
        ReleaseString(c);
      }
    first = rows_.erase(first, end);
    RenumberRows(first, rows_.end(), -n, formulas_, &Key);
    return;
  }
  // The lifted cells are discarded, which also empties the places that Shift moves cells into.
  Take(Area{row, col1, last, col2});
  if (last == kMaxRows) return;
  Shift(Area{last + 1, col1, kMaxRows, col2}, &Loose::row, -n);
}

void CellStore::DeleteRowRuns(const std::vector<std::pair<long, long>>& runs) {
  if (runs.empty()) return;
  NoteArea(Area{runs.front().first, 1, kMaxRows, kMaxColumns});
  std::map<std::uint64_t, std::string> moved;
  std::size_t run = 0;
  long gone = 0;  // rows of the runs above the row at hand
  auto kept = rows_.begin();
  for (auto it = rows_.begin(); it != rows_.end(); ++it) {
    const long row = it->Row();
    // Adds up the runs that end above this row. With runs 3 to 4 and 8 to 8, row 6 has gone = 2
    // and becomes 4, and row 10 has gone = 3 and becomes 7. run moves forward only, so the runs
    // must come sorted and apart.
    for (; run < runs.size() && runs[run].second < row; ++run) gone += runs[run].second - runs[run].first + 1;
    if (run < runs.size() && runs[run].first <= row) {
      for (Cell& c : *it) {
        if (c.flags & Cell::kHasFormula) formulas_.erase(Key(row, c.col));
        ReleaseString(c);
      }
      continue;
    }
    if (gone > 0) {
      for (const Cell& c : *it)
        if (c.flags & Cell::kHasFormula) {
          auto f = formulas_.find(Key(row, c.col));
          if (f == formulas_.end()) continue;
          moved[Key(row - gone, c.col)] = std::move(f->second);
          formulas_.erase(f);
        }
      it->SetRow(row - gone);
    }
    // The slot at kept belongs to a removed row or one already moved on; the assignment hands over
    // the heap block without copying cells.
    if (kept != it) *kept = std::move(*it);
    ++kept;
  }
  rows_.erase(kept, rows_.end());
  formulas_.merge(moved);
}

void CellStore::InsertColumns(long col, long n, long row1, long row2) {
  if (n <= 0) return;
  NoteArea(Area{row1, col, row2, kMaxColumns});
  Shift(Area{row1, col, row2, kMaxColumns}, &Loose::col, n);
}

void CellStore::DeleteColumns(long col, long n, long row1, long row2) {
  if (n <= 0) return;
  NoteArea(Area{row1, col, row2, kMaxColumns});
  long last = std::min(kMaxColumns, col + n - 1);
  // Discards the deleted columns and frees their places: with columns 3 and 4 gone, column 5 moves
  // to 3.
  Take(Area{row1, col, row2, last});
  if (last == kMaxColumns) return;
  Shift(Area{row1, last + 1, row2, kMaxColumns}, &Loose::col, -n);
}

// Notes beyond this many cells stand for a change of everything: a recalculation of every formula
// is then cheaper than finding the dependents of each.
constexpr std::size_t kMaxNotedCells = 1 << 20;

void CellStore::StartChangeNotes() {
  noting_ = true;
  changes_ = Changes();
}

CellStore::Changes CellStore::TakeChanges() {
  Changes taken = std::move(changes_);
  // Moving from changes_ only copies the everything flag, so a fresh Changes is needed to clear
  // it.
  changes_ = Changes();
  return taken;
}

void CellStore::NoteCell(long row, long col) {
  // Stamped even while noting is off, since indexes kept beside the cells rely on stamps alone.
  Stamp(col);
  if (!noting_ || changes_.everything) return;
  // A cell set twice is listed twice and counts twice towards the limit of 1048576. At the limit
  // the list is emptied and the flag stands for it until the notes are taken or restarted.
  if (changes_.cells.size() >= kMaxNotedCells) {
    changes_.everything = true;
    changes_.cells = {};
    return;
  }
  changes_.cells.emplace_back(row, col);
}

void CellStore::NoteArea(const Area& area) {
  // One stamp covers all columns, because StampOf starts from movedStamp_; the columns' own
  // entries need no update.
  movedStamp_ = ++lastStamp_;
  if (noting_ && !changes_.everything) changes_.areas.push_back(area);
}

void CellStore::Stamp(long col) {
  if (col < 1 || col > kMaxColumns) return;
  const auto at = static_cast<std::size_t>(col);
  // Indexed by the column itself, so entry 0 stays unused: a first change in column 5 makes the
  // vector 6 long.
  if (at >= columnStamps_.size()) columnStamps_.resize(at + 1, 0);
  columnStamps_[at] = ++lastStamp_;
}

std::uint64_t CellStore::StampOf(const Area& area) const {
  std::uint64_t stamp = movedStamp_;
  // One past the last column to look at, held to the columns that have entries: for columns 2 to 4
  // and a vector of 4, last = min(5, 4) = 4, so 2 and 3 are read and column 4 counts as 0. The
  // inner max keeps a negative bound from becoming a huge unsigned number.
  const auto last = std::min(static_cast<std::size_t>(std::max(area.col2, 0L)) + 1, columnStamps_.size());
  for (auto col = static_cast<std::size_t>(std::max(area.col1, 1L)); col < last; ++col)
    stamp = std::max(stamp, columnStamps_[col]);
  return stamp;
}

}  // namespace xl
