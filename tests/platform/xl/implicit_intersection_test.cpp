// Implicit intersection: a range, a name of a range or a table column given where a function takes
// one value is read, in a formula the file holds as an ordinary one, as its cell in the formula's
// own row (a column range) or column (a row range), #VALUE! where there is none; array formulas,
// dynamic arrays and formulas typed in the host read it whole and compute once per cell, and a
// typed "@" intersects. A small workbook written as the program writes it, opened and recalculated.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/xl/model/range.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

// A2:A4 the keys b, c, a (the column Vector of the table EF over A1:B4, and the name Keys); E2:F4 a
// table of codes and names (a AAA, b BBB, c CCC); H1:J1 the places 1, 2, 3.
const char* const kData[][2] = {
    {"A1", "Vector"}, {"B1", "Description"}, {"A2", "b"}, {"A3", "c"}, {"A4", "a"}, {"E1", "Code"},
    {"F1", "Name"},   {"E2", "a"},           {"E3", "b"}, {"E4", "c"}, {"F2", "AAA"}, {"F3", "BBB"},
    {"F4", "CCC"},    {"H1", "1"},           {"I1", "2"}, {"J1", "3"}};

enum class Kind { Ordinary, Array, Dynamic };

// A formula cell of the file (the first cell of an array's area), what the spreadsheet program shows
// in it (its documentation's implicit intersection) and what LibreOffice 7.4 calculates from the
// same file (it has neither XMATCH nor "@", and refuses an INDEX of an operation outside array
// formulas).
struct Case {
  const char* cell;
  Kind kind;
  const char* area;  // an array's area
  const char* formula;
  const char* program;
  const char* libreOffice;
};

const char* const kLookup = "INDEX(F$2:F$4,MATCH(A$2:A$4,E$2:E$4,0))";

const Case kCases[] = {
    // A column range, a table column, a whole column and a name, each read in the formula's row.
    {"C3", Kind::Ordinary, "", kLookup, "CCC", "CCC"},
    {"C5", Kind::Ordinary, "", kLookup, "#VALUE!", "#VALUE!"},
    {"B2", Kind::Ordinary, "", "INDEX($F$2:$F$4,MATCH(EF[Vector],$E$2:$E$4,0))", "BBB", "BBB"},
    {"B3", Kind::Ordinary, "", "INDEX($F$2:$F$4,MATCH(EF[Vector],$E$2:$E$4,0))", "CCC", "CCC"},
    {"B4", Kind::Ordinary, "", "INDEX($F$2:$F$4,MATCH(EF[Vector],$E$2:$E$4,0))", "AAA", "AAA"},
    {"G3", Kind::Ordinary, "", "INDEX(F:F,MATCH(A:A,E:E,0))", "CCC", "CCC"},
    {"H4", Kind::Ordinary, "", "INDEX($F$2:$F$4,MATCH(Keys,$E$2:$E$4,0))", "AAA", "AAA"},
    {"H6", Kind::Ordinary, "", "INDEX($F$2:$F$4,MATCH(Keys,$E$2:$E$4,0))", "#VALUE!", "#VALUE!"},
    // A row range read in the formula's column, the row given to INDEX itself.
    {"I7", Kind::Ordinary, "", "INDEX($F$2:$F$4,H$1:J$1)", "BBB", "BBB"},
    {"L7", Kind::Ordinary, "", "INDEX($F$2:$F$4,H$1:J$1)", "#VALUE!", "#VALUE!"},
    // The value LOOKUP, VLOOKUP and XMATCH look up.
    {"K4", Kind::Ordinary, "", "LOOKUP(A$2:A$4,E$2:E$4,F$2:F$4)", "AAA", "AAA"},
    {"K3", Kind::Ordinary, "", "VLOOKUP(A$2:A$4,E$2:F$4,2,FALSE)", "CCC", "CCC"},
    {"M3", Kind::Ordinary, "", "_xlfn.XMATCH(A$2:A$4,E$2:E$4)", "3", "#NAME?"},
    // Where a function takes arrays, an ordinary formula reads them whole.
    {"K2", Kind::Ordinary, "", "SUMPRODUCT(COUNTIF(E$2:E$4,A$2:A$4))", "3", "3"},
    {"L2", Kind::Ordinary, "", "INDEX(A$2:A$4&\"!\",3)", "a!", "Err:504"},
    {"L3", Kind::Ordinary, "", "LOOKUP(2,1/(E$2:E$4=\"b\"),F$2:F$4)", "BBB", "BBB"},
    // Array formulas and dynamic arrays compute once per key; a cell shows its own item.
    {"C8", Kind::Array, "C8", kLookup, "BBB", "BBB"},
    {"N6", Kind::Array, "N6:N8", kLookup, "BBB", "BBB"},
    {"N7", Kind::Array, "", kLookup, "CCC", "CCC"},
    {"N8", Kind::Array, "", kLookup, "AAA", "AAA"},
    {"P6", Kind::Dynamic, "P6:P8", kLookup, "BBB", "BBB"},
    {"P8", Kind::Dynamic, "", kLookup, "AAA", "AAA"},
    {"Q3", Kind::Dynamic, "Q3", "INDEX(F$2:F$4,MATCH(_xlfn.SINGLE(A$2:A$4),E$2:E$4,0))", "CCC", "#NAME?"},
};

