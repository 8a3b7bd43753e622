// Array formulas computed as arrays: a workbook of array formulas of both kinds (written by
// openpyxl) opened in the host, a cell they read changed, recalculated and saved gives the values
// LibreOffice calculates from the saved file; a dynamic array's area follows the size of its result
// where its cells are free and shows #SPILL! where they are not, and a spill reference reads its area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/xl/model/range.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

// Lines "SHEET!CELL<TAB>value" as a map from the cell to its value.
std::map<std::string, std::string> CellLines(const std::string& text) {
  std::map<std::string, std::string> cells;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) cells[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return cells;
}

class ArrayResultsTest : public xltest::HostTest {};

TEST_F(ArrayResultsTest, ArrayFormulasGiveTheValuesLibreOfficeCalculates) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  const fs::path given = machine.Root() / "arrays.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("array_formulas.py", {"write", given.string()}, out)) << out;

  xl::Workbook& opened = app.Workbooks().Open(given);
  xl::Worksheet& ws = opened.WorksheetAt(1);
  ws.Range("A2").SetValue(vb::Variant(5.0));
  opened.Calculate();
  const fs::path saved = machine.Root() / "arrays-saved.xlsx";
  opened.SaveAs(saved);
  opened.Close(false);

  ASSERT_TRUE(xltest::RunFixture("array_formulas.py", {"values", saved.string()}, out)) << out;
  const auto kept = CellLines(out);
  ASSERT_TRUE(xltest::RunFixture("array_formulas.py",
                                 {"calculate", (machine.Root() / "profile").string(), saved.string()}, out))
      << out;
  const auto calculated = CellLines(out);
  // Every cell of every array, the one past a result (#N/A) and the formula reading two of them.
  for (const char* cell : {"D1", "D2", "D3", "E1", "F1", "F2", "F3", "F4", "G1", "G2", "G3", "H1", "H2", "H3", "I1",
                           "J1", "K1", "K2", "K3"}) {
    const std::string at = std::string("S!") + cell;
    ASSERT_TRUE(calculated.count(at)) << at;
    EXPECT_EQ(kept.count(at) ? kept.at(at) : "(none)", calculated.at(at)) << at;
  }
  // LibreOffice has no spill references: K1# is the dynamic array's three cells.
  const double spilled = std::stod(calculated.at("S!K1")) + std::stod(calculated.at("S!K2")) +
                         std::stod(calculated.at("S!K3"));
  ASSERT_TRUE(kept.count("S!L1"));
  EXPECT_EQ(std::stod(kept.at("S!L1")), spilled);

  const std::string xml = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  for (const char* part : {R"(<f t="array" ref="D1:D3">A1:A3*B1:B3</f>)", R"(<f t="array" ref="F1:F4">A1:A3*B1:B3</f>)",
                           R"(<f t="array" ref="G1:H3">A1:A3+100</f>)", R"(<f t="array" ref="K1:K3">A1:A3*10</f>)",
                           R"(cm="1")", "<f>SUM(_xlfn.ANCHORARRAY(K1))</f>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
}

// A1:A4 1, 2, 3, 0; K1 the dynamic array of the values of A1:A4 over 1, spilled into K1:K2; L1 the
// sum of its cells as files write K1#.
const char* const kSpillSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row r="1"><c r="A1"><v>1</v></c>)"
    R"(<c r="K1" cm="1"><f t="array" ref="K1:K2">_xlfn._xlws.FILTER(A1:A4,A1:A4&gt;1)</f><v>2</v></c>)"
    R"(<c r="L1"><f>SUM(_xlfn.ANCHORARRAY(K1))</f><v>5</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>2</v></c><c r="K2"><v>3</v></c></row>)"
    R"(<row r="3"><c r="A3"><v>3</v></c></row>)"
    R"(<row r="4"><c r="A4"><v>0</v></c></row>)"
    R"(</sheetData></worksheet>)";

