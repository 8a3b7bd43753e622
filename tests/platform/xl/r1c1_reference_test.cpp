// Addresses in R1C1 notation: Range.Address with ReferenceStyle R1C1, the reader of such texts and
// Application.Goto with an R1C1 reference text.
#include <gtest/gtest.h>

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/r1c1_reference.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

// Checks R1C1 addresses in both directions, then their use for moving the selection. Ranges are
// written as R1C1 text and each area is read back to the same rows and columns. Goto then takes
// such texts, with or without a sheet name, and is judged by the active sheet and selection it
// leaves.
class R1C1Test : public xltest::HostTest {};

TEST_F(R1C1Test, AddressesReadBackAsTheSameAreas) {
  struct Case {
    const char* a1;
    const char* r1c1;
  };
  const Case cases[] = {{"B2", "R2C2"},         {"B2:F20", "R2C2:R20C6"}, {"3:5", "R3:R5"},
                        {"7:7", "R7"},          {"C:D", "C3:C4"},         {"XFD1048576", "R1048576C16384"},
                        {"A1,C3:D4", "R1C1,R3C3:R4C4"}};
  for (const Case& c : cases) {
    const xl::Range range = Sheet().Range(c.a1);
    EXPECT_EQ(xl::AddressR1C1(range), c.r1c1) << c.a1;
    // The reader fills one area, so a range of several is read back area by area.
    for (const xl::Range& area : range.Areas()) {
      xl::Area read;
      ASSERT_TRUE(xl::ParseAreaR1C1(xl::AddressR1C1(area), read)) << c.a1;
      EXPECT_EQ(read, area.FirstArea()) << c.a1;
    }
  }
  EXPECT_EQ(xl::AddressR1C1(Sheet().Range("B2"), true), xl::SheetPrefix("[" + wb->Name() + "]Sheet1") + "R2C2");
  xl::Area corners;
  ASSERT_TRUE(xl::ParseAreaR1C1("r20c6:r2c2", corners));
  // Corners given in reverse come back ordered as first row, first column, last row, last column,
  // and lower-case letters are accepted.
  EXPECT_EQ(corners, (xl::Area{2, 2, 20, 6}));
  // Refused are zero or relative indexes, half-given corners, A1 texts, and anything beyond row
  // 1048576 or column 16384.
  for (const char* bad : {"", "R0C1", "R1C0", "R[1]C1", "R1C1:C3", "A1", "R1048577C1", "R1C16385", "R1C1:", "RC"})
    EXPECT_FALSE(xl::ParseAreaR1C1(bad, corners)) << bad;
}

TEST_F(R1C1Test, GotoActivatesTheNamedSheetAndSelectsTheRange) {
  xl::Worksheet& other = wb->AddWorksheet(nullptr, &Sheet());
  other.SetName("My data");
  wb->Worksheets().front()->Activate();
  struct Case {
    const char* reference;
    const char* sheet;
    const char* selected;
  };
  // Order matters: the last reference names no sheet and resolves on Sheet1, which the case before
  // it left active.
  const Case cases[] = {{"My data!R2C2:R20C6", "My data", "$B$2:$F$20"},
                        {"'My data'!R3", "My data", "$3:$3"},
                        {"Sheet1!R1C1,R4C2:R5C3", "Sheet1", "$A$1,$B$4:$C$5"},
                        {"R9C9", "Sheet1", "$I$9"}};
  for (const Case& c : cases) {
    xl::Goto(app, c.reference);
    EXPECT_EQ(app.ActiveSheet()->Name(), c.sheet) << c.reference;
    EXPECT_EQ(app.Selection().Address(), c.selected) << c.reference;
  }
  for (const char* bad : {"Nowhere!R1C1", "Sheet1!A1", "Sheet1!"}) EXPECT_THROW(xl::Goto(app, bad), xl::HostError) << bad;
  // The failed calls leave the selection of the last good case.
  EXPECT_EQ(app.Selection().Address(), "$I$9");
}

}  // namespace
