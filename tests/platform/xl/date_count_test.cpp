// A workbook's date count (from 1900 or from 1904) and the values that pass through it: dates typed,
// values read and assigned back, values carried into a workbook of the other count.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

class DateCountTest : public ::testing::Test {
 protected:
  DateCountTest() {
    book1904.Carried().workbookPrAttributes.push_back({"date1904", "1"});
  }
  xl::Worksheet& SheetOf(bool dates1904) { return (dates1904 ? book1904 : book1900).WorksheetAt(1); }
  // A cell holding the number in the format, as a file gives it.
  xl::Range Cell(bool dates1904, const std::string& ref, double number, const std::string& format) {
    xl::Range cell = SheetOf(dates1904).Range(ref);
    cell.SetNumberFormat(format);
    cell.SetValue(vb::Variant(number));
    return cell;
  }

  qortest::TempMachine machine;
  xl::Application app;
  xl::Workbook& book1900 = app.Workbooks().Add();
  xl::Workbook& book1904 = app.Workbooks().Add();
};

std::string Described(const vb::Variant& v) {
  return v.IsString() ? "'" + v.AsString() + "'" : std::to_string(v.NumberOrZero());
}

// The spreadsheet program's rule for typed dates in both counts: the 1900 count starts at
// 1900-01-01 = 1 and holds a 29 February 1900, so its serials agree with a count from 1899-12-30
// only from 1900-03-01 on; a day the count cannot hold stays the text typed; a time of day alone is
// the same number in both.
TEST_F(DateCountTest, TypedDatesAreTheProgramsSerialsOrTheTextTyped) {
  const struct {
    const char* typed;
    vb::Variant in1900, in1904;
    const char* shown1900;
  } cases[] = {
      {"1900-01-01", vb::Variant(1.0), vb::Variant("1900-01-01"), "1900/1/1"},
      {"1900-01-15", vb::Variant(15.0), vb::Variant("1900-01-15"), "1900/1/15"},
      {"1900/2/28", vb::Variant(59.0), vb::Variant("1900/2/28"), "1900/2/28"},
      {"1900/2/29", vb::Variant(60.0), vb::Variant("1900/2/29"), "1900/2/29"},
      {"1900-03-01", vb::Variant(61.0), vb::Variant("1900-03-01"), "1900/3/1"},
      {"1900-01-15 6:00", vb::Variant(15.25), vb::Variant("1900-01-15 6:00"), "1900/1/15 6:00"},
      {"1903-12-31", vb::Variant(1461.0), vb::Variant("1903-12-31"), "1903/12/31"},
      {"1904-01-01", vb::Variant(1462.0), vb::Variant(0.0), "1904/1/1"},
      {"1899-12-31", vb::Variant("1899-12-31"), vb::Variant("1899-12-31"), "1899-12-31"},
      {"12:30", vb::Variant(0.5208333333333334), vb::Variant(0.5208333333333334), "12:30"},
      {"2024-03-01 12:30", vb::Variant(45352.520833333336), vb::Variant(43890.520833333336), "2024/3/1 12:30"},
  };
  for (const auto& c : cases) {
    for (bool dates1904 : {false, true}) {
      xl::Range cell = SheetOf(dates1904).Range("A1");
      cell.ClearContents();
      cell.SetNumberFormat("General");
      cell.Type(c.typed);
      const vb::Variant& expected = dates1904 ? c.in1904 : c.in1900;
      const vb::Variant held = cell.Value2();
      if (expected.IsString()) {
        EXPECT_EQ(Described(held), Described(expected)) << c.typed << (dates1904 ? " in 1904" : " in 1900");
        EXPECT_EQ(cell.Text(), expected.AsString()) << c.typed;
        EXPECT_EQ(cell.NumberFormat(), "General") << c.typed;
        continue;
      }
      ASSERT_FALSE(held.IsString()) << c.typed << (dates1904 ? " in 1904" : " in 1900") << ": " << held.AsString();
      EXPECT_NEAR(held.NumberOrZero(), expected.NumberOrZero(), 1e-9) << c.typed << (dates1904 ? " in 1904" : " in 1900");
      // The same day shows in both counts.
      if (!dates1904 || c.in1904.IsDouble()) EXPECT_EQ(cell.Text(), c.shown1900) << c.typed;
    }
  }
}

// Reading a cell's value and assigning it back keeps the number in either count and for every
// format; carried into a workbook of the other count, by a copy and as a value, a day keeps its day,
// an elapsed time and a time of day their number, and a day the other count cannot hold becomes the
// text it showed.
TEST_F(DateCountTest, ValuesReadAndAssignedBackOrCarriedKeepWhatTheyShow) {
  const struct {
    const char* format;
    double in1900, in1904;  // the same thing in each count
    const char* shown;
  } cases[] = {
      {"[h]:mm", 1.5, 1.5, "36:00"},
      {"[h]:mm", -0.5, -0.5, "-12:00"},
      {"[mm]:ss", 0.25, 0.25, "360:00"},
      {"h:mm", 0.5208333333333334, 0.5208333333333334, "12:30"},
      {"h:mm", 45352.520833333336, 43890.520833333336, "12:30"},
      {"yyyy-mm-dd hh:mm", 45352.520833333336, 43890.520833333336, "2024-03-01 12:30"},
      {"yyyy-mm-dd", 45352, 43890, "2024-03-01"},
      {"yyyy-mm-dd", -3, -3, "########"},
      {"General", 45352.5, 45352.5, "45352.5"},
      {"0.00", 7, 7, "7.00"},
  };
  for (const auto& c : cases) {
    for (bool dates1904 : {false, true}) {
      const double number = dates1904 ? c.in1904 : c.in1900;
      const std::string where = std::string(c.format) + (dates1904 ? " in 1904" : " in 1900");
      xl::Range cell = Cell(dates1904, "A1", number, c.format);
      cell.SetValue(cell.Value());
      EXPECT_EQ(cell.Value2(), vb::Variant(number)) << where;
      EXPECT_EQ(cell.Text(), c.shown) << where;

      const double other = dates1904 ? c.in1900 : c.in1904;
      xl::Worksheet& target = SheetOf(!dates1904);
      cell.Copy(target.Range("B1"));
      target.Range("C1").SetNumberFormat(c.format);
      target.Range("C1").SetValue(cell.Value());
      for (const char* ref : {"B1", "C1"}) {
        EXPECT_EQ(target.Range(ref).Value2(), vb::Variant(other)) << where << " carried to " << ref;
        EXPECT_EQ(target.Range(ref).Text(), c.shown) << where << " carried to " << ref;
      }
    }
  }

  // Days before 1904 carried into a 1904 workbook: the text they showed; a value assigned the text
  // of the host's short date.
  for (const auto& [number, format, shown, assigned] :
       {std::tuple{15.0, "yyyy-mm-dd", "1900-01-15", "1900/1/15"}, std::tuple{1217.5, "h:mm", "12:00", "1903/5/1 12:00"}}) {
    xl::Range early = Cell(false, "E1", number, format);
    xl::Worksheet& target = SheetOf(true);
    early.Copy(target.Range("E1"));
    target.Range("E2").SetValue(early.Value());
    EXPECT_EQ(Described(target.Range("E1").Value2()), "'" + std::string(shown) + "'") << format;
    EXPECT_EQ(Described(target.Range("E2").Value2()), "'" + std::string(assigned) + "'") << format;
  }
}

}  // namespace
