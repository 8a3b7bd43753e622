// The tools that write cells one by one, with the add-in in qorhost, aimed at cells that take part
// of an array formula a person entered at once (S!I3:I5 {=C3:C5*2}): the host refuses each write
// into part of it, the tool passes the refusal over or says so as its own rules say, and the saved
// workbook, read back by openpyxl, still holds the whole array; the cells beside it are written.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

class ArraysKeptTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    qortest::AddinInHostFixture::SetUp();
    ASSERT_TRUE(xltest::HaveOpenpyxl());
  }
  // S: C3:C5 1, 1, 3; H3:H5 a, a, b; I3:I5 the array {=C3:C5*2}; A1 "x;y". Src: the lookup
  // source 键/值 with a → 甲, b → 乙.
  fs::path Book() {
    return MakeWorkbook("src/arrays.xlsx", [](xl::Workbook& book) {
      xl::Worksheet& s = book.WorksheetAt(1);
      s.SetName("S");
      s.Range("A1").SetValue(vb::Variant("x;y"));
      s.Range("C3:C5").SetValue(vb::Variant(1.0));
      s.Range("C5").SetValue(vb::Variant(3.0));
      s.Range("H3:H4").SetValue(vb::Variant("a"));
      s.Range("H5").SetValue(vb::Variant("b"));
      s.Range("I3:I5").SetFormula(vb::Variant("=C3:C5*2"));
      s.ArrayFormulas().push_back({xl::Area{3, 9, 5, 9}, "", false, {}});
      xl::Worksheet& src = book.AddWorksheet(nullptr, &s);
      src.SetName("Src");
      src.Range("A1").SetValue(vb::Variant("键"));
      src.Range("B1").SetValue(vb::Variant("值"));
      src.Range("A2").SetValue(vb::Variant("a"));
      src.Range("B2").SetValue(vb::Variant("甲"));
      src.Range("A3").SetValue(vb::Variant("b"));
      src.Range("B3").SetValue(vb::Variant("乙"));
      s.Activate();
    });
  }
  static std::string Described(const fs::path& file) {
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_kept_parts.py", {"describe", file.string(), "S", "H3:I5"}, out)) << out;
    return out;
  }
};

TEST_F(ArraysKeptTest, EveryToolWritingCellsOneByOneLeavesAnOlderArrayWhole) {
  const fs::path book = Book();
  const std::string kept = "sheets S, Src\nprotected False\nmerged \narrays I3:I5 =C3:C5*2\n";
  struct Case {
    std::string name, script, seen, cells;
  };
  const Case cases[] = {
      {"录入123序列 passes the array's cell over", "select S!H3:I3\nclick Button4501\n", "",
       "H3 n 1\nI3 f =C3:C5*2\nH4 s 'a'\nI4 n 2\nH5 s 'b'\nI5 n 6\n"},
      {"填充自定义列表 passes the array's cells over",
       "form Frm_input_CustomList choose Combo1 先行后列; click Command2\ninput S!H3:I4\nclick Button4505\n",
       "form Frm_input_CustomList shown\ninputbox [在Excel中选取] 选择单元格 -> S!H3:I4\n"
       "form Frm_input_CustomList shown\nform Frm_input_CustomList closed\n",
       "H3 s 'Sun'\nI3 f =C3:C5*2\nH4 s 'Tue'\nI4 n 2\nH5 s 'b'\nI5 n 6\n"},
      {"分割单元格填充 counts the refused pieces and says why",
       "select S!A1\ninput S!H3\nform Frm_cell_splittofill choose Combo2 分号; click Command1; click Command2\n"
       "click Button4506\n",
       "form Frm_cell_splittofill shown\ninputbox [分割单元格] 粘贴至(选择单个单元格) -> S!H3\n"
       "timedbox [Morvel工具箱] 有2个单元格无法写入：\\n不能更改数组的某一部分。\nform Frm_cell_splittofill shown\n"
       "form Frm_cell_splittofill closed\n",
       "H3 s 'a'\nI3 f =C3:C5*2\nH4 s 'a'\nI4 n 2\nH5 s 'b'\nI5 n 6\n"},
      {"重复值 ends where the row to clear cuts the array, in the host's words",
       "select S!H3:I5\nform Frm_cell_replace untick Check4; click Command1(0); click Command1(1)\nclick Button4033\n",
       "form Frm_cell_replace shown\nmsgbox [Microsoft Excel] 不能更改数组的某一部分。 -> ok (default)\n"
       "form Frm_cell_replace closed\n",
       "H3 s 'a'\nI3 f =C3:C5*2\nH4 s 'a'\nI4 n 2\nH5 s 'b'\nI5 n 6\n"},
      {"数据查询填充 names the refusal and the row",
       "input S!$H$3:$H$5\ninput Src!$A$1:$B$3\ninput S!$I$3:$I$5\n"
       "form Frm_data_Lookup_input click Text1(0); click Text1(1); click Text1(2); click List1(0) 【H】; "
       "click List1(1) 【A】键; click List1(2) 【B】值; click Command1; click Command2\n"
       "click Button4507\n",
       "form Frm_data_Lookup_input shown\ninputbox [在Excel中选取] 选择单元格 -> S!$H$3:$H$5\n"
       "form Frm_data_Lookup_input shown\ninputbox [在Excel中选取] 选择单元格 -> Src!$A$1:$B$3\n"
       "form Frm_data_Lookup_input shown\ninputbox [在Excel中选取] 选择单元格 -> S!$I$3:$I$5\n"
       "form Frm_data_Lookup_input shown\nmsgbox [Morvel工具箱] 不能更改数组的某一部分。\\n可能在3行 -> ok (default)\n"
       "form Frm_data_Lookup_input closed\n",
       "H3 s 'a'\nI3 f =C3:C5*2\nH4 s 'a'\nI4 n 2\nH5 s 'b'\nI5 n 6\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path saved = m.Root() / ("out" + std::to_string(++n) + ".xlsx");
    const std::string seen =
        qortest::SeenInHost(m, "open " + book.string() + "\n" + c.script + "saveas " + saved.string() + "\n", "none");
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(Described(saved), kept + c.cells);
  }
}

// A write over the whole array replaces it, as a person's entry over all of it does: the split fill
// writes x, y, z down from I3 in one range.
TEST_F(ArraysKeptTest, AToolWritingTheWholeArrayReplacesIt) {
  const fs::path saved = m.Root() / "whole.xlsx";
  const std::string seen = qortest::SeenInHost(
      m, "open " + Book().string() + "\ntype S!A2 x;y;z\nselect S!A2\ninput S!I3\n"
         "form Frm_cell_splittofill choose Combo1 分割至多行; choose Combo2 分号; click Command1\n"
         "click Button4506\nsaveas " + saved.string() + "\n",
      "none");
  EXPECT_EQ(seen.find("timedbox"), std::string::npos) << seen;
  EXPECT_EQ(Described(saved), "sheets S, Src\nprotected False\nmerged \narrays \n"
                              "H3 s 'a'\nI3 s 'x'\nH4 s 'a'\nI4 s 'y'\nH5 s 'b'\nI5 s 'z'\n");
}

}  // namespace
