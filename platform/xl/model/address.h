// A1 addresses: column letters (A … XFD), cell and area references, multi-area lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/model/constants.h"

namespace xl {

// A rectangle of cells, rows and columns from 1, row1 ≤ row2 and col1 ≤ col2.
struct Area {
  long row1 = 1, col1 = 1, row2 = 1, col2 = 1;

  long Rows() const { return row2 - row1 + 1; }
  long Columns() const { return col2 - col1 + 1; }
  long long Count() const { return static_cast<long long>(Rows()) * Columns(); }
  bool Contains(long row, long col) const {
    return row >= row1 && row <= row2 && col >= col1 && col <= col2;
  }
  bool Contains(const Area& a) const { return Contains(a.row1, a.col1) && Contains(a.row2, a.col2); }
  bool Intersects(const Area& a) const {
    return a.row1 <= row2 && a.row2 >= row1 && a.col1 <= col2 && a.col2 >= col1;
  }
  bool IsSingleCell() const { return row1 == row2 && col1 == col2; }
  // Whole columns (every row) or whole rows (every column).
  bool IsEntireColumns() const { return row1 == 1 && row2 == kMaxRows; }
  bool IsEntireRows() const { return col1 == 1 && col2 == kMaxColumns; }
  bool operator==(const Area&) const = default;
};

// Area of one cell.
inline Area CellArea(long row, long col) { return Area{row, col, row, col}; }
// The overlap of two areas; false when they do not overlap.
bool Intersect(const Area& a, const Area& b, Area& out);

// Column letters of column col (1 → "A", 27 → "AA", 16384 → "XFD"); "" outside 1…16384.
std::string ColumnLetters(long col);
// The column of letters ("a" and "A" alike); 0 when they are not a column of the sheet.
long ColumnNumber(std::string_view letters);

// The address of an area as the host writes it: "$A$1", "$A$1:$C$5", whole columns "$A:$C", whole
// rows "$2:$4"; without the dollars when the part is relative.
std::string AreaAddress(const Area& area, bool rowAbsolute = true, bool columnAbsolute = true);

// Reads one area: "A1", "$B$3", "b3:f20", "C:C", "2:5", "A1:A1". Parts in either order are
// normalised (B5:A1 gives A1:B5). False for anything else.
bool ParseArea(std::string_view text, Area& out);

// A parsed reference: an optional sheet name ("Sheet1!A1", "'My data'!A1:B2"), which may name its
// workbook too ("[Book2.xlsx]Sheet1!A1", "'[Book 2.xlsx]Sheet 1'!A1"), and its areas separated by ","
// ("A5:A14,C3").
struct Reference {
  std::string workbook;  // "" when the text names no workbook
  std::string sheet;     // "" when the text names no sheet
  std::vector<Area> areas;
};
bool ParseReference(std::string_view text, Reference& out);

// The sheet-name prefix for a reference: Sheet1! or 'My data'! (quoted when it needs to be).
std::string SheetPrefix(std::string_view sheetName);

// An address on a sheet as the host writes the reference: the sheet's prefix and the address,
// Sheet1!$A$1:$B$2, 'A,B'!$A$1, 'Bob''s'!$C$3; an address of several areas names its sheet once
// (Sheet1!$A$1,$C$3). ParseReference reads it back whatever the sheet's name holds.
std::string SheetReference(std::string_view sheetName, std::string_view address);
// The parts of a reference text between its commas, a comma inside a quoted sheet name left alone:
// 'A,B'!$A$1,$C$3 gives 'A,B'!$A$1 and $C$3.
std::vector<std::string> ReferenceParts(std::string_view text);
// The sheet a reference text names (as ParseReference reads it); "" when it names none or is no
// reference the host reads.
std::string ReferenceSheet(std::string_view text);

}  // namespace xl
