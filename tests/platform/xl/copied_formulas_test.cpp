// Cells copied into another workbook compute as they did: a table's "[#This Row]" references, the
// table left behind, read their own row through the link, and a dynamic array stays one wherever it
// is copied or pasted, saved with its cell metadata, as openpyxl reads it and LibreOffice computes it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

namespace fs = std::filesystem;

class CopiedFormulasTest : public xltest::HostTest {
 protected:
  // SHEET!CELL<TAB>value lines of a fixture's output, by cell.
  static std::map<std::string, std::string> CellLines(const std::string& out) {
    std::map<std::string, std::string> cells;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
      if (const std::size_t tab = line.find('\t'); tab != std::string::npos) cells[line.substr(0, tab)] = line.substr(tab + 1);
    return cells;
  }
  // The <c> element of a cell in the first sheet part of a saved file.
  static std::string CellXml(const fs::path& file, const std::string& cell) {
    const std::string sheet = xltest::Part(file, "xl/worksheets/sheet1.xml");
    const std::size_t at = sheet.find("<c r=\"" + cell + "\"");
    if (at == std::string::npos) return "";
    return sheet.substr(at, sheet.find("</c>", at) + 4 - at);
  }
};

// Data!A1:C4 a table of quantities and prices whose Total multiplies its own row's, copied as a
// range into another workbook: every total reads its row of the table through the link, keeps its
// value, and the saved copy holds those formulas and values as openpyxl reads them.
TEST_F(CopiedFormulasTest, ThisRowReferencesOfATableLeftBehindReadTheirRowThroughTheLink) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  Worksheet& data = Sheet();
  data.SetName("Data");
  const char* heads[] = {"Qty", "Price", "Total"};
  ListObjectData table;
  table.name = "Table1";
  table.range = Area{1, 1, 4, 3};
  for (long c = 1; c <= 3; ++c) {
    data.Cells(1, c).SetValue(vb::Variant(heads[c - 1]));
    table.columns.push_back({c, heads[c - 1], ""});
  }
  data.ListObjectList().push_back(table);
  for (long r = 2; r <= 4; ++r) {
    data.Cells(r, 1).SetValue(vb::Variant(static_cast<double>(r)));
    data.Cells(r, 2).SetValue(vb::Variant(static_cast<double>(r + 3)));
    data.Cells(r, 3).SetFormula(vb::Variant("=Table1[[#This Row],[Qty]]*Table1[[#This Row],[Price]]"));
  }
  app.Calculate();
  ASSERT_EQ(data.Range("C3").Value(), vb::Variant(18.0));

  Workbook& other = app.Workbooks().Add();
  Worksheet& into = *other.Worksheets().front();
  data.Range("A1:C4").Copy(into.Range("B2"));
  app.Calculate();
  for (long r = 2; r <= 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(into.Cells(r + 1, 4).Formula().AsString(),
              "=[1]Data!$A$" + std::to_string(r) + "*[1]Data!$B$" + std::to_string(r));
    EXPECT_EQ(into.Cells(r + 1, 4).Value(), vb::Variant(static_cast<double>(r * (r + 3))));
  }
  const fs::path saved = machine.Root() / "totals.xlsx";
  other.SaveAs(saved);
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("array_formulas.py", {"values", saved.string()}, out)) << out;
  const auto values = CellLines(out);
  const std::string sheet = into.Name();
  EXPECT_EQ(values.at(sheet + "!D3"), "10");
  EXPECT_EQ(values.at(sheet + "!D4"), "18");
  EXPECT_EQ(values.at(sheet + "!D5"), "28");
}

// MAX(IF(B2:B4>2,ROW(B2:B4))) as a dynamic array gives 4 (as an ordinary formula 0): copied into
// another workbook, and copied and pasted there, it still gives 4, is saved with its cell metadata
// and LibreOffice computes 4 from the saved file.
TEST_F(CopiedFormulasTest, ADynamicArrayStaysOneCopiedOrPastedIntoAnotherWorkbook) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  Worksheet& source = Sheet();
  for (long r = 2; r <= 4; ++r) source.Cells(r, 2).SetValue(vb::Variant(static_cast<double>(r)));
  source.Range("D1").SetFormula(vb::Variant("=MAX(IF(B2:B4>2,ROW(B2:B4)))"));
  source.ArrayFormulas().push_back({Area{1, 4, 1, 4}, kEnteredDynamicArray, false, {}});
  app.Calculate();
  ASSERT_EQ(source.Range("D1").Value(), vb::Variant(4.0));

  Workbook& other = app.Workbooks().Add();
  Worksheet& into = *other.Worksheets().front();
  source.Range("A1:D4").Copy(into.Range("A1"));
  source.Range("A1:D4").Copy();
  into.Range("F1").PasteSpecial(xlPasteAll);
  app.Calculate();
  EXPECT_EQ(into.Range("D1").Value(), vb::Variant(4.0));
  EXPECT_EQ(into.Range("I1").Value(), vb::Variant(4.0));

  const fs::path saved = machine.Root() / "dynamic.xlsx";
  other.SaveAs(saved);
  for (const char* cell : {"D1", "I1"}) EXPECT_NE(CellXml(saved, cell).find(" cm=\""), std::string::npos) << cell;
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("array_formulas.py", {"calculate", (machine.Root() / "profile").string(), saved.string()},
                                 out))
      << out;
  const auto calculated = CellLines(out);
  const std::string sheet = into.Name();
  ASSERT_TRUE(calculated.count(sheet + "!D1")) << out;
  EXPECT_EQ(std::stod(calculated.at(sheet + "!D1")), 4);
  EXPECT_EQ(std::stod(calculated.at(sheet + "!I1")), 4);
}

// A workbook whose dynamic array K1:K3 (=A1:A3*10) its file marks with cell metadata, its sheet
// copied into a new workbook: the copy's K1 is saved as a dynamic array of the new workbook.
TEST_F(CopiedFormulasTest, ASheetCopiedIntoAnotherWorkbookKeepsItsDynamicArrays) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  const fs::path given = machine.Root() / "arrays.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("array_formulas.py", {"write", given.string()}, out)) << out;
  Workbook& book = app.Workbooks().Open(given);
  book.WorksheetNamed("S").Copy(nullptr, nullptr);
  Workbook& copy = *app.ActiveWorkbook();
  ASSERT_NE(&copy, &book);
  const fs::path saved = machine.Root() / "copied.xlsx";
  copy.SaveAs(saved);
  EXPECT_NE(CellXml(saved, "K1").find(" cm=\"1\""), std::string::npos) << CellXml(saved, "K1");
  EXPECT_NE(xltest::Part(saved, "xl/metadata.xml").find("XLDAPR"), std::string::npos);
}

}  // namespace
}  // namespace xl
