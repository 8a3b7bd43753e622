// Values in qorhost follow the cells they read: a formula reading a formula standing after it shows
// and saves the new value, and the calculate line evaluates every formula again.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::RunHostScript;

TEST(QorhostRecalculationTest, AFormulaReadingALaterFormulaShowsAndSavesTheNewValue) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  const fs::path saved = m.Root() / "stale.xlsx";
  const auto run = RunHostScript(
      "new\ntype A1 1\ntype A2 2\ntype B6 =SUM(A1:A5)\ntype B1 =B6*2\ntype A2 100\ndump B1\ndump B6\n"
      "saveas \"" + saved.string() + "\"\n",
      m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "202\n101\n");
  std::string values;
  ASSERT_TRUE(xltest::RunFixture("structure_oracle.py", "values", saved, values)) << values;
  EXPECT_EQ(values, "Sheet1!B1\t202\nSheet1!B6\t101\n");
}

TEST(QorhostRecalculationTest, CalculateEvaluatesEveryFormulaAgain) {
  qortest::TempMachine m;
  xltest::HandBook book;
  // Results another program left behind: the host keeps them on open, as they were saved.
  book.sheet = std::string(R"(<worksheet xmlns=")") + xltest::kMainNs +
               R"("><sheetData><row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>A1*2</f><v>99</v></c>)"
               R"(<c r="C1"><f>B1+1</f><v>7</v></c></row></sheetData></worksheet>)";
  const fs::path file = m.Root() / "old-results.xlsx";
  std::ofstream(file, std::ios::binary) << book.Zip();
  const auto run = RunHostScript("open \"" + file.string() + "\"\ndump A1:C1\ncalculate\ndump A1:C1\n",
                                 m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "5\t99\t7\n5\t10\t11\n");
  EXPECT_NE(RunHostScript("new\ncalculate now\n", m.Machine(), m.Program()).status, 0);
}

}  // namespace
