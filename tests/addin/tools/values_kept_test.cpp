// The tools that keep values alone, with the add-in in qorhost, from a workbook counting from 1900
// and from one counting from 1904: every value written keeps its kind (a text that would read as a
// number, a date, a formula, a logical or a percentage when typed stays that text; numbers,
// logicals, errors and days stay what they are), and a date validation, a conditional format and
// the filter over days keep their days in the count of the workbook written. Each written file is
// read back by openpyxl.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

std::string CountName(bool dates1904) { return dates1904 ? "1904" : "1900"; }

class ValuesKeptTest : public qortest::AddinInHostFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    qortest::AddinInHostFixture::SetUp();
    ASSERT_TRUE(xltest::HaveOpenpyxl());
  }
  // src/kindsNNNN.xlsx: the source sheet Data (see openpyxl_value_kinds.py).
  fs::path MakeSource(bool dates1904) {
    const fs::path file = m.Root() / "src" / ("kinds" + CountName(dates1904) + ".xlsx");
    fs::create_directories(file.parent_path());
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_value_kinds.py", "make-" + CountName(dates1904), file, out)) << out;
    return file;
  }
  static std::string Read(const fs::path& file, const std::string& sheet) {
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_value_kinds.py", {"read", file.string(), sheet}, out)) << out;
    return out;
  }
};

// What a written sheet holds.
struct Written {
  bool dates1904;  // the count of the workbook written
  bool formats;    // formats kept (else a day is the number of its count)
  bool rules;      // the validation and the conditional format came along
  bool filter;     // the autofilter came along (a copy of the whole sheet)
};

std::string Expected(const Written& w) {
  std::string row = "count " + CountName(w.dates1904) +
                    "\nA2 s 'k'\nB2 s '007'\nC2 s '00501'\nD2 s '1-2'\nE2 s '2024-03-01'\nF2 s '=1+1'\nG2 s '=x'\n"
                    "H2 s \"'abc\"\nI2 s 'TRUE'\nJ2 s '1e3'\nK2 s '12%'\nL2 s '12E456'\nM2 n 7.5\nN2 b True\n"
                    "O2 e '#N/A'\n";
  if (w.formats)
    row += "P2 d '2024-03-01' yyyy-mm-dd\nQ2 s '007'\nR2 d '2024-03-02' yyyy-mm-dd\n";
  else
    row += w.dates1904 ? "P2 n 43890\nQ2 s '007'\nR2 n 43891\n" : "P2 n 45352\nQ2 s '007'\nR2 n 45353\n";
  row += "S2 e '#DIV/0!'\nT2 b True\n";
  if (w.rules)
    row += "validation date between 2024-01-01 2024-12-31\ncondition cellIs greaterThanOrEqual 2024-03-02\n";
  if (w.filter) row += "filter 15 greaterThanOrEqual 2024-01-01\n";
  return row;
}

