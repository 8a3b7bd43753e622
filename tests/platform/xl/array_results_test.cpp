// Array formulas whose results, worked out for their one cell, would differ from the file's: the
// host does not work them out, so opening with a full calculation, a value typed elsewhere and a
// recalculation leave every cell of each showing the file's result, and the saved sheet part gives
// it with the formula.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbooks.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

namespace fs = std::filesystem;

// A1:A3 1, 2, 3 and B1:B3 10, 20, 30. C1 sums the B of the rows whose A is over 1 (50), D1 the
// largest product of A and B (90); E5:E7 the three products (10, 40, 90), in rows of their own.
const char* const kSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>10</v></c>)"
    R"(<c r="C1"><f t="array" ref="C1">SUM(IF(A1:A3&gt;1,B1:B3))</f><v>50</v></c>)"
    R"(<c r="D1"><f t="array" ref="D1">MAX(A1:A3*B1:B3)</f><v>90</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><v>20</v></c></row>)"
    R"(<row r="3"><c r="A3"><v>3</v></c><c r="B3"><v>30</v></c></row>)"
    R"(<row r="5"><c r="E5"><f t="array" ref="E5:E7">A1:A3*B1:B3</f><v>10</v></c></row>)"
    R"(<row r="6"><c r="E6"><v>40</v></c></row>)"
    R"(<row r="7"><c r="E7"><v>90</v></c></row>)"
    R"(</sheetData></worksheet>)";

TEST(ArrayResultsTest, AnArrayFormulaKeepsTheFilesResultThroughARecalculation) {
  qortest::TempMachine machine;
  Application app;
  xltest::HandBook book;
  book.sheet = kSheet;
  // The file asks for a full calculation when it is opened, which leaves them as they are too.
  const std::string sheets = "</sheets>";
  book.workbook.replace(book.workbook.find(sheets), sheets.size(), sheets + R"(<calcPr fullCalcOnLoad="1"/>)");
  const fs::path file = machine.Root() / "arrays.xlsx";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << book.Zip();
  Workbook& opened = app.Workbooks().Open(file);
  Worksheet& ws = opened.WorksheetAt(1);
  const struct {
    const char* cell;
    const char* shown;
  } cells[] = {{"C1", "50"}, {"D1", "90"}, {"E5", "10"}, {"E6", "40"}, {"E7", "90"}};
  auto check = [&](const char* when) {
    for (const auto& c : cells) EXPECT_EQ(ws.Range(c.cell).Text(), c.shown) << when << " " << c.cell;
  };
  check("opened");
  // A value typed into a cell none of them reads, and the sheet recalculated.
  ws.Range("G9").SetValue(vb::Variant(7.0));
  opened.Calculate();
  check("recalculated");
  ASSERT_NE(ws.ArrayFormulaAt(5, 5), nullptr);
  const fs::path saved = machine.Root() / "arrays-saved.xlsx";
  opened.SaveAs(saved);
  const std::string xml = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  for (const char* part : {R"(<f t="array" ref="C1">SUM(IF(A1:A3&gt;1,B1:B3))</f><v>50</v>)",
                           R"(<f t="array" ref="D1">MAX(A1:A3*B1:B3)</f><v>90</v>)",
                           R"(<f t="array" ref="E5:E7">A1:A3*B1:B3</f><v>10</v>)", R"(<c r="E6"><v>40</v>)",
                           R"(<c r="E7"><v>90</v>)"})
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
}

}  // namespace
}  // namespace xl
