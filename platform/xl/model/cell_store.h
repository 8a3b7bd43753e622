// The cells of one worksheet, stored sparse and compact: rows in a sorted vector, each row a sorted
// array of 16-byte cells (value or text slot, style index, column, type). Texts live in a text pool
// and formula texts in a side map, so a numeric cell costs 16 bytes. Values are kept the way
// the host keeps them: whole numbers are Doubles, Null and Empty are no value.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/character_runs.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/text_pool.h"

namespace xl {

// One cell as the store keeps it.
struct Cell {
  enum Type : std::uint8_t { kEmpty, kNumber, kCurrency, kDate, kBool, kString, kError };
  // kBlanksUnmarked: a text constant as a file gave it, with blanks at its ends that the file did
  // not mark to be kept; it is written back unmarked, so that other programs show what they showed.
  // A new text drops it.
  enum Flag : std::uint8_t { kHasFormula = 1, kBlanksUnmarked = 2 };
  union {
    double d;
    std::int64_t i;
    std::uint32_t s;  // string pool slot
  } v;
  StyleId style;
  std::uint16_t col;
  std::uint8_t type;
  std::uint8_t flags;
};
static_assert(sizeof(Cell) == 16, "a cell takes 16 bytes");

// The cells of one row, ordered by column. A row of one cell keeps it inline (most rows of narrow
// sheets), wider rows keep their cells in a heap array.
class CellRow {
 public:
  explicit CellRow(long row = 0) : row_(static_cast<std::int32_t>(row)) {}
  CellRow(const CellRow& o);
  CellRow(CellRow&& o) noexcept;
  CellRow& operator=(CellRow o) noexcept;
  ~CellRow();

  long Row() const { return row_; }
  void SetRow(long row) { row_ = static_cast<std::int32_t>(row); }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  const Cell* begin() const { return Data(); }
  const Cell* end() const { return Data() + size_; }
  Cell* begin() { return Data(); }
  Cell* end() { return Data() + size_; }
  // The cell at column col, or nullptr.
  Cell* Find(long col);
  const Cell* Find(long col) const;
  // The cell at column col, made (empty, style 0) when missing.
  Cell& At(long col);
  void Erase(long col);
  // Drops, in one pass, the cells of columns col1…col2 that hold no value, formula or style.
  void DropBare(long col1, long col2);
  // Makes room for n cells at once (a reader that knows how long the row is).
  void Reserve(std::size_t n);
  // Gives back the room kept beyond the cells the row holds.
  void Fit();
  // The cells the row has room for without growing.
  std::size_t Capacity() const { return cap_ ? cap_ : 1; }

 private:
  Cell* Data() { return cap_ ? heap_ : &inline_; }
  const Cell* Data() const { return cap_ ? heap_ : &inline_; }
  void Swap(CellRow& o) noexcept;
  std::int32_t row_;
  std::uint16_t size_ = 0;
  std::uint16_t cap_ = 0;  // 0: the one cell (if any) is inline
  union {
    Cell* heap_;
    Cell inline_;
  };
};
static_assert(sizeof(CellRow) == 24, "a row header takes 24 bytes");

// A cell as the walkers hand it out.
struct CellEntry {
  long row = 0, col = 0;
  vb::Variant value;
  StyleId style = kDefaultStyle;
  const std::string* formula = nullptr;  // nullptr when the cell holds no formula
};

class CellStore {
 public:
  // --- reading ---
  vb::Variant Value(long row, long col) const;
  bool HasCell(long row, long col) const { return FindCell(row, col) != nullptr; }
  // True when the cell holds a value (or a formula).
  bool HasValue(long row, long col) const;
  // The cell's own style; kDefaultStyle when there is no cell.
  StyleId Style(long row, long col) const;
  const std::string* Formula(long row, long col) const;