TEST_P(ValuesKeptTest, EveryValuesOnlyToolKeepsKindsAndDays) {
  const bool dates1904 = GetParam(), other = !dates1904;
  const fs::path sourceFile = MakeSource(dates1904);
  const fs::path targetFile = MakeSource(other);
  const std::string source = sourceFile.string(), target = targetFile.string();
  const std::string sourceName = sourceFile.filename().string();
  const fs::path out = m.Root() / "out";
  fs::create_directories(out / "range");
  struct Case {
    std::string name, script;
    fs::path file;
    std::string sheet;
    Written written;
  };
  const Case cases[] = {
      {"split into sheets", "open " + source +
           "\nform Frm_sheet_split choose Combo1 A; pick List1 k; click Command2(0); untick Check1; click Command1(0)\n"
           "click Button421\nsaveas " + (out / "sheets.xlsx").string() + "\nclose\n",
       out / "sheets.xlsx", "k", {dates1904, true, true, false}},
      {"split into workbooks", "open " + source +
           "\nform Frm_sheet_split choose Combo1 A; choose Combo4 工作薄; click Command3; pick List1 k; "
           "click Command2(0); untick Check1; click Command1(0)\npick " + (out / "split").string() + "\nclick Button421\n",
       out / "split" / "k.xlsx", "k", {false, true, true, false}},
      {"workbook split", "open " + source +
           "\nform Frm_book_split pick List1 Data; click Command2(0); untick Check1; click Command3; click Command1(0)\n"
           "pick " + (out / "book").string() + "\nclick Button422\n",
       out / "book" / "Data.xlsx", "Data", {false, true, true, true}},
      {"range to a file", "open " + source +
           "\nselect Data!A1:T2\nform Frm_celltofile tick Check2; click Text2; click Command1(0)\n"
           "pick " + (out / "range").string() + "\ninput values\nclick Button428\n",
       out / "range" / "Data!values.xlsx", "Sheet1", {false, true, true, false}},
      {"merge into a workbook", "open " + target +
           "\nform Frm_book_Merges pick List1 " + sourceName +
           "; click Command2(0); untick Check5; untick Check4; click Command1(2)\nclick Button426\n"
           "saveas " + (out / "merged.xlsx").string() + "\nclose\n",
       out / "merged.xlsx", "Data (2)", {other, true, true, true}},
      {"merge into a sheet", "open " + target +
           "\nform Frm_book_Merges choose Combo3 同路径工作薄合并成工作表; pick List1 " + sourceName +
           "; click Command2(0); untick Check4; untick Check5; click Command1(2)\nclick Button426\n"
           "saveas " + (out / "stacked.xlsx").string() + "\nclose\n",
       out / "stacked.xlsx", "Sheet1", {other, true, true, false}},
      {"merge into a sheet, values alone", "open " + target +
           "\nform Frm_book_Merges choose Combo3 同路径工作薄合并成工作表; pick List1 " + sourceName +
           "; click Command2(0); untick Check4; untick Check1; untick Check5; click Command1(2)\nclick Button426\n"
           "saveas " + (out / "stacked-values.xlsx").string() + "\nclose\n",
       out / "stacked-values.xlsx", "Sheet1", {other, false, false, false}},
      {"sheet merge", "open " + source +
           "\nform Frm_sheet_Merges pick List1 Data; click Command2(0); untick Check2(0); untick Check2(1); "
           "click Command1(0)\nclick Button425\nsaveas " + (out / "sheets-merged.xlsx").string() + "\nclose\n",
       out / "sheets-merged.xlsx", "Sheet1", {dates1904, true, true, false}},
      {"sheet merge, values alone", "open " + source +
           "\nform Frm_sheet_Merges pick List1 Data; click Command2(0); untick Check2(0); untick Check2(1); "
           "untick Check2(2); click Command1(0)\nclick Button425\nsaveas " + (out / "sheets-stacked.xlsx").string() +
           "\nclose\n",
       out / "sheets-stacked.xlsx", "Sheet1", {dates1904, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " from a " + CountName(dates1904) + " workbook");
    qortest::SeenInHost(m, c.script, "none");
    EXPECT_EQ(Read(c.file, c.sheet), Expected(c.written));
  }
}

// A sheet merged without its formulas, from a sheet holding an array formula: the merged cells are
// values, no array is left over them, and a cell of them takes what is typed.
TEST_F(ValuesKeptTest, NoArrayIsLeftWhereOnlyValuesWereMerged) {
  const fs::path source = MakeWorkbook("src/array.xlsx", [](xl::Workbook& book) {
    xl::Worksheet& data = book.WorksheetAt(1);
    data.SetName("Data");
    for (long r = 1; r <= 3; ++r) {
      data.Store().SetValue(r, 1, static_cast<double>(r));
      data.Store().SetValue(r, 2, 2.0 * static_cast<double>(r));
    }
    data.Store().SetFormula(1, 2, "=A1:A3*2", vb::Variant(2.0));
    data.ArrayFormulas().push_back({xl::Area{1, 2, 3, 2}, "", false, {}});
  });
  const struct {
    const char* name;
    const char* unticked;  // besides the column of sheet names
  } cases[] = {{"formats kept", "untick Check2(1)"}, {"values alone", "untick Check2(1); untick Check2(2)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string seen = qortest::SeenInHost(
        m, "open " + source.string() + "\nform Frm_sheet_Merges pick List1 Data; click Command2(0); untick Check2(0); " +
               c.unticked + "; click Command1(0)\nclick Button425\ntype B3 9\ndump A1:B3\n",
        "none");
    EXPECT_EQ(seen.find("数组"), std::string::npos) << seen;
    EXPECT_NE(seen.find("1\t2\n2\t4\n3\t9\n"), std::string::npos) << seen;
  }
}

INSTANTIATE_TEST_SUITE_P(BothCounts, ValuesKeptTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return "From" + CountName(info.param); });

}  // namespace
