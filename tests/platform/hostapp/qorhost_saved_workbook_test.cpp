// Workbooks opened, shown, typed into and saved through qorhost come back as they were, in qorhost,
// openpyxl and LibreOffice: texts with characters XML cannot hold or bytes that are no UTF-8, and
// dates of the 1904 date system, typed, stored and found by formulas.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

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

// What LibreOffice shows of the first sheet of a saved file, each row a line and its cells parted by
// tabs, as qorhost's dump prints them.
std::string ShownByLibreOffice(const qortest::TempMachine& m, const fs::path& saved) {
  const fs::path folder = m.Root() / "shown";
  if (!xltest::ConvertWithLibreOffice(m.Root() / "libreoffice", xltest::kCsvAsShown, folder, {saved})) return "";
  std::ifstream in(folder / (saved.stem().string() + ".csv"), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string shown;
  for (char c : text.str())
    if (c != '\r') shown += c == ',' ? '\t' : c;
  return shown;
}

// In a workbook of the 1904 date system every number of a cell formatted as a date is a date of that
// system, however it came there: formulas over dates (+, -, MAX, SUM), a number typed (45000 is the
// day that system counts so), the system's first day typed or stored (serial 0 and its noon); a
// format of a time alone keeps its time. qorhost shows the same days after reopening, and openpyxl
// and LibreOffice show them in the saved file.
TEST(QorhostSavedWorkbookTest, NumbersInDateCellsOfThe1904SystemAreSavedInIt) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  const fs::path file = m.Root() / "cells1904.xlsx", saved = m.Root() / "saved-cells1904.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("openpyxl_kept.py", "dates1904-cells", file, out)) << out;
  const auto run = OpenSaveReopen(m, file, saved, "dump Sheet!A1:B7\n",
                                  "type Sheet!B1 =A1+1\ntype Sheet!B2 =A1-1\ntype Sheet!B3 =MAX(A1:A2)\n"
                                  "type Sheet!B4 =SUM(A1,7)\ntype Sheet!B5 45000\ntype Sheet!B6 1904/1/1\n"
                                  "type Sheet!B7 0.5\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string shown =
      "2024-03-01\t2024-03-02\n2024-03-10\t2024-02-29\n1904-01-01\t2024-03-10\n1904-01-01 12:00\t2024-03-08\n"
      "\t2027-03-16\n\t1904-01-01\n\t12:00\n";
  EXPECT_EQ(run.out, shown + shown);
  std::string seen;
  EXPECT_TRUE(xltest::RunFixture("openpyxl_kept.py", "describe", saved, seen)) << seen;
  // openpyxl reads a serial below 1 as a time whatever its format: the first day shows in LibreOffice.
  for (const char* line : {"epoch 1904\n", "A1 datetime.datetime(2024, 3, 1, 0, 0) format=yyyy-mm-dd\n",
                           "B5 datetime.datetime(2027, 3, 16, 0, 0) format=yyyy-mm-dd\n", "B7 datetime.time(12, 0)"})
    EXPECT_NE(seen.find(line), std::string::npos) << line << seen;
  EXPECT_EQ(ShownByLibreOffice(m, saved), shown);
}

// Bytes that are no UTF-8 typed at a terminal of another code page (GBK), into a text and into a
// formula, are saved as U+FFFD, one for each longest piece of a character cut short (as Unicode
// recommends), the rest as typed: the saved file opens in qorhost, openpyxl and LibreOffice.
TEST(QorhostSavedWorkbookTest, BytesThatAreNoUtf8AreSavedAsReplacementCharacters) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  qortest::TempMachine m;
  xltest::HandBook book;
  const fs::path file = m.Root() / "typed.xlsx", saved = m.Root() / "saved-typed.xlsx";
  std::ofstream(file, std::ios::binary) << book.Zip();
  const auto run = RunHostScript("open \"" + file.string() + "\"\ntype Sheet1!A1 \xC4\xE3\xBA\xC3 ok\n"
                                 "type Sheet1!B1 \"=\"\"\xD6\xD0\"\"&A1\"\nsaveas \"" + saved.string() +
                                 "\"\nclose\nopen \"" + saved.string() + "\"\ndump Sheet1!A1:B1\n",
                                 m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string shown = "\uFFFD\uFFFD\uFFFD ok\t\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD ok\n";
  EXPECT_EQ(run.out, shown);
  std::string seen;
  EXPECT_TRUE(xltest::RunFixture("openpyxl_kept.py", "describe", saved, seen)) << seen;
  EXPECT_NE(seen.find("A1 '\uFFFD\uFFFD\uFFFD ok'"), std::string::npos) << seen;
  EXPECT_EQ(ShownByLibreOffice(m, saved), shown);
}

}  // namespace

namespace {

// chmod 444 master.xlsx, opened, typed into and saved as a person does: the host says the file is
// read-only (naming it and offering another name) and leaves it as it was, whoever runs it; the
// script goes on, and the edit is saved under another name.
TEST(QorhostSavedWorkbookTest, AReadOnlyWorkbookIsNotSavedOverItsFile) {
  qortest::TempMachine m;
  const fs::path master = m.Root() / "master.xlsx", copy = m.Root() / "copy.xlsx";
  ASSERT_EQ(RunHostScript("new\ntype A1 原稿\nsaveas \"" + master.string() + "\"\n", m.Machine(), m.Program()).status, 0);
  ASSERT_EQ(::chmod(master.c_str(), 0444), 0);
  std::ifstream in(master, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});
  const auto run = RunHostScript("open \"" + master.string() + "\"\ntype A1 EDITED\nsave\nsaveas \"" + copy.string() +
                                     "\"\nclose\nopen \"" + copy.string() + "\"\ndump A1\n",
                                 m.Machine(), m.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"master.xlsx\"是只读文件。若要保存副本"), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("EDITED\n")) << run.out;
  std::ifstream after(master, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), before);
}

}  // namespace
