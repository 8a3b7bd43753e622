// Sheets copied into a workbook that holds their table names or their defined names already, and
// copied into another workbook with formulas reading the sheets they leave behind: the copy's tables
// take free names its formulas follow, its names come along (local to it where the workbook means
// another thing by the name), and what it read of the other sheets it reads through one link.
#include <gtest/gtest.h>

#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "tests/platform/xl/model_fixture.h"

namespace xl {
namespace {

class CopyIntoBookTest : public xltest::HostTest {
 protected:
  // A sheet of wb holding the table Table1 (A1:A3: the header x, 1 and 2) and its total in C1.
  static Worksheet& WithTable(Workbook& book, const std::string& name) {
    Worksheet& ws = book.AddWorksheet();
    ws.SetName(name);
    ws.Range("A1").SetValue(vb::Variant("x"));
    ws.Range("A2").SetValue(vb::Variant(1.0));
    ws.Range("A3").SetValue(vb::Variant(2.0));
    ListObjectData table;
    table.name = "Table1";
    table.range = Area{1, 1, 3, 1};
    ws.ListObjectList().push_back(table);
    ws.Range("C1").SetFormula(vb::Variant("=SUM(Table1[x])"));
    return ws;
  }
  static std::string FormulaOf(Worksheet& ws, const std::string& cell) { return ws.Range(cell).Formula().AsString(); }
};

// Within the workbook and into another holding Table1 as a table or as a defined name: the copy's
// table is Table12 (Table13 where Table12 is taken), its total names it and adds up its own cells.
TEST_F(CopyIntoBookTest, ACopiedTableTakesAFreeNameAndItsFormulasFollowIt) {
  Worksheet& source = WithTable(*wb, "Data");
  source.Copy(nullptr, &source);
  auto& copy = static_cast<Worksheet&>(wb->SheetAt(wb->PositionOf(source) + 2));
  ASSERT_EQ(copy.ListObjectList().size(), 1u);
  EXPECT_EQ(copy.ListObjectList()[0].name, "Table12");
  EXPECT_EQ(FormulaOf(copy, "C1"), "=SUM(Table12[x])");
  copy.Range("A2").SetValue(vb::Variant(10.0));
  app.Calculate();
  EXPECT_EQ(copy.Range("C1").Value(), vb::Variant(12.0));
  EXPECT_EQ(source.Range("C1").Value(), vb::Variant(3.0));
  EXPECT_EQ(FormulaOf(source, "C1"), "=SUM(Table1[x])");

  // Copied once more: Table12 is taken.
  source.Copy(nullptr, &copy);
  auto& again = static_cast<Worksheet&>(wb->SheetAt(wb->PositionOf(copy) + 2));
  EXPECT_EQ(again.ListObjectList()[0].name, "Table13");
  EXPECT_EQ(FormulaOf(again, "C1"), "=SUM(Table13[x])");

  Workbook& other = app.Workbooks().Add();
  other.Names().push_back({"table1", "=0", 0, true, ""});
  source.Copy(&other.SheetAt(1), nullptr);
  auto& into = static_cast<Worksheet&>(other.SheetAt(1));
  EXPECT_EQ(into.ListObjectList()[0].name, "Table12");
  EXPECT_EQ(FormulaOf(into, "C1"), "=SUM(Table12[x])");
}

// A total on a sheet of its own, copied into a workbook with a Table1 of its own, reads the table it
// read through the link rather than the workbook's.
TEST_F(CopyIntoBookTest, ATableLeftBehindIsReadThroughTheLink) {
  WithTable(*wb, "Data");
  Worksheet& summary = wb->AddWorksheet();
  summary.SetName("Summary");
  summary.Range("A1").SetFormula(vb::Variant("=SUM(Table1[x])+COUNT(Table1[#All])"));
  app.Calculate();
  Workbook& other = app.Workbooks().Add();
  Worksheet& own = WithTable(other, "Own");
  own.Range("A2").SetValue(vb::Variant(100.0));
  summary.Copy(nullptr, &own);
  auto& copy = static_cast<Worksheet&>(other.SheetAt(other.PositionOf(own) + 2));
  EXPECT_EQ(FormulaOf(copy, "A1"), "=SUM([1]Data!$A$2:$A$3)+COUNT([1]Data!$A$1:$A$3)");
  copy.Range("B1").SetValue(vb::Variant(1.0));
  app.Calculate();
  EXPECT_EQ(copy.Range("A1").Value(), vb::Variant(5.0));
}

// The sheets of a file inserted into a workbook with a Table1 of its own: the inserted table is
// Table12, and the total on the other inserted sheet follows it.
TEST_F(CopyIntoBookTest, SheetsInsertedFromAFileTakeFreeTableNamesTogether) {
  Workbook& made = app.Workbooks().Add();
  WithTable(made, "Data");
  Worksheet& summary = made.AddWorksheet();
  summary.SetName("Summary");
  summary.Range("A1").SetFormula(vb::Variant("=SUM(Table1[x])"));
  const auto file = machine.Root() / "inserted.xlsx";
  made.SaveAs(file);
  made.Close(false);
  Worksheet& own = WithTable(*wb, "Own");
  own.Range("A2").SetValue(vb::Variant(100.0));
  wb->AddSheetsFromFile(file, nullptr, &own);
  Worksheet& data = wb->WorksheetNamed("Data");
  Worksheet& total = wb->WorksheetNamed("Summary");
  EXPECT_EQ(data.ListObjectList()[0].name, "Table12");
  EXPECT_EQ(FormulaOf(total, "A1"), "=SUM(Table12[x])");
  total.Range("B1").SetValue(vb::Variant(1.0));
  app.Calculate();
  EXPECT_EQ(total.Range("A1").Value(), vb::Variant(3.0));
}

// A sheet reading another sheet and a name into a workbook whose Rate means another thing: its
// formulas read Data through the link, the copy has its own Rate, and the workbook's Rate is kept;
// a second copy from that workbook goes through the same link.
TEST_F(CopyIntoBookTest, ReferencesLeftBehindReadThroughOneLinkAndNamesComeAlong) {
  Worksheet& report = *app.ActiveWorksheet();
  report.SetName("Report");
  Worksheet& data = wb->AddWorksheet(nullptr, &report);
  data.SetName("Data");
  data.Range("B2").SetValue(vb::Variant(10.0));
  data.Range("B3").SetValue(vb::Variant(0.5));
  wb->Names().push_back({"Rate", "=Data!$B$3", 0, true, ""});
  report.Range("A1").SetFormula(vb::Variant("=Data!B2*Rate"));
  report.Range("A2").SetFormula(vb::Variant("=SUM(Data!B:B)+Report!A1"));
  ValidationRule list;
  list.type = xlValidateList;
  list.formula1 = "=Data!$B$2:$B$3";
  list.areas = {Area{5, 1, 5, 1}};
  report.Validations().push_back(list);
  app.Calculate();

  Workbook& other = app.Workbooks().Add();
  other.Names().push_back({"Rate", "=0.1", 0, true, ""});
  report.Copy(nullptr, &other.SheetAt(1));
  report.Copy(nullptr, &other.SheetAt(2));
  auto& first = static_cast<Worksheet&>(other.SheetAt(2));
  auto& second = static_cast<Worksheet&>(other.SheetAt(3));
  EXPECT_EQ(second.Name(), "Report (2)");
  EXPECT_EQ(FormulaOf(first, "A1"), "=[1]Data!B2*Rate");
  EXPECT_EQ(FormulaOf(first, "A2"), "=SUM([1]Data!B:B)+Report!A1");
  EXPECT_EQ(FormulaOf(second, "A2"), "=SUM([1]Data!B:B)+'Report (2)'!A1");
  ASSERT_EQ(first.Validations().size(), 1u);
  EXPECT_EQ(first.Validations()[0].formula1, "=[1]Data!$B$2:$B$3");
  ASSERT_EQ(other.Links().size(), 1u);
  ASSERT_NE(other.Links()[0].Sheet("Data"), nullptr);
  EXPECT_EQ(other.Links()[0].Sheet("Data")->cells.size(), 2u);
  std::vector<DefinedName> expected = {{"Rate", "=0.1", 0, true, ""},
                                       {"Rate", "=[1]Data!$B$3", 2, true, ""},
                                       {"Rate", "=[1]Data!$B$3", 3, true, ""}};
  EXPECT_EQ(other.Names(), expected);
  other.SheetAt(1).Activate();
  static_cast<Worksheet&>(other.SheetAt(1)).Range("A1").SetFormula(vb::Variant("=Rate"));
  app.Calculate();
  EXPECT_EQ(first.Range("A1").Value(), vb::Variant(5.0));
  EXPECT_EQ(first.Range("A2").Value(), vb::Variant(15.5));
  EXPECT_EQ(second.Range("A2").Value(), vb::Variant(15.5));
  EXPECT_EQ(static_cast<Worksheet&>(other.SheetAt(1)).Range("A1").Value(), vb::Variant(0.1));
}

// Sheets left behind whose names need quotes: the link's book number goes inside the quotes with
// the sheet's name, and the copy reads their values through the link.
TEST_F(CopyIntoBookTest, ASheetNameInQuotesTakesTheLinkInsideThem) {
  Worksheet& report = *app.ActiveWorksheet();
  report.SetName("Report");
  const struct {
    const char* sheet;
    const char* formula;
    const char* linked;
  } cases[] = {{"My data", "='My data'!A2+1", "='[1]My data'!A2+1"},
               {"2024", "='2024'!A2+1", "='[1]2024'!A2+1"},
               {"Data", "=Data!A2+1", "=[1]Data!A2+1"}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Worksheet& data = wb->AddWorksheet(nullptr, &report);
    data.SetName(cases[i].sheet);
    data.Range("A2").SetValue(vb::Variant(10.0 * static_cast<double>(i + 1)));
    report.Cells(static_cast<long>(i) + 1, 1).SetFormula(vb::Variant(cases[i].formula));
  }
  app.Calculate();
  Workbook& other = app.Workbooks().Add();
  report.Copy(nullptr, &other.SheetAt(1));
  auto& copy = static_cast<Worksheet&>(other.SheetAt(2));
  ASSERT_EQ(other.Links().size(), 1u);
  app.Calculate();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string cell = "A" + std::to_string(i + 1);
    EXPECT_EQ(FormulaOf(copy, cell), cases[i].linked);
    EXPECT_EQ(copy.Range(cell).Value(), vb::Variant(10.0 * static_cast<double>(i + 1) + 1)) << cases[i].sheet;
  }
}

}  // namespace
}  // namespace xl
