// The merges onto one sheet with the add-in loaded by qorhost, at their edges: sources without a
// header and with two footer rows place every data row once and in order, a block that would reach
// below the sheet's last row is not placed, the merge naming the source's rows it could not place
// instead of saying it is done, and without formulas and formats only the cells merged in become
// plain values: the person's own cells on the receiving sheet keep theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

class MergeEdgesInHostTest : public qortest::AddinInHostFixture {
 protected:
  // Rows of one column on a sheet named sheetName.
  static void Fill(xl::Worksheet& sheet, const std::string& sheetName, const std::vector<std::string>& rows) {
    sheet.SetName(sheetName);
    for (std::size_t r = 0; r < rows.size(); ++r) sheet.Cells(static_cast<long>(r) + 1, 1).SetValue(vb::Variant(rows[r]));
  }
  static std::vector<std::string> WithFooter(const std::string& prefix) {
    return {prefix + "1", prefix + "2", prefix + "3", "合计", "制表人"};
  }
  // The person's own sheet Data: two amounts and their total =SUM(B2:B3) in #,##0.00, filled yellow.
  static void OwnTotal(xl::Worksheet& sheet) {
    Fill(sheet, "Data", {"项目", "甲", "乙", "合计"});
    sheet.Range("B1").SetValue(vb::Variant("数量"));
    sheet.Range("B2").SetValue(vb::Variant(100.0));
    sheet.Range("B3").SetValue(vb::Variant(50.0));
    sheet.Range("B4").SetFormula(vb::Variant("=SUM(B2:B3)"));
    sheet.Range("B4").SetNumberFormat("#,##0.00");
    sheet.Range("A4:B4").Interior().SetColor(65535);
  }
  // A source sheet: a header and one row whose 两倍 is a formula in 0.0.
  static void OneRow(xl::Worksheet& sheet, const std::string& name) {
    Fill(sheet, name, {"名称", "螺栓"});
    sheet.Range("B1").SetValue(vb::Variant("数量"));
    sheet.Range("C1").SetValue(vb::Variant("两倍"));
    sheet.Range("B2").SetValue(vb::Variant(3.0));
    sheet.Range("C2").SetFormula(vb::Variant("=B2*2"));
    sheet.Range("C2").SetNumberFormat("0.0");
  }
  // The last lines of a run's output that are not the host's own form lines: what the closing dump
  // printed.
  static std::string Tail(const std::string& out, std::size_t lines) {
    std::vector<std::string> all;
    std::size_t start = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; start = end + 1, end = out.find('\n', start))
      if (out.compare(start, 5, "form ") != 0) all.push_back(out.substr(start, end - start));
    std::string kept;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) kept += all[i] + "\n";
    return kept;
  }
};

// No header rows and two footer rows (合计, 制表人), onto a new sheet: the first block starts at row 1,
// the second over the first one's footer, so the result is every data row once and one footer.
TEST_F(MergeEdgesInHostTest, NoHeaderAndTwoFooterRowsPlaceEveryDataRowInOrder) {
  const std::string expected = "甲1\n甲2\n甲3\n乙1\n乙2\n乙3\n合计\n制表人\n\n";
  // 合并工作薄 into one sheet
  MakeWorkbook("books/a.xlsx", [](xl::Workbook& b) { Fill(b.WorksheetAt(1), "Data", WithFooter("甲")); });
  MakeWorkbook("books/b.xlsx", [](xl::Workbook& b) { Fill(b.WorksheetAt(1), "Data", WithFooter("乙")); });
  const fs::path target = MakeWorkbook("books/target.xlsx", [](xl::Workbook&) {});
  const std::string books = RunScript(
      "open \"" + target.string() + "\"\n"
      "form Frm_book_Merges choose Combo3 同路径工作薄合并成工作表; pick List1 a.xlsx; pick List1 b.xlsx; "
      "click Command2(0); choose Combo1 0; choose Combo2 2; untick Check5; click Command1(2)\n"
      "click Button426\ndump A1:A9\n").out;
  EXPECT_EQ(Tail(books, 9), expected) << books;
  EXPECT_NE(books.find("timedbox [Morvel工具箱] 工作薄合并完毕！"), std::string::npos) << books;
  // 工作表合并 of two sheets of one workbook onto a new sheet
  const fs::path sheets = MakeWorkbook("sheets.xlsx", [](xl::Workbook& b) {
    Fill(b.WorksheetAt(1), "甲表", WithFooter("甲"));
    Fill(b.AddWorksheet(nullptr, &b.WorksheetAt(1)), "乙表", WithFooter("乙"));
  });
  const std::string merged = RunScript(
      "open \"" + sheets.string() + "\"\n"
      "form Frm_sheet_Merges pick List1 甲表; pick List1 乙表; click Command2(0); choose Combo1 0; choose Combo2 2; "
      "untick Check2(0); click Command1(0)\nclick Button425\ndump A1:A9\n").out;
  EXPECT_EQ(Tail(merged, 9), expected) << merged;
  EXPECT_NE(merged.find("timedbox [Morvel工具箱] 工作表合并完毕！"), std::string::npos) << merged;
}

