// What the tools keep of a person's workbook, with the add-in in qorhost and each written file read
// back by openpyxl: the template fill never overwrites or deletes a sheet of the person's own that
// bears a category's name without asking; the lookup fill and the unique values write each value as
// its kind; the paste of the text format refuses to cut a merged title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/vb/cp936.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

class PersonPartsKeptTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    qortest::AddinInHostFixture::SetUp();
    ASSERT_TRUE(xltest::HaveOpenpyxl());
  }
  std::string Run(const std::string& script) { return qortest::SeenInHost(m, script, "none"); }
  static std::string Described(const fs::path& file, const std::string& sheet, const std::string& range) {
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_kept_parts.py", {"describe", file.string(), sheet, range}, out)) << out;
    return out;
  }
};

// 订单 holds the orders (客户 华联超市 twice, 永辉超市), 对账单 the template, 华联超市 a sheet of the
// person's own that 汇总!B1 reads. The fill by 客户 into a folder or into sheets asks before it
// touches 华联超市: No leaves it as it was and fills only 永辉超市; Yes fills it, and the workbook
// style writes its file but keeps the sheet, which the run did not make.
TEST_F(PersonPartsKeptTest, TemplateFillAsksBeforeItTouchesAPersonsSheetAndNeverDeletesIt) {
  const fs::path book = MakeWorkbook("src/orders.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& orders = wb.WorksheetAt(1);
    orders.SetName("订单");
    const char* rows[][2] = {{"客户", "金额"}, {"华联超市", "100"}, {"永辉超市", "200"}, {"华联超市", "300"}};
    for (long r = 0; r < 4; ++r)
      for (long c = 0; c < 2; ++c) orders.Cells(r + 1, c + 1).Type(rows[r][c], false);
    xl::Worksheet& templ = wb.AddWorksheet(nullptr, &orders);
    templ.SetName("对账单");
    templ.Range("A1").SetValue(vb::Variant("对账单"));
    xl::Worksheet& own = wb.AddWorksheet(nullptr, &templ);
    own.SetName("华联超市");
    own.Range("B2").SetValue(vb::Variant(50000.0));
    own.Range("B3").SetValue(vb::Variant("月结30天，联系人王经理"));
    xl::Worksheet& sum = wb.AddWorksheet(nullptr, &own);
    sum.SetName("汇总");
    sum.Range("B1").SetFormula(vb::Variant("='华联超市'!B2"));
    orders.Activate();
  });
  std::ofstream(m.Program() / "MailMerges.txt", std::ios::binary) << vb::ToCp936("客户(A)→$B$3\r\n金额(B)→$A$6:$A$9\r\n");
  const std::string question =
      "msgbox [Morvel工具箱] 工作簿中已有与以下分类同名的工作表：华联超市\\n"
      "是否用模板重新填充这些工作表？选“否”将保留它们不变，不生成这些分类。";
  const std::string own = "B2 n 50000\nB3 s '月结30天，联系人王经理'\n";
  const std::string filled = "B2 n 50000\nB3 s '华联超市'\nA6 n 100\nA7 n 300\n";
  struct Case {
    std::string name, style, answer, sheets, ownSheet;
    bool ownFile;
  };
  const Case cases[] = {
      {"workbook style, no", "工作薄样式", "no", "订单, 对账单, 华联超市, 汇总", own, false},
      {"workbook style, yes", "工作薄样式", "yes", "订单, 对账单, 华联超市, 汇总", filled, true},
      {"sheet style, no", "工作表样式", "no", "订单, 对账单, 华联超市, 汇总, 永辉超市", own, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = m.Root() / ("out" + std::to_string(++n)), saved = m.Root() / ("saved" + std::to_string(n) + ".xlsx");
    fs::create_directories(out);
    const std::string seen =
        Run("open " + book.string() + "\nanswer " + c.answer + " 同名的工作表\n"
            "form Frm_DataMail_Merges choose Combo7 客户(A); choose Combo3 " + c.style +
            "; click Text1(0); click Lab_Tab(1); click Command1; click Command6; click Command8\n"
            "pick " + out.string() + "\nclick Button564\nsaveas " + saved.string() + "\n");
    EXPECT_NE(seen.find(question + " -> " + c.answer + "\n"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("以下分类不能用作"), std::string::npos) << seen;
    EXPECT_EQ(Described(saved, "华联超市", "A1:B9"), "sheets " + c.sheets + "\nprotected False\nmerged \narrays \n" + c.ownSheet);
    EXPECT_EQ(Described(saved, "汇总", "B1"), "sheets " + c.sheets + "\nprotected False\nmerged \narrays \nB1 f ='华联超市'!B2\n");
    EXPECT_EQ(fs::exists(out / "华联超市.xlsx"), c.ownFile);
    EXPECT_EQ(fs::exists(out / "永辉超市.xlsx"), c.style == "工作薄样式");
  }
}

// Src!B2:B10 holds texts that read as something else when typed, a number and a logical. The lookup
// fill returning that column into S!C2:C10 and the unique values listed from S!E2 write each value
// as what it is: the texts as texts, the number and the logical as themselves.
TEST_F(PersonPartsKeptTest, LookupFillAndUniqueValuesWriteEachValueAsItsKind) {
  const fs::path book = MakeWorkbook("src/kinds.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& s = wb.WorksheetAt(1);
    s.SetName("S");
    xl::Worksheet& src = wb.AddWorksheet(nullptr, &s);
    src.SetName("Src");
    src.Range("A1").SetValue(vb::Variant("键"));
    src.Range("B1").SetValue(vb::Variant("值"));
    src.Range("B2:B8").SetNumberFormat("@");
    const char* texts[] = {"007", "1-2", "=1+1", "00501", "'abc", "TRUE", "2024-03-01"};
    for (long i = 0; i < 9; ++i) {
      src.Cells(i + 2, 1).SetValue(vb::Variant("k" + std::to_string(i + 1)));
      s.Cells(i + 2, 1).SetValue(vb::Variant("k" + std::to_string(i + 1)));
      if (i < 7) src.Cells(i + 2, 2).SetValue(vb::Variant(std::string(texts[i])));
    }
    src.Range("B9").SetValue(vb::Variant(7.5));
    src.Range("B10").SetValue(vb::Variant(true));
    src.Range("A10").SetValue(vb::Variant("k9"));
    s.Range("A1").SetValue(vb::Variant("键"));
    s.Activate();
  });
  const fs::path saved = m.Root() / "kinds-saved.xlsx";
  const std::string seen = Run(
      "open " + book.string() + "\ninput S!$A$2:$A$10\ninput Src!$A$1:$B$10\ninput S!$C$2:$C$10\n"
      "form Frm_data_Lookup_input click Text1(0); click Text1(1); click Text1(2); click List1(0) 【A】键; "
      "click List1(1) 【A】键; click List1(2) 【B】值; click Command1\nclick Button4507\n"
      "sheet Src\nselect B2:B10\ninput S!$E$2\n"
      "form Frm_cell_single tick Check4(0); click Text1(1); click Command2(0); click Command2(2)\nclick Button4032\n"
      "saveas " + saved.string() + "\n");
  EXPECT_EQ(seen.find("msgbox"), std::string::npos) << seen;
  const std::string kinds[] = {"s '007'", "s '1-2'", "s '=1+1'", "s '00501'", "s \"'abc\"", "s 'TRUE'",
                               "s '2024-03-01'"};
  std::string expected = "sheets S, Src\nprotected False\nmerged \narrays \n";
  for (long row = 2; row <= 10; ++row) {
    const std::string kind = row <= 8 ? kinds[row - 2] : row == 9 ? "n 7.5" : "b True";
    expected += "C" + std::to_string(row) + " " + kind + "\nE" + std::to_string(row) + " " + kind + "\n";
  }
  EXPECT_EQ(Described(saved, "S", "C2:E10"), expected);
}