  // --- writing ---
  // Sets a constant: the formula goes, the style stays. Empty (or Null) leaves a styled cell empty
  // and removes an unstyled one.
  void SetValue(long row, long col, const vb::Variant& value);
  // Sets a text constant as SetValue does.
  void SetText(long row, long col, std::string text);
  // Sets a formula with its last value.
  void SetFormula(long row, long col, const std::string& formula, const vb::Variant& value);
  // Replaces the last value of a formula cell, keeping the formula.
  void SetFormulaValue(long row, long col, const vb::Variant& value);
  void SetStyle(long row, long col, StyleId style);
  // The next row made after the last one starts with room for n cells: a reader that knows the
  // length of the row it is about to fill saves its regrowing.
  void ExpectRowCells(std::size_t n) { expectedCells_ = n; }
  // Ends what ExpectRowCells began: row `row`, when made last, keeps no room beyond its cells (the
  // count given may have held cells that were not stored).
  void EndRowCells(long row);
  // Makes room for n rows at once (a reader told how many rows the sheet has), so that the rows
  // are not moved as they come.
  void ExpectRows(std::size_t n) { rows_.reserve(n); }
  // Removes value and formula; keeps the style.
  void ClearContents(long row, long col);
  // ClearContents of every cell of the area, in one pass over its rows: the cells left bare and the
  // rows left empty go at once, so that the work grows with the cells stored, not with their square.
  void ClearContentsIn(const Area& area);
  // Removes the cell with its style.
  void Erase(long row, long col);
  void Clear();

  // --- character runs of text constants; a new text, or a value that is no text, drops them ---
  // The runs of a cell's text; nullptr when it has none.
  const CharacterRuns* Runs(long row, long col) const;
  const CharacterRuns* Runs(const Cell& cell) const;
  // Gives a cell's text its runs (none when runs is empty); false when the cell holds no text
  // constant, which has no runs.
  bool SetRuns(long row, long col, CharacterRuns runs);
  // Notes that a text constant came with blanks at its ends the file did not mark to be kept
  // (Cell::kBlanksUnmarked); a cell without a text constant is left alone.
  void SetBlanksUnmarked(long row, long col);

  // --- walking, in row order and within a row in column order ---
  void ForEach(const std::function<void(const CellEntry&)>& visit) const;
  // Gives every stored cell of the area the style restyle(its style), in place; a cell left without
  // value, formula or style goes.
  void RestyleIn(const Area& a, const std::function<StyleId(StyleId)>& restyle);
  // Turns the dates of the area (constants and formula results) into their serial numbers: what a
  // date cell holds once its format is no date format.
  void DatesToNumbersIn(const Area& a);
  void ForEachIn(const Area& area, const std::function<void(const CellEntry&)>& visit) const;
  // Whether a cell of the area holds a value or a formula (HasValue of any of its cells).
  bool AnyValueIn(const Area& area) const;
  // Every formula cell, in row order.
  void ForEachFormula(const std::function<void(long row, long col, const std::string& formula)>& visit) const;
  bool HasFormulas() const { return !formulas_.empty(); }
  // The rows as stored (each a sorted run of cells), for walkers that want no copies.
  const std::vector<CellRow>& Rows() const { return rows_; }
  // The pool text of a string cell; it stays valid until the store next changes.
  std::string_view Text(const Cell& cell) const { return texts_.At(cell.v.s); }
  vb::Variant ValueOf(const Cell& cell) const;

  // The smallest area holding every stored cell (with a value or a style); false when none.
  bool Bounds(Area& out) const;
  std::size_t CellCount() const;

  // --- structure ---
  // Moves the cells of columns col1…col2 from row `row` on down by n rows; cells pushed past the
  // last row are dropped.
  void InsertRows(long row, long n, long col1 = 1, long col2 = kMaxColumns);
  // Removes rows row…row+n-1 of columns col1…col2 and moves the cells below up.
  void DeleteRows(long row, long n, long col1 = 1, long col2 = kMaxColumns);
  // Removes the whole rows of every run (first, last), given from the top down and apart, and moves
  // the rows between them up in one pass: the work grows with the rows stored, not with the runs.
  void DeleteRowRuns(const std::vector<std::pair<long, long>>& runs);
  void InsertColumns(long col, long n, long row1 = 1, long row2 = kMaxRows);
  void DeleteColumns(long col, long n, long row1 = 1, long row2 = kMaxRows);

