// Cell formulas: evaluation against the cells of a workbook and the shift of relative references
// that a copy applies. What the object model asks of them (platform/xl/model/calculation.h: whether
// a formula can be read, among others) is defined here too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/calculation.h"

namespace xl {

class Worksheet;

// The host's cell error values, as CVErr codes.
inline constexpr int kErrNull = 2000;   // #NULL!
inline constexpr int kErrDiv0 = 2007;   // #DIV/0!
inline constexpr int kErrValue = 2015;  // #VALUE!
inline constexpr int kErrRef = 2023;    // #REF!
inline constexpr int kErrName = 2029;   // #NAME?
inline constexpr int kErrNum = 2036;    // #NUM!
inline constexpr int kErrNA = 2042;     // #N/A
inline constexpr int kErrSpill = 2045;  // #SPILL!: a dynamic array whose cells are taken
inline constexpr int kErrCalc = 2050;   // #CALC! (an empty array result, a function value left uncalled)

// "#DIV/0!" for 2007, … ; "" for a code that is no cell error.
std::string ErrorLiteral(int code);
// 2007 for "#DIV/0!", … ; 0 for a text that is no error literal.
int ErrorCodeOf(std::string_view literal);

// A table (list object) as structured references see it.
struct TableCells {
  int sheet = 0;
  Area range;  // the whole table, its header and totals rows included
  bool headerRow = true, totalsRow = false;
  std::vector<std::string> columns;  // the columns' names, left to right
};

// What INFO tells of the host a formula is calculated in.
struct HostInfo {
  std::string release = "16.0";  // the program's version
  bool manual = false;           // calculates only when asked
  std::string directory;         // the current folder, with its closing separator
  long sheets = 1;               // the worksheets of the open workbooks
  long originRow = 1, originCol = 1;  // the top left cell the active window shows
};

// What a formula sees of the workbook. Sheets are numbered from 0 in workbook order; rows and
// columns from 1.
class FormulaCells {
 public:
  virtual ~FormulaCells() = default;
  // The sheet of a name (compared without regard to case); -1 when the workbook has none.
  virtual int SheetIndex(std::string_view name) const = 0;
  // The value of one cell; a formula cell gives its value (evaluated when it is not known).
  virtual vb::Variant Value(int sheet, long row, long col) const = 0;
  // Calls visit for every cell of the area that is not empty, row by row.
  virtual void ForEachValue(int sheet, const Area& area,
                            const std::function<void(long row, long col, const vb::Variant&)>& visit) const = 0;
  // What a defined name refers to ("Sheet1!$A$1:$B$4", "=0.17"), seen from a sheet; false when the
  // name is not defined.
  virtual bool DefinedName(std::string_view name, int sheet, std::string& refersTo) const = 0;
  // A sheet of another workbook by the prefix a reference gives it ("[1]Sheet name": the sheet of the
  // first workbook linked to), as a sheet the calls above take; -1 when the workbook keeps no values
  // of it. Its cells give the values kept: a cell without one, or a range without any, leaves the
  // formula's value one the host cannot tell.
  virtual int LinkedSheetIndex(std::string_view) const { return -1; }
  // Whether the workbook counts its days from 1904 (serial 0 is 1904-01-01) rather than from 1900.
  virtual bool Dates1904() const { return false; }
  // The table of a name (compared without regard to case) or, for "", the table that holds cell
  // (row, col) of sheet; false when there is none.
  virtual bool Table(std::string_view /*name*/, int /*sheet*/, long /*row*/, long /*col*/, TableCells& /*out*/) const {
    return false;
  }
  // The sum SUM takes of an area's cells (their numbers; error: the first error among them, 0 when
  // none) when the workbook can give it without adding up every cell; false to have them added.
  virtual bool AreaSum(int /*sheet*/, const Area& /*area*/, double& /*sum*/, int& /*error*/) const { return false; }
  // The formula of a cell, or null for a cell that holds none (SUBTOTAL leaves out the cells of
  // other subtotals).
  virtual const std::string* Formula(int, long, long) const { return nullptr; }
  // Whether a row of a sheet is hidden (SUBTOTAL 101 to 111 leave out its cells).
  virtual bool RowHidden(int, long) const { return false; }
  // How many sheets the workbook has.
  virtual int SheetCount() const { return 1; }
  // The phonetic readings (furigana) a file gave a cell's text, as the XML of its <rPh> elements,
  // while the cell still holds that text; null when it has none.
  virtual const std::string* PhoneticReadings(int, long, long) const { return nullptr; }
  // The host's state INFO reports.
  virtual HostInfo Host() const { return {}; }
  // The area a dynamic array anchored at cell (row, col) of sheet fills (what "A1#" names); false
  // when no dynamic array stands there or its spill is blocked.
  virtual bool SpillArea(int /*sheet*/, long /*row*/, long /*col*/, Area& /*out*/) const { return false; }
  // Whether a row of a sheet is hidden by the sheet's filter: a hidden row among the data rows of an
  // autofilter that filters a column (SUBTOTAL leaves out its cells, whatever its function number).
  virtual bool RowFiltered(int, long) const { return false; }
};

// The value of a formula ("=SUM(A1:A3)" or "SUM(A1:A3)") written in cell (row, col) of sheet.
// Numbers come back as Double, texts as String, logical values as Boolean and every failure as a
// cell error (vb::ErrorValue with the codes above): an unknown function or name is #NAME?, a formula
// that cannot be read is #NAME? as well.
vb::Variant EvaluateFormula(std::string_view formula, const FormulaCells& cells, int sheet, long row,
                            long col);

// The value of a formula as if it stood in cell (row, col) of a worksheet, seeing the cells, sheets
// and defined names of the sheet's workbook. Formula cells it refers to give their last value; one
// whose value is not known yet is evaluated on the way.
vb::Variant EvaluateFormula(const Worksheet& sheet, long row, long col, const std::string& formula);

// The values of an array formula, rows × columns, row by row: what it gives the cells of its area.
struct ArrayValues {
  long rows = 1, cols = 1;
  std::vector<vb::Variant> items;
  const vb::Variant& At(long r, long c) const { return items[static_cast<std::size_t>(r * cols + c)]; }
};

// The values of an array formula ("=A1:A3*B1:B3") whose area starts at cell (row, col) of sheet:
// evaluated as an array, its references read whole rather than by the cell in the formula's row or
// column. A single value comes back as one item; an empty cell it gives is 0, as it shows.
ArrayValues EvaluateArrayFormula(std::string_view formula, const FormulaCells& cells, int sheet, long row, long col);
// The same against the cells, sheets and defined names of a worksheet's workbook; with Known,
// nothing when the host cannot tell the values (as EvaluateKnownFormula).
ArrayValues EvaluateArrayFormula(const Worksheet& sheet, long row, long col, const std::string& formula);
std::optional<ArrayValues> EvaluateKnownArrayFormula(const Worksheet& sheet, long row, long col,
                                                     const std::string& formula);

// Whether a function (its name in upper case) is one spreadsheet programs have: every function the
// file format names without a prefix, and the later ones it writes with one ("_xlfn.XLOOKUP").
bool IsSpreadsheetFunction(std::string_view name);
// The functions spreadsheet programs have that files write without a prefix, sorted.
std::vector<std::string_view> SpreadsheetFunctionNames();
// The later functions, which files write with a prefix, sorted (without it).
std::vector<std::string_view> LaterFunctionNames();
// The prefix files write a later function (its name in upper case, without a prefix) with:
// "_xlfn.", or "_xlfn._xlws." for SORT and FILTER; "" for any other name.
std::string_view FilePrefix(std::string_view name);

// The formula ("=…" or without "=") as files write it, however it was entered: every later
// function with its prefix ("_xlfn.XLOOKUP", "_xlfn._xlws.SORT"), the names LET and LAMBDA bind
// with "_xlpm.", a spill reference "A1#" as _xlfn.ANCHORARRAY(A1). What has its prefixes already,
// and a text that is no formula, comes back as it was.
std::string FormulaForFile(const std::string& formula);

// Whether the host can tell a formula's value ("=…" or without "="): false when it calls a function
// spreadsheet programs have and the host's evaluator has not (SUMIFS, "_xlfn.XLOOKUP", …), whose
// value no #NAME? of the host stands for.
bool HostEvaluates(std::string_view formula);

// The value of a formula as EvaluateFormula gives it, or nothing when the host cannot tell it: the
// formula, or a formula cell without a value that it reads, calls a function the host lacks, refers
// into another workbook or cannot be read.
std::optional<vb::Variant> EvaluateKnownFormula(const Worksheet& sheet, long row, long col, const std::string& formula);

// The formula as a copy dRows rows down and dCols columns right writes it: relative row and column
// parts move, "$" parts stay, a reference pushed off the sheet becomes #REF!. Everything else of
// the text is kept as it was.
std::string ShiftFormula(const std::string& formula, long dRows, long dCols);

}  // namespace xl
