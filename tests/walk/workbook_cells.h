// A person's workbook as the walk compares it: every sheet's cells, each seen in the aspects a
// command may change (its value's kind, the value shown, formula, number format, fill, font, borders,
// validation).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qortest {

// The aspects of a cell, as bits: a command is allowed to change some of them in its cells.
enum CellAspect : unsigned {
  kKind = 1,           // empty, number, text, date, Boolean, error
  kShown = 2,          // the value written as text
  kFormula = 4,        // the formula, none for a constant
  kNumberFormat = 8,   // the number format code
  kFill = 16,          // the fill colour
  kFont = 32,          // font name, size, style and colour
  kBorders = 64,       // the four edges' line styles
  kValidation = 128,   // the data validation rule over the cell
  kAllAspects = 255,
};
constexpr int kAspectCount = 8;

// The values of a person's a command means to change in its area, as bits: a value of another kind
// keeps its kind, text and formula there.
enum ValueClass : unsigned {
  kBlanks = 1,
  kNumbers = 2,    // numbers, dates and Booleans
  kTexts = 4,
  kFormulas = 8,
  kAnyValue = 15,
};

struct CellSeen {
  std::string aspect[kAspectCount];
  bool operator==(const CellSeen&) const = default;
};

struct WorkbookCells {
  std::vector<std::string> sheets;                                     // in tab order
  std::map<std::string, std::map<std::string, CellSeen>> cells;        // sheet, A1 address
  std::map<std::string, std::string> objects;  // sheet: its tables, autofilter and array formulas
};

// What a command may change in a range of a sheet: the aspects, of the values it means to change.
struct CellPermit {
  std::string sheet, area;  // an A1 range ("A2:C9", one cell "B3")
  unsigned allowed = 0;     // CellAspect bits
  unsigned rewrites = kAnyValue;  // ValueClass bits
  // A range of the sheet whose values are written into area cell for cell from the top left: a
  // value written keeps the source's kind and text ("" none).
  std::string copiesFrom = {};
};

// The cells of a workbook file as the host reads it.
WorkbookCells ReadWorkbookCells(const std::filesystem::path& file);

// The differences between two readings, one line each ("sheet!A1 shown: 12 -> 0012"), leaving out
// what the first permit whose range holds a cell allows there (none: nothing). A sheet's tables,
// autofilter and array formulas are to stay.
std::vector<std::string> CellDifferences(const WorkbookCells& before, const WorkbookCells& after,
                                         const std::vector<CellPermit>& permits = {});

// Whether the A1 address lies in the range "A2:C9" (or one cell "B3").
bool Inside(const std::string& address, const std::string& area);

}  // namespace qortest