  // --- what changed, for the recalculation: once started, the store notes every cell whose value
  // or formula was set or cleared (not the results written into formula cells) and every area
  // whose cells moved, until the notes are taken ---
  struct Changes {
    std::vector<std::pair<long, long>> cells;  // (row, col), in the order they changed
    std::vector<Area> areas;                   // cells moved or changed in place, as they stand now
    bool everything = false;                   // more than the notes hold: take every cell as changed
  };
  void StartChangeNotes();
  bool TakingChangeNotes() const { return noting_; }
  // The notes since they started or were last taken; noting goes on.
  Changes TakeChanges();

  // --- stamps, for what is derived from the cells and kept beside them (the formula engine's
  // indexes of ranges): every change of a cell's value, a formula's result written included, gives
  // its column a new stamp, and every move of cells gives all columns one; a stamp is never given
  // twice. Identity() tells this store from every other, a copy included ---
  std::uint64_t Identity() const { return identity_.id; }
  // The latest stamp of the columns of an area: unchanged for as long as no cell of those columns
  // changes and no cells move.
  std::uint64_t StampOf(const Area& area) const;

 private:
  // Every change of a cell's value comes through here (NoteCell and NoteArea for the changes the
  // recalculation takes, Stamp alone for a formula's result).
  void NoteCell(long row, long col);
  void NoteArea(const Area& area);
  void Stamp(long col);
  // A cell lifted out of the store with its text and formula, to be put back elsewhere.
  struct Loose {
    long row, col;
    Cell cell;
    std::string text, formula;
    CharacterRuns runs;
  };
  const Cell* FindCell(long row, long col) const;
  Cell* FindCell(long row, long col);
  Cell& MakeCell(long row, long col);
  void EraseCell(long row, long col);
  // Drops the cells of the area that hold no value, formula or style, and the rows left empty, in
  // one pass.
  void DropBareCellsIn(const Area& area);
  // The cell for a constant: made when missing, its formula gone.
  Cell& ConstantCell(long row, long col);
  void Assign(Cell& cell, const vb::Variant& value);
  void AssignText(Cell& cell, std::string_view text);
  void ReleaseString(Cell& cell);
  CellEntry Entry(long row, const Cell& cell) const;
  // Lifts out every cell of area (when keep(row, col) says so), in store order.
  std::vector<Loose> Take(const Area& area);
  void Put(std::vector<Loose>& cells);
  // Lifts out the cells of area and puts them back `by` rows (position &Loose::row) or columns
  // (&Loose::col) further on; those pushed past the sheet's edge are dropped.
  void Shift(const Area& area, long Loose::*position, long by);
  static std::uint64_t Key(long row, long col) {
    return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(col);
  }

  std::vector<CellRow> rows_;
  std::size_t expectedCells_ = 0;  // see ExpectRowCells
  TextPool texts_;
  std::map<std::uint64_t, std::string> formulas_;
  std::map<std::uint32_t, CharacterRuns> runs_;  // by string slot
  bool noting_ = false;
  Changes changes_;
  // A number no other store has, taken anew by a copy.
  struct UniqueId {
    static std::uint64_t Next() {
      static std::atomic<std::uint64_t> last{0};
      return ++last;
    }
    std::uint64_t id = Next();
    UniqueId() = default;
    UniqueId(const UniqueId&) : id(Next()) {}
    UniqueId& operator=(const UniqueId&) {
      id = Next();
      return *this;
    }
  } identity_;
  std::uint64_t lastStamp_ = 0;
  std::vector<std::uint64_t> columnStamps_;  // by column; a column past its end has stamp 0
  std::uint64_t movedStamp_ = 0;             // the stamp of the last move of cells
};

}  // namespace xl
