// Which cells each formula of a workbook reads, and the other way round: which formulas read a
// cell. Sheets are numbered by their position in the workbook, from 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xl/model/address.h"

namespace xl {
class Workbook;
}

namespace xl::formula {

// An area of one sheet that a formula reads.
struct Precedent {
  int sheet = 0;
  std::int32_t row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  bool Intersects(int s, const Area& a) const {
    return s == sheet && a.row1 <= row2 && a.row2 >= row1 && a.col1 <= col2 && a.col2 >= col1;
  }
};

// What a formula reads, as its tokens tell it.
struct FormulaReads {
  std::vector<Precedent> areas;
  // Calls a volatile function (NOW, RAND, …) or reads cells its text does not name (INDIRECT,
  // OFFSET, a defined name with relative references): evaluated at every calculation.
  bool isVolatile = false;
  bool usesNames = false;  // names a defined name (resolved when the reading was made)
};

// The cells a formula (without or with its leading "=") standing on sheet `sheet` of wb reads: its
// references, those of the defined names it uses, followed into other sheets of the workbook.
// References into other workbooks read values the workbook keeps, which no edit changes. A text
// the tokenizer cannot read reads nothing: the host keeps the value it has.
FormulaReads ReadsOf(std::string_view formula, const Workbook& wb, int sheet);

// The formulas of a workbook with what each reads, and an index from cells to the formulas that
// read them: single cells by a hash, areas by an interval structure for each column (areas wider
// than a few columns in a list of their own), so that the readers of a cell are found in time
// proportional to their number, however many ranges overlap elsewhere (running totals).
class DependencyGraph {
 public:
  using Node = std::uint32_t;
  struct Formula {
    int sheet = 0;
    long row = 0, col = 0;
    FormulaReads reads;
    bool alive = true;
  };

  void Clear();
  // The formula at a cell, replacing one that stood there.
  Node Add(int sheet, long row, long col, FormulaReads reads);
  // Forgets the formula at a cell, when there is one.
  void Remove(int sheet, long row, long col);
  // The formula at a cell; false when none.
  bool At(int sheet, long row, long col, Node& node) const;
  const Formula& Get(Node node) const { return nodes_[node]; }
  // Nodes made so far (a removed one keeps its number, not alive).
  std::size_t Size() const { return nodes_.size(); }
  std::size_t Alive() const { return alive_; }

  // Calls visit for each formula reading the cell (a formula reading it twice may come twice).
  void ForEachReader(int sheet, long row, long col, const std::function<void(Node)>& visit);
  // Calls visit for each formula reading a cell of the area, or standing in it; one pass over
  // every formula (what structural edits need).
  void ForEachTouching(int sheet, const Area& area, const std::function<void(Node)>& visit) const;
  // The volatile formulas, and those naming defined names.
  void ForEachVolatile(const std::function<void(Node)>& visit) const;
  void ForEachNameUser(const std::function<void(Node)>& visit) const;

 private:
  // The areas read within one column, for the question "which of them hold row r": sorted by
  // their first row, with the largest last row of every stretch of them kept in a tree.
  struct ColumnIndex {
    struct Entry {
      std::int32_t row1, row2;
      Node node;
    };
    std::vector<Entry> entries;
    std::vector<std::int32_t> maxRow2;  // the tree, laid out as a heap over entries
    std::size_t leaves = 0;
    bool ready = false;
  };
  void Prepare(ColumnIndex& index);
  void Collect(const ColumnIndex& index, std::size_t at, std::size_t lo, std::size_t hi, std::size_t end,
               std::int32_t row, const std::function<void(Node)>& visit) const;
  static std::uint64_t CellKey(int sheet, long row, long col) {
    return (static_cast<std::uint64_t>(sheet) << 48) | (static_cast<std::uint64_t>(row) << 16) |
           static_cast<std::uint64_t>(col);
  }
  static std::uint64_t ColumnKey(int sheet, long col) { return CellKey(sheet, 0, col); }

  std::vector<Formula> nodes_;
  std::size_t alive_ = 0;
  std::unordered_map<std::uint64_t, Node> at_;
  std::unordered_map<std::uint64_t, std::vector<Node>> cellReaders_;
  std::unordered_map<std::uint64_t, ColumnIndex> columns_;
  std::vector<std::pair<Precedent, Node>> wide_;
  std::vector<Node> volatile_, nameUsers_;
};

}  // namespace xl::formula
