// A person's workbook as the walk compares it: every sheet's cells, each seen in the aspects a
// command may change (its value's kind, the value shown, formula, number format, fill, borders).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qortest {

// The aspects of a cell, as bits: a command is allowed to change some of them in its cells.
enum CellAspect : unsigned {
  kKind = 1,      // empty, number, text, date, Boolean, error
  kShown = 2,     // the value written as text
  kFormula = 4,   // the formula, none for a constant
  kFormat = 8,    // number format and fill
  kBorders = 16,  // the four edges' line styles
  kAllAspects = 31,
};

struct CellSeen {
  std::string aspect[5];
  bool operator==(const CellSeen&) const = default;
};

struct WorkbookCells {
  std::vector<std::string> sheets;                                     // in tab order
  std::map<std::string, std::map<std::string, CellSeen>> cells;        // sheet, A1 address
  std::map<std::string, std::string> objects;  // sheet: its tables, autofilter and array formulas
};

// The cells of a workbook file as the host reads it.
WorkbookCells ReadWorkbookCells(const std::filesystem::path& file);

// The differences between two readings, one line each ("sheet!A1 shown: 12 -> 0012"), leaving out
// the aspects `allowed` of the cells of `area` (a sheet and an A1 range, "" for none); of the cells
// of `kept` (a range of the same sheet) only their formats and borders. A sheet's tables, autofilter
// and array formulas are to stay.
std::vector<std::string> CellDifferences(const WorkbookCells& before, const WorkbookCells& after,
                                         const std::string& sheet, const std::string& area, unsigned allowed,
                                         const std::string& kept = "");

}  // namespace qortest