TEST_F(ArrayResultsTest, ADynamicArraySpillsAsFarAsItsResultWhereItsCellsAreFree) {
  xltest::HandBook book;
  book.sheet = kSpillSheet;
  const fs::path file = machine.Root() / "spill.xlsx";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << book.Zip();
  xl::Workbook& opened = app.Workbooks().Open(file);
  xl::Worksheet& ws = opened.WorksheetAt(1);
  ws.Range("M1").SetFormula(vb::Variant("=SUM(K1#)"));
  ws.Range("K4").SetValue(vb::Variant("taken"));
  const struct Step {
    const char* cell;  // the cell changed
    vb::Variant value;
    const char* area;  // the dynamic array's area then
    const char* shown;  // K1:K4, L1 and M1 as shown
  } steps[] = {
      {"A1", vb::Variant(5.0), "K1:K3", "5 2 3 taken 10 10"},  // grows into free cells
      {"A4", vb::Variant(7.0), "K1", "#SPILL!   taken #REF! #REF!"},  // K4 is taken
      {"K4", vb::Variant(), "K1:K4", "5 2 3 7 17 17"},  // K4 free again
      {"A2", vb::Variant(0.0), "K1:K3", "5 3 7  15 15"},  // shrinks: K4 left empty
  };
  for (const Step& s : steps) {
    ws.Range(s.cell).SetValue(s.value);
    opened.Calculate();
    const xl::ArrayFormulaData* array = ws.ArrayFormulaAt(1, 11);
    ASSERT_NE(array, nullptr) << s.cell;
    EXPECT_EQ(xl::AreaAddress(array->area, false, false), s.area) << s.cell;
    std::string shown;
    for (const char* cell : {"K1", "K2", "K3", "K4", "L1", "M1"}) shown += (shown.empty() ? "" : " ") + ws.Range(cell).Text();
    EXPECT_EQ(shown, s.shown) << s.cell;
  }
  const fs::path saved = machine.Root() / "spill-saved.xlsx";
  opened.SaveAs(saved);
  const std::string xml = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find(R"(<f t="array" ref="K1:K3">_xlfn._xlws.FILTER(A1:A4,A1:A4&gt;1)</f><v>5</v>)"), std::string::npos)
      << xml;
  EXPECT_EQ(xml.find(R"(<c r="K4")"), std::string::npos) << xml;
}

// A formula a person types whose value is an array spills as a file's dynamic array does: a cell it
// needs that another entry takes blocks it (#SPILL!) until the cell is free again, and it is saved
// as the program saves it, with its function's prefix and the workbook's dynamic-array metadata.
TEST_F(ArrayResultsTest, ATypedArrayFormulaSpillsAndIsSavedAsADynamicArray) {
  xl::Worksheet& ws = Sheet();
  for (long r = 1; r <= 3; ++r) ws.Cells(r, 1).SetValue(vb::Variant(4.0 - r));
  app.EnterText(ws.Range("C1"), "=SORT(A1:A3)");
  app.EnterText(ws.Range("D1"), "=SUM(C1#)");
  app.EnterText(ws.Range("E1"), "=A1:A3");  // no function of arrays: an array still
  const struct Step {
    const char* cell;  // typed into
    const char* text;
    const char* shown;  // C1:C3 and D1
  } steps[] = {
      {"B1", "1", "1 2 3 6"},
      {"C2", "x", "#SPILL! x  #REF!"},  // a cell of the array's area taken
      {"C2", "", "1 2 3 6"},
  };
  for (const Step& s : steps) {
    if (*s.text) app.EnterText(ws.Range(s.cell), s.text);
    else ws.Range(s.cell).ClearContents();
    std::string shown;
    for (const char* cell : {"C1", "C2", "C3", "D1"}) shown += (shown.empty() ? "" : " ") + ws.Range(cell).Text();
    EXPECT_EQ(shown, s.shown) << s.cell << " " << s.text;
  }
  EXPECT_EQ(ws.Range("E3").Text(), "1");
  app.EnterText(ws.Range("E1"), "=A1");  // a formula of one value in its place: its spill goes
  EXPECT_EQ(ws.Range("E1").Text() + "|" + ws.Range("E2").Text() + ws.Range("E3").Text(), "3|");
  const fs::path saved = machine.Root() / "typed.xlsx";
  wb->SaveAs(saved);
  const std::string xml = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find(R"(cm="1"><f t="array" ref="C1:C3">_xlfn._xlws.SORT(A1:A3)</f>)"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<f>SUM(_xlfn.ANCHORARRAY(C1))</f><v>6</v>)"), std::string::npos) << xml;
  EXPECT_NE(xltest::Part(saved, "xl/metadata.xml").find("XLDAPR"), std::string::npos);
  wb->Close(false);
  xl::Workbook& again = app.Workbooks().Open(saved);
  EXPECT_EQ(again.WorksheetAt(1).Range("D1").Text(), "6");
}

}  // namespace
