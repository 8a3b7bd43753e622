// Files exchanged with openpyxl: what the layer writes openpyxl reads, and the other way round.
#include <gtest/gtest.h>

#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/formula/formula.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

using xltest::AddSheet;
using xltest::At;

// Fixture for the exchange with openpyxl. The fatal check in SetUp keeps gtest from running the
// test body, so no test goes on without openpyxl; the files exchanged live in the folder of
// machine_.
class XlsxInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The project's set-up installs python3-openpyxl: without it these checks fail, never pass unseen.
    ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  }
  qortest::TempMachine machine_;
};

// The workbook is written by the layer and then listed by openpyxl as tab-separated lines, so the
// check does not lean on the layer's own reader.
TEST_F(XlsxInteropTest, OpenpyxlReadsWhatTheLayerWrites) {
  Workbook wb;
  Worksheet& ws = AddSheet(wb, "数据");
  CellStore& s = ws.Store();
  CellStyle yellow;
  yellow.fill.pattern = xlSolid;
  // Colours hold red in the lowest byte: 0x00FFFF is red FF, green FF, blue 00, which openpyxl
  // reports as the ARGB text FFFFFF00.
  yellow.fill.color = 0x00FFFF;
  yellow.font.bold = true;
  // Cells are named row first, then column: (1, 2) is B1 and (2, 3) is C2.
  s.SetValue(1, 1, 1.5);
  s.SetValue(2, 1, "中文");
  s.SetValue(3, 1, true);
  s.SetValue(4, 1, vb::Variant::Error(kErrNA));
  s.SetFormula(5, 1, "=SUM(A1,2)", 3.5);
  s.SetValue(1, 2, "黄色");
  s.SetStyle(1, 2, wb.Styles().Intern(yellow));
  AddSheet(wb, "Second").Store().SetValue(2, 3, 42.0);
  std::string error;
  auto file = machine_.Root() / "ours.xlsx";
  ASSERT_TRUE(WriteXlsx(wb, file, xlOpenXMLWorkbook, error)) << error;

  std::string seen;
  ASSERT_TRUE(xltest::RunOpenpyxl("read", file, seen)) << seen;
  // The listing goes row by row, so B1 stands before A2 although it was set last. For A5 it shows
  // the formula's text, not the 3.5 stored with it.
  EXPECT_EQ(seen,
            "数据\tA1\tn\t1.5\t\t0\n"
            "数据\tB1\ts\t黄色\tFFFFFF00\t1\n"
            "数据\tA2\ts\t中文\t\t0\n"
            "数据\tA3\tb\tTrue\t\t0\n"
            "数据\tA4\te\t#N/A\t\t0\n"
            "数据\tA5\tf\t=SUM(A1,2)\t\t0\n"
            "Second\tC2\tn\t42\t\t0\n");
}

TEST_F(XlsxInteropTest, TheLayerReadsWhatOpenpyxlWrites) {
  auto file = machine_.Root() / "theirs.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunOpenpyxl("write", file, out)) << out;
  Workbook wb;
  std::string error;
  ASSERT_TRUE(ReadXlsx(file, wb, error)) << error;

  // Fatal, because the lines below reach for the second sheet.
  ASSERT_EQ(wb.SheetCount(), 2);
  EXPECT_EQ(wb.SheetAt(2).Visible(), xlSheetHidden);
  const Worksheet& ws = At(wb, 1);
  EXPECT_EQ(ws.Name(), "数据");
  const CellStore& s = ws.Store();
  EXPECT_EQ(s.Value(1, 1), vb::Variant(1.5));
  EXPECT_EQ(s.Value(2, 1), vb::Variant("中文文本"));
  EXPECT_EQ(s.Value(3, 1), vb::Variant(true));
  // Day 45352 is 1 March 2024 and the .5 is noon; the cell must come back as a date, not as a bare
  // number.
  EXPECT_EQ(s.Value(4, 1), vb::Variant::Date(45352.5));
  // openpyxl stores no value with a formula: it is evaluated when asked for.
  ASSERT_NE(s.Formula(5, 1), nullptr);
  EXPECT_EQ(*s.Formula(5, 1), "=SUM(A1,2)");
  // A1 holds 1.5, so SUM(A1,2) gives 3.5.
  EXPECT_EQ(EvaluateFormula(ws, 5, 1, *s.Formula(5, 1)), vb::Variant(3.5));

  const CellStyle& fill = ws.Styles().Get(s.Style(1, 2));
  EXPECT_EQ(fill.fill.pattern, xlSolid);
  EXPECT_EQ(fill.fill.color, 0x00FFFF);
  const CellStyle& font = ws.Styles().Get(s.Style(2, 2));
  EXPECT_EQ(font.font.name, "黑体");
  EXPECT_EQ(font.font.size, 14);
  EXPECT_TRUE(font.font.bold);
  EXPECT_EQ(font.font.color, 0x0000FF);
  const CellStyle& border = ws.Styles().Get(s.Style(3, 2));
  EXPECT_EQ(border.numberFormat, "0.00%");
  EXPECT_EQ(border.borders[kBorderLeft].lineStyle, xlContinuous);
  EXPECT_EQ(border.borders[kBorderBottom].lineStyle, xlDouble);
  // Red is the lowest byte, so 0xFF0000 is blue, while the font's 0x0000FF above is red.
  EXPECT_EQ(border.borders[kBorderBottom].color, 0xFF0000);

  // A file width of 20 is what the host shows as 19.29 characters.
  EXPECT_DOUBLE_EQ(ws.GetColumnInfo(3).width, 19.29);
  EXPECT_EQ(ws.GetRowInfo(3).height, 30);
  EXPECT_TRUE(ws.GetRowInfo(6).hidden);
  // An area is top row, left column, bottom row, right column: this one is D1:E2. The inner
  // parentheses keep the macro from splitting its argument at the commas.
  EXPECT_EQ(ws.MergedAreas(), std::vector<Area>{(Area{1, 4, 2, 5})});
  EXPECT_EQ(s.Value(1, 4), vb::Variant("合并"));
  ASSERT_NE(ws.CommentAt(2, 1), nullptr);
  EXPECT_EQ(ws.CommentAt(2, 1)->text, "备注");
  EXPECT_EQ(ws.CommentAt(2, 1)->author, "张三");
  ASSERT_EQ(wb.Names().size(), 1u);
  EXPECT_EQ(wb.Names()[0].refersTo, "=数据!$A$1:$A$3");
}

}  // namespace
}  // namespace xl