// More footer rows than a sheet holds would overwrite data rows of the block before: 工作表合并
// refuses the setting before anything is written.
TEST_F(MergeEdgesInHostTest, MoreFooterRowsThanASheetHoldsAreRefusedBeforeAnythingIsWritten) {
  const fs::path sheets = MakeWorkbook("sheets.xlsx", [](xl::Workbook& b) {
    Fill(b.WorksheetAt(1), "甲表", WithFooter("甲"));
    Fill(b.AddWorksheet(nullptr, &b.WorksheetAt(1)), "短表", {"短1", "短2"});
  });
  const std::string out = RunScript(
      "open \"" + sheets.string() + "\"\n"
      "form Frm_sheet_Merges pick List1 甲表; pick List1 短表; click Command2(0); choose Combo1 0; choose Combo2 3; "
      "click Command1(0); click Command1(1)\nclick Button425\nsheet 甲表\ndump A1:A2\n").out;
  EXPECT_NE(out.find("msgbox [Morvel工具箱] 表尾标题行数3多于工作表“短表”的行数，请重新设置后再合并 -> ok"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("合并完毕"), std::string::npos) << out;
  EXPECT_EQ(Tail(out, 2), "甲1\n甲2\n") << out;  // the sheet as it was
}

// A receiving sheet filled to row 1,048,570 and a source of a header and 9 data rows: the block does
// not fit, nothing of it is placed, and every merge names the source's rows 2 to 10.
TEST_F(MergeEdgesInHostTest, ABlockPastTheSheetsLastRowIsNamedNotDroppedSilently) {
  const auto nearlyFull = [](xl::Worksheet& sheet) { sheet.Cells(1048570, 1).SetValue(vb::Variant("末行")); };
  const auto tenRows = [](xl::Worksheet& sheet) {
    sheet.Cells(1, 1).SetValue(vb::Variant("标题"));
    for (long r = 2; r <= 10; ++r) sheet.Cells(r, 1).SetValue(vb::Variant("行" + std::to_string(r)));
  };
  MakeWorkbook("books/b.xlsx", [&](xl::Workbook& b) {
    b.WorksheetAt(1).SetName("Data");
    tenRows(b.WorksheetAt(1));
  });
  const fs::path target = MakeWorkbook("books/target.xlsx", [&](xl::Workbook& b) {
    b.WorksheetAt(1).SetName("Data");
    nearlyFull(b.WorksheetAt(1));
  });
  const std::string tail = "dump A1048570:A1048576\n";
  const std::string unchanged = "末行\n\n\n\n\n\n\n";
  const struct {
    std::string name, form, told;
  } cases[] = {
      {"onto the active sheet",
       "form Frm_book_Merges choose Combo3 同路径工作薄合并成工作表; pick List1 b.xlsx; click Command2(0); "
       "untick Check2; untick Check5; click Command1(2)\nclick Button426\n",
       "msgbox [Morvel工具箱] 工作薄合并未完成：b.xlsx/Data 第2至10行超出工作表最后一行，未合并；其后的数据均未合并 -> ok"},
      {"into the workbook, same-named sheets merged",
       "form Frm_book_Merges pick List1 b.xlsx; click Command2(0); tick Check3; click Command1(2)\nclick Button426\n",
       "msgbox [Morvel工具箱] 工作薄合并未完成：b.xlsx/Data 第2至10行超出工作表最后一行，未合并；其后的数据均未合并 -> ok"},
  };
  for (const auto& c : cases) {
    const std::string out = RunScript("open \"" + target.string() + "\"\n" + c.form + "sheet Data\n" + tail).out;
    EXPECT_NE(out.find(c.told), std::string::npos) << c.name << out;
    EXPECT_EQ(out.find("合并完毕"), std::string::npos) << c.name << out;
    EXPECT_EQ(Tail(out, 7), unchanged) << c.name << out;
  }
  // 工作表合并 of a sheet of the same workbook into the nearly full active sheet
  const fs::path sheets = MakeWorkbook("sheets.xlsx", [&](xl::Workbook& b) {
    b.WorksheetAt(1).SetName("Full");
    nearlyFull(b.WorksheetAt(1));
    xl::Worksheet& source = b.AddWorksheet(nullptr, &b.WorksheetAt(1));
    source.SetName("Ten");
    tenRows(source);
    b.WorksheetAt(1).Activate();
  });
  const std::string out = RunScript("open \"" + sheets.string() + "\"\n"
                                    "form Frm_sheet_Merges pick List1 Ten; click Command2(0); untick Check2(3); "
                                    "click Command1(0)\nclick Button425\nsheet Full\n" + tail).out;
  EXPECT_NE(out.find("msgbox [Morvel工具箱] 工作表合并未完成：Ten 第2至10行超出工作表最后一行，未合并；其后的数据均未合并 -> ok"),
            std::string::npos)
      << out;
  EXPECT_EQ(Tail(out, 7), unchanged) << out;
}

}  // namespace