// A title merged over B1:E1 and 数字转文本 with column C selected: the paste of the text format
// would cut the title, so the host refuses it and the tool says so; the title stays merged and the
// numbers stay numbers. Over B:E, which holds the title whole, the numbers become texts.
TEST_F(PersonPartsKeptTest, NumbersToTextRefusesToCutAMergedTitle) {
  const fs::path book = MakeWorkbook("src/title.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& s = wb.WorksheetAt(1);
    s.SetName("S");
    s.Range("B1").SetValue(vb::Variant("标题"));
    s.Range("B1:E1").SetMergeCells(true);
    s.Range("C2").SetValue(vb::Variant(12.0));
  });
  const fs::path cut = m.Root() / "cut.xlsx", whole = m.Root() / "whole.xlsx";
  EXPECT_EQ(Run("open " + book.string() + "\nselect C:C\nclick Button4102\nsaveas " + cut.string() + "\n"),
            "msgbox [Microsoft Excel] 无法对合并单元格执行此操作。 -> ok (default)\n");
  EXPECT_EQ(Described(cut, "S", "B1:C2"), "sheets S\nprotected False\nmerged B1:E1\narrays \nB1 s '标题'\nC2 n 12\n");
  EXPECT_EQ(Run("open " + book.string() + "\nselect B:E\nclick Button4102\ntype C3 007\nsaveas " + whole.string() + "\n"),
            "");
  EXPECT_EQ(Described(whole, "S", "B1:C3"),
            "sheets S\nprotected False\nmerged B1:E1\narrays \nB1 s '标题'\nC2 n 12\nC3 s '007'\n");
}

}  // namespace