// Column number and row of an A1 address.
std::pair<long, long> Place(const std::string& cell) {
  long col = 0;
  std::size_t i = 0;
  for (; i < cell.size() && cell[i] >= 'A' && cell[i] <= 'Z'; ++i) col = col * 26 + (cell[i] - 'A' + 1);
  return {std::stol(cell.substr(i)), col};
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

// The sheet's XML: the data, then each case's formula without a cached value.
std::string SheetXml() {
  std::map<long, std::map<long, std::string>> rows;
  for (const auto& [cell, value] : kData) {
    const auto [row, col] = Place(cell);
    const std::string v(value);
    rows[row][col] = v.find_first_not_of("0123456789") == std::string::npos
                         ? R"(<c r=")" + std::string(cell) + R"("><v>)" + v + "</v></c>"
                         : R"(<c r=")" + std::string(cell) + R"(" t="inlineStr"><is><t>)" + v + "</t></is></c>";
  }
  for (const Case& c : kCases) {
    if (c.kind != Kind::Ordinary && !*c.area) continue;  // a further cell of an array above
    const auto [row, col] = Place(c.cell);
    const std::string f = Escaped(c.formula);
    rows[row][col] = c.kind == Kind::Ordinary ? R"(<c r=")" + std::string(c.cell) + R"("><f>)" + f + "</f></c>"
                     : R"(<c r=")" + std::string(c.cell) + (c.kind == Kind::Dynamic ? R"(" cm="1)" : "") +
                           R"("><f t="array" ref=")" + c.area + R"(">)" + f + "</f></c>";
  }
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
                    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>)";
  for (const auto& [row, cells] : rows) {
    xml += R"(<row r=")" + std::to_string(row) + R"(">)";
    for (const auto& [col, cell] : cells) xml += cell;
    xml += "</row>";
  }
  return xml + R"(</sheetData><tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>)";
}

fs::path WriteBook(const fs::path& folder) {
  xltest::HandBook book;
  book.sheet = SheetXml();
  book.workbook =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>)"
      R"(<definedNames><definedName name="Keys">Sheet1!$A$2:$A$4</definedName></definedNames></workbook>)";
  xltest::AddTablePart(book,
                       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" id="1" name="EF" displayName="EF" ref="A1:B4">)"
                       R"(<tableColumns count="2"><tableColumn id="1" name="Vector"/><tableColumn id="2" name="Description"/></tableColumns>)"
                       R"(<tableStyleInfo name="TableStyleMedium2" showRowStripes="1"/></table>)");
  const fs::path file = folder / "intersection.xlsx";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << book.Zip();
  return file;
}

class ImplicitIntersectionTest : public xltest::HostTest {};

TEST_F(ImplicitIntersectionTest, OrdinaryFormulasIntersectWhereArraysComputeEachCell) {
  xl::Workbook& opened = app.Workbooks().Open(WriteBook(machine.Root()));
  opened.CalculateFull();
  xl::Worksheet& ws = opened.WorksheetAt(1);
  for (const Case& c : kCases) EXPECT_EQ(ws.Range(c.cell).Text(), c.program) << c.cell << " =" << c.formula;
  // Each reads its own row again after a key changes.
  ws.Range("A3").SetValue(vb::Variant("a"));
  opened.Calculate();
  EXPECT_EQ(ws.Range("C3").Text() + " " + ws.Range("B3").Text() + " " + ws.Range("N7").Text(), "AAA AAA AAA");
  opened.Close(false);
}

// A formula typed in the host is a dynamic array: the same lookup spills one name per key, and a
// typed "@" takes the key of its own row and stays one cell, in the host and in the file it saves.
TEST_F(ImplicitIntersectionTest, TypedFormulasSpillUnlessAnAtIntersects) {
  xl::Workbook& opened = app.Workbooks().Open(WriteBook(machine.Root()));
  xl::Worksheet& ws = opened.WorksheetAt(1);
  app.EnterText(ws.Range("R6"), std::string("=") + kLookup);
  app.EnterText(ws.Range("S3"), "=INDEX(F$2:F$4,MATCH(@A$2:A$4,E$2:E$4,0))");
  app.EnterText(ws.Range("T3"), "=@A$2:A$4&\"!\"");
  std::string shown;
  for (const char* cell : {"R6", "R7", "R8", "S3", "S4", "T3", "T4"}) shown += ws.Range(cell).Text() + " ";
  EXPECT_EQ(shown, "BBB CCC AAA CCC  c!  ");
  // Saved, "@" is the function files write for it; read again, it still takes its row's key.
  const fs::path saved = machine.Root() / "typed.xlsx";
  opened.SaveAs(saved);
  opened.Close(false);
  const std::string xml = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("MATCH(_xlfn.SINGLE(A$2:A$4),E$2:E$4,0)"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("@"), std::string::npos) << xml;
  xl::Workbook& again = app.Workbooks().Open(saved);
  again.WorksheetAt(1).Range("A3").SetValue(vb::Variant("b"));
  again.Calculate();
  EXPECT_EQ(again.WorksheetAt(1).Range("S3").Text() + " " + again.WorksheetAt(1).Range("T3").Text(), "BBB b!");
  again.Close(false);
}

}  // namespace
