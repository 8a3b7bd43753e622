// The script line calculate recalculates what a file cached, and a formula typed with texts in it
// (one quoted word, its quotes doubled) is computed.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

TEST(QorhostCalculateTest, CalculateReplacesCachedValuesAndTypedCriteriaCount) {
  qortest::TempMachine m;
  xltest::HandBook book;
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
      R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>SUMIF(A1:A3,"&gt;1")</f><v>999</v></c></row>)"
      R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f>ROUNDUP(A3/7,0)</f><v>999</v></c></row>)"
      R"(<row r="3"><c r="A3"><v>100</v></c></row>)"
      R"(</sheetData></worksheet>)";
  const fs::path file = m.Root() / "cached.xlsx";
  std::ofstream(file, std::ios::binary) << book.Zip();
  const auto run = qortest::RunHostScript("open \"" + file.string() +
                                              "\"\ndump Sheet1!B1:B2\ncalculate\ndump Sheet1!B1:B2\n"
                                              "type Sheet1!C1 \"=SUMIF(A1:A3,\"\">1\"\")\"\ndump Sheet1!C1\n",
                                          m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "999\n999\n102\n15\n102\n");
}

// Formulas of the date functions and of criteria typed into a new workbook show their values as
// their cells' formats show them (a date function gives a General cell a date or time format), and
// the saved file holds those values.
TEST(QorhostCalculateTest, TypedDateTimeAndCriteriaFormulasShowAndSaveTheirValues) {
  qortest::TempMachine m;
  const fs::path saved = m.Root() / "typed.xlsx";
  const auto run = qortest::RunHostScript(
      "new\ntype A1 1\ntype A2 2\ntype A3 100\ntype C1 =TODAY()\ntype C2 \"=SUMIF(A1:A3,\"\">1\"\")\"\n"
      "type C3 =TIME(12,30,0)\ndump C1:C3\nsaveas \"" + saved.string() + "\"\nclose\nopen \"" + saved.string() +
          "\"\ndump C1:C3\n",
      m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::string shown = std::to_string(today.tm_year + 1900) + "/" + std::to_string(today.tm_mon + 1) + "/" +
                            std::to_string(today.tm_mday) + "\n102\n12:30:00\n";
  EXPECT_EQ(run.out, shown + shown);
}

}  // namespace