// 工作薄合并 into one sheet, 工作薄合并 onto a sheet of the same name and 工作表合并, each with 保留公式
// and 保留格式 unticked (and 工作薄合并 into one sheet with formats kept), onto the person's sheet: the
// row merged in is plain values in General (its formula's 6 stays 6 when its 数量 changes; 6.0 in its
// own format where formats are kept), the label names the sheet 007 as 007, while the person's total
// keeps its formula, its format and its fill, and follows a changed amount.
TEST_F(MergeEdgesInHostTest, MergesWithoutFormulasAndFormatsLeaveThePersonsOwnCellsAlone) {
  MakeWorkbook("books/a.xlsx", [](xl::Workbook& b) { OneRow(b.WorksheetAt(1), "Data"); });
  const fs::path target = MakeWorkbook("books/target.xlsx", [](xl::Workbook& b) { OwnTotal(b.WorksheetAt(1)); });
  const fs::path sheets = MakeWorkbook("sheets.xlsx", [](xl::Workbook& b) {
    OwnTotal(b.WorksheetAt(1));
    OneRow(b.AddWorksheet(nullptr, &b.WorksheetAt(1)), "007");
    b.WorksheetAt(1).Activate();
  });
  const std::string after = "sheet Data\n" + Mark("merged") + "dump A1:E5\nfills A4:C5\ntype B2 200\ntype B5 10\n" +
                            Mark("changed") + "dump B4:C5\n" + Mark("end");
  const struct {
    std::string name, script, label;
    std::string twice = "6";  // the merged-in 两倍 as shown
  } cases[] = {
      {"工作薄合并 into one sheet",
       "open \"" + target.string() + "\"\n"
       "form Frm_book_Merges choose Combo3 同路径工作薄合并成工作表; pick List1 a.xlsx; click Command2(0); "
       "untick Check2; untick Check4; untick Check1; untick Check5; click Command1(2)\nclick Button426\n",
       ""},
      {"工作薄合并 into one sheet, formats kept",
       "open \"" + target.string() + "\"\n"
       "form Frm_book_Merges choose Combo3 同路径工作薄合并成工作表; pick List1 a.xlsx; click Command2(0); "
       "untick Check2; untick Check4; untick Check5; click Command1(2)\nclick Button426\n",
       "", "6.0"},
      {"工作薄合并 onto the sheet of the same name",
       "open \"" + target.string() + "\"\n"
       "form Frm_book_Merges pick List1 a.xlsx; click Command2(0); tick Check3; untick Check4; untick Check1; "
       "click Command1(2)\nclick Button426\n",
       ""},
      {"工作表合并",
       "open \"" + sheets.string() + "\"\n"
       "form Frm_sheet_Merges pick List1 007; click Command2(0); untick Check2(3); untick Check2(1); "
       "untick Check2(2); click Command1(0)\nclick Button425\n",
       "007"},
  };
  for (const auto& c : cases) {
    const std::string out = RunScript(c.script + after).out;
    EXPECT_NE(out.find("合并完毕"), std::string::npos) << c.name << out;
    EXPECT_EQ(Between(out, "merged", "changed"),
              "项目\t数量\t\t\t\n甲\t100\t\t\t\n乙\t50\t\t\t\n合计\t150.00\t\t\t\n螺栓\t3\t" + c.twice + "\t\t" +
                  c.label + "\n65535\t65535\t-\n-\t-\t-\n")
        << c.name;
    EXPECT_EQ(Between(out, "changed", "end"), "250.00\t\n10\t" + c.twice + "\n") << c.name;
  }
}

// 工作表拆分 appending to a sheet of the person's own that the category names, formulas and formats
// unticked: only the rows it copied become plain values; the person's total stays a formula in its format.
TEST_F(MergeEdgesInHostTest, ASplitAppendedToThePersonsSheetLeavesTheirOwnCellsAlone) {
  const fs::path book = MakeWorkbook("split.xlsx", [](xl::Workbook& b) {
    xl::Worksheet& own = b.WorksheetAt(1);
    OwnTotal(own);
    own.SetName("A");
    xl::Worksheet& data = b.AddWorksheet(nullptr, &own);
    OneRow(data, "Data");
    data.Range("D1").SetValue(vb::Variant("类别"));
    data.Range("D2").SetValue(vb::Variant("A"));
    data.Activate();
  });
  const std::string out = RunScript("open \"" + book.string() + "\"\n"
                                    "form Frm_sheet_split choose Combo1 D; pick List1 A; click Command2(0); "
                                    "untick Check1; untick Check2; click Command1(0)\n"
                                    "answer yes 追加数据\nclick Button421\nsheet A\n" + Mark("split") +
                                    "dump A1:D5\nfills A4:C5\ntype B2 200\ntype B5 10\n" + Mark("changed") +
                                    "dump B4:C5\n" + Mark("end")).out;
  EXPECT_NE(out.find("工作表拆分完毕"), std::string::npos) << out;
  EXPECT_EQ(Between(out, "split", "changed"),
            "项目\t数量\t\t\n甲\t100\t\t\n乙\t50\t\t\n合计\t150.00\t\t\n螺栓\t3\t6\tA\n65535\t65535\t-\n-\t-\t-\n");
  EXPECT_EQ(Between(out, "changed", "end"), "250.00\t\n10\t6\n");
}
