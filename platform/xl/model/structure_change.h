// A change of a workbook's structure that moves the references of its formulas, and the one routine
// of each kind that the object model applies to every formula of a workbook: cell formulas of every
// sheet, defined names, conditional-format and validation formulas, data tables' input cells.
// Formula texts are rewritten by the formula engine (platform/xl/formula), on its tokenizer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xl/model/address.h"
#include "platform/xl/model/constants.h"

namespace xl {

class Workbook;
class Worksheet;

// A run of positions a deletion takes (first…last), with the number of positions the runs before
// it take.
struct DeletedRun {
  long first = 0, last = 0, before = 0;
};

struct StructureChange {
  enum class Kind { Rows, Columns, RenameSheet, DeleteSheet, RenameTable, TableColumns };
  Kind kind = Kind::Rows;
  std::string sheet;  // the sheet changed, by its name before the change; RenameTable and
                      // TableColumns: the table's name before the change
  // Rows and Columns: `count` positions inserted at `at` (insert) or deleted in runs (the first
  // from `at` on), for the band bandLo…bandHi of the other axis (every column, or every row, when
  // whole rows or columns change; less when part of the sheet is shifted). A deletion of several
  // runs of whole rows moves everything once, as deleting them one by one from the bottom up would.
  bool insert = false;
  long at = 0, count = 0;
  long bandLo = 1, bandHi = 0;
  std::string newName;  // RenameSheet, RenameTable: the new name
  // DeleteSheet: the sheets before and after the deleted one ("" at either end), where a run of
  // sheets that ended at it ends now.
  std::string previousSheet, nextSheet;
  // DeleteSheet: the tables that stood on the sheet; Rows and Columns: the tables the change
  // deletes whole. Structured references to them read #REF!.
  std::vector<std::string> tables;
  // TableColumns: columns of the table renamed (name before, name after) or deleted (name after
  // ""); the table stands on tableSheet over tableRange, where the structured references that name
  // no table stand.
  std::vector<std::pair<std::string, std::string>> columns;
  std::vector<std::string> tableColumns;  // the table's columns before the change, left to right
  std::string tableSheet;
  Area tableRange;

  static StructureChange Lines(bool rows, bool insert, const std::string& sheet, long at, long count, long bandLo,
                               long bandHi);
  // Whole rows deleted in several runs at once: runs (first, last) ascending, apart and on the sheet.
  static StructureChange DeletedRows(const std::string& sheet, const std::vector<std::pair<long, long>>& runs);
  // The last position of the changed axis (rows or columns).
  long Limit() const { return kind == Kind::Rows ? kMaxRows : kMaxColumns; }
  // The last position of the band's axis.
  long BandLimit() const { return kind == Kind::Rows ? kMaxColumns : kMaxRows; }

  // Rows and Columns: where position p goes; 0 when it is deleted. An insertion may push it past
  // Limit().
  long Moved(long p) const;
  // Where p goes, or when it is deleted, where the first position after its run goes (the start of
  // what follows the gap); the last position before its run when `backward`.
  long MovedOrNext(long p) const;
  long MovedOrPrevious(long p) const;
  // The span p1…p2 after the change: inserting inside it makes it longer, deleting part of it
  // shorter; false when all of it is deleted.
  bool MovedSpan(long& p1, long& p2) const;
  // The deleted run that holds p (an index into Runs()), or -1.
  long RunHolding(long p) const;
  // Whether some but not all positions of p1…p2 are deleted.
  bool DeletesPartOf(long p1, long p2) const;
  // The deleted runs, in order (none for an insertion), each with the positions the runs before it
  // in this change delete.
  std::size_t RunCount() const { return runEnd - runBegin; }
  DeletedRun Run(std::size_t i) const;
  // The same deletion with only runs [from, to) of it: what deleting those alone moves.
  StructureChange Runs(std::size_t from, std::size_t to) const;

 private:
  // The first run of this change that ends at or after p (RunCount() when none does).
  std::size_t RunFrom(long p) const;
  // Positions deleted by the runs before run i.
  long DeletedBefore(std::size_t i) const;
  std::shared_ptr<const std::vector<DeletedRun>> runs;
  std::size_t runBegin = 0, runEnd = 0;
};

// The formula ("=…", or without "=") as it reads after the change; home is the sheet its
// unqualified references stand on ("" for none). A text the formula engine cannot read comes back
// as it was. Defined by the formula engine.
std::string MoveFormulaReferences(const std::string& formula, std::string_view home, const StructureChange& change);

// The formula of the cell at row, col of the sheet home as it reads after the change: as
// MoveFormulaReferences, the cell telling which table a structured reference naming no table
// ("[@Qty]") takes.
std::string MoveCellFormulaReferences(const std::string& formula, std::string_view home, long row, long col,
                                      const StructureChange& change);

// A defined name's formula as it reads after the change: as MoveFormulaReferences, but relative
// parts keep their text (they stand relative to the cell that uses the name).
std::string MoveNameReferences(const std::string& formula, std::string_view home, const StructureChange& change);

// Whether the formula engine reads the references of a formula, so that a change can move them.
bool CanMoveFormulaReferences(std::string_view formula);

// Raises HostError, before anything is changed, when a formula of the workbook (of the sheet alone
// when it has no workbook) that the change may concern cannot be read, so that its references
// would not follow the change.
void RefuseUnmovableReferences(const Worksheet& sheet, const StructureChange& change);
void RefuseUnmovableReferences(const Workbook& wb, const StructureChange& change);

// Every formula of the workbook (of the sheet alone when it has no workbook) rewritten for the
// change, and its values marked for calculation; sheet is the sheet changed.
void MoveWorkbookReferences(Worksheet& sheet, const StructureChange& change);
void MoveWorkbookReferences(Workbook& wb, const StructureChange& change);

}  // namespace xl
