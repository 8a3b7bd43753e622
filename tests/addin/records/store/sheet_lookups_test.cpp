// Sheet and workbook lookups by exact name, and cells located in area lists.
#include "addin/records/store/sheet_lookups.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

class SheetLookupsTest : public qortest::DefinitionsTest {
 protected:
  xl::Range Cell(const std::string& address) { return app.GetRange(address); }
};

TEST_F(SheetLookupsTest, SheetsAndWorkbooksMatchTheirExactName) {
  OpenSheet("螺栓记录");
  book->AddChartSheet();
  const std::string chart = book->Sheets().back()->Name();
  EXPECT_TRUE(qor::SheetExists("螺栓记录"));
  EXPECT_TRUE(qor::SheetExists(chart));
  EXPECT_FALSE(qor::SheetExists("螺栓"));
  book->Sheets().front()->SetName("Data");
  EXPECT_FALSE(qor::SheetExists("data"));
  book->SetName("Data.xlsx");
  EXPECT_TRUE(qor::WorkbookIsOpen("Data.xlsx"));
  EXPECT_FALSE(qor::WorkbookIsOpen("data.xlsx"));
  EXPECT_FALSE(qor::WorkbookIsOpen("其他.xlsx"));

  book->Close(false);
  EXPECT_FALSE(qor::SheetExists("螺栓记录"));
  qor::State().HostApplication = nullptr;
  EXPECT_FALSE(qor::SheetExists("螺栓记录"));
  EXPECT_FALSE(qor::WorkbookIsOpen("x"));
}

TEST_F(SheetLookupsTest, AreaListsGiveAreaNumbersColumnsAndRows) {
  struct Case {
    const char* areas;
    const char* target;
    bool inside;
    long index, row;
  };
  const Case cases[] = {
      {"B2:D10", "D5", true, 3, 4},          // one area: the column within it
      {"B2:D10", "A5", false, 0, 0},
      {"B2:D10", "D5:F9", true, 3, 4},       // a block is judged by its top-left cell
      {"B2:D10,F2:F10", "F3", true, 2, 2},   // several areas: the area's number
      {"B2:D10,F2:F10", "C2", true, 1, 1},
      {"B2:D10,C3:C4", "C4", true, 1, 3},    // overlapping: the first area decides
      {"C:C", "C7", true, 1, 7},
      {"B2:D10,", "C3", true, 1, 2},         // a trailing comma makes a second (empty) part
      {"", "C3", false, 0, 0},
  };
  for (const Case& c : cases) {
    const xl::Range target = Cell(c.target);
    EXPECT_EQ(qor::IsCellInAreas(target, c.areas), c.inside) << c.areas << " " << c.target;
    EXPECT_EQ(qor::GetAreaIndexOfCell(target, c.areas), c.index) << c.areas << " " << c.target;
    EXPECT_EQ(qor::GetRowInArea(target, c.areas), c.row) << c.areas << " " << c.target;
  }
}

TEST_F(SheetLookupsTest, APartThatIsNoAddressFailsWhenTheSearchReachesIt) {
  EXPECT_ANY_THROW(qor::IsCellInAreas(Cell("A1"), "B2:D10,"));
  EXPECT_ANY_THROW(qor::GetRowInArea(Cell("A1"), "B2:D10,,F1"));
  EXPECT_ANY_THROW(qor::GetAreaIndexOfCell(Cell("A1"), "B2:Q!"));
  EXPECT_TRUE(qor::IsCellInAreas(Cell("B2"), "B2:D10,Q!"));
}

}  // namespace
