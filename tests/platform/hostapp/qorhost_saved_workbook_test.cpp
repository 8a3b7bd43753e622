// Workbooks opened, shown, typed into and saved through qorhost come back as they were, in qorhost
// and in openpyxl: texts with characters XML cannot hold, and dates of the 1904 date system.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::RunHostScript;

// Opens book, runs lines, saves it as saved, opens that and runs the same lines again.
qortest::HostRun OpenSaveReopen(const qortest::TempMachine& m, const fs::path& book, const fs::path& saved,
                                const std::string& lines, const std::string& typed = "") {
  return RunHostScript("open \"" + book.string() + "\"\n" + typed + lines + "saveas \"" + saved.string() +
                           "\"\nclose\nopen \"" + saved.string() + "\"\n" + lines,
                       m.Machine(), m.Program());
}

// A control character and U+FFFF stored as escapes, a text typed that reads like one: the saved
// file opens again with the same texts, and openpyxl opens it.
TEST(QorhostSavedWorkbookTest, TextsWithCharactersXmlCannotHoldSurviveSaving) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  xltest::HandBook book;
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
      R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a_x0001_b_xFFFF_</t></is></c><c r="B1" t="s"><v>0</v></c></row>)"
      R"(</sheetData></worksheet>)";
  const fs::path file = m.Root() / "controls.xlsx", saved = m.Root() / "saved-controls.xlsx";
  std::ofstream(file, std::ios::binary) << book.Zip();
  const auto run = OpenSaveReopen(m, file, saved, "dump Sheet1!A1:C1\n", "type Sheet1!C1 _x0041_\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "a\x01" "b\xEF\xBF\xBF\t甲 text\t_x0041_\na\x01" "b\xEF\xBF\xBF\t甲 text\t_x0041_\n");
  std::string seen;
  EXPECT_TRUE(xltest::RunFixture("openpyxl_kept.py", "describe", saved, seen)) << seen;
  EXPECT_NE(seen.find("A1 'a_x0001_b_xFFFF_'"), std::string::npos) << seen;
}

// A workbook of the 1904 date system that openpyxl wrote shows its dates as they are; a date typed
// into it is saved as that system counts it, and openpyxl reads every date as it was shown.
TEST(QorhostSavedWorkbookTest, DatesOfThe1904SystemAreShownTypedAndSavedInIt) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  const fs::path file = m.Root() / "dates1904.xlsx", saved = m.Root() / "saved-dates1904.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("openpyxl_kept.py", "dates1904", file, out)) << out;
  const auto run = OpenSaveReopen(m, file, saved, "dump Sheet!A1:A5\n", "type Sheet!A5 2025/12/31\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string shown = "2024-03-01\n2024-03-01 12:00\n12:30\n7\n2025/12/31\n";
  EXPECT_EQ(run.out, shown + shown);
  std::string seen;
  EXPECT_TRUE(xltest::RunFixture("openpyxl_kept.py", "describe", saved, seen)) << seen;
  EXPECT_EQ(seen,
            "epoch 1904\nsheets Sheet\nsheet Sheet\nA1 datetime.datetime(2024, 3, 1, 0, 0) format=yyyy-mm-dd\n"
            "A2 datetime.datetime(2024, 3, 1, 12, 0) format=yyyy-mm-dd hh:mm\nA3 datetime.time(12, 30) format=hh:mm\n"
            "A4 7\nA5 datetime.datetime(2025, 12, 31, 0, 0) format=yyyy/m/d\n");
}

}  // namespace
