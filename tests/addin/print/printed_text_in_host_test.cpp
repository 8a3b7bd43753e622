// What a printed page shows of texts wider than their cells, printed with 打印指定 in qorhost and read
// back from the spool by rasterising the page: a text runs on over the empty cells beside it (to the
// right, to the left when right-aligned, both ways when centred) and stops at a value, a formula, a
// merged area and the print area's edge; numbers and wrapped texts stay in their cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/page_pixels.h"
#include "tests/support/printed_cells.h"

namespace {

class PrintedTextInHostTest : public qortest::AddinInHostFixture {};

TEST_F(PrintedTextInHostTest, ALongTextRunsOverEmptyNeighboursUntilSomethingStopsIt) {
  const std::filesystem::path file = MakeWorkbook("报告.xlsx", [](xl::Workbook& book) {
    xl::Worksheet& s = book.WorksheetAt(1);
    auto text = [&](const char* cell, const char* value) { s.Range(cell).SetValue(vb::Variant(value)); };
    text("A1", "镀锌板抽检报告");
    s.Range("A1").Font().SetSize(14);
    s.Range("A1").SetRowHeight(20);
    text("E3", "右对齐的一段长文字");
    s.Range("E3").SetHorizontalAlignment(xl::xlRight);
    text("C5", "居中的一段很长标题");
    s.Range("C5").SetHorizontalAlignment(xl::xlCenter);
    text("A6", "合并区域挡住的长文字");
    s.Range("B6:C6").Merge();
    text("A7", "换行的一段很长的文字");
    s.Range("A7").SetWrapText(true);
    text("A8", "检验结论：合格合格合格");
    text("A9", "被数值挡住的长文字");
    s.Range("B9").SetValue(vb::Variant(5.0));
    text("A10", "被公式挡住的长文字");
    s.Range("B10").SetFormula(vb::Variant("=\"\""));
    s.Range("A11").SetValue(vb::Variant(1234567890123.0));
    text("F12", "打印区域边上的长文字");
    s.PageSetup().SetPrintArea("$A$1:$F$12");
  });
  const qortest::HostRun run =
      RunScript("open " + file.string() +
                "\nform Frm_print_both click Check2(2); click Command1(0); click Command1(1)\nclick Button31\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(run.out.find("print 1 sheet"), std::string::npos) << run.out;
  const qortest::GreyPixels page = qortest::PdfPagePixels(m.Machine() / "spool" / "000001.pdf");
  ASSERT_GT(page.width, 0);

  xl::Application reader;
  const xl::Worksheet& sheet = reader.Workbooks().Open(file).WorksheetAt(1);
  // The left part of B9 (the number stands at its right edge) and the column past the print area.
  qortest::PointBox b9 = qortest::PrintedCellBox(sheet, 9, 2);
  b9.x2 = (b9.x1 + b9.x2) / 2;
  qortest::PointBox pastArea = qortest::PrintedCellBox(sheet, 12, 6);
  pastArea.x1 = pastArea.x2, pastArea.x2 += 60;
  struct Case {
    const char* what;
    qortest::PointBox box;
    bool ink;
  };
  auto cell = [&](long row, long col) { return qortest::PrintedCellBox(sheet, row, col); };
  const Case cases[] = {
      {"the title over B1", cell(1, 2), true},
      {"a right-aligned text over D3", cell(3, 4), true},
      {"a centred title over B5", cell(5, 2), true},
      {"a centred title over D5", cell(5, 4), true},
      {"a long text over B8", cell(8, 2), true},
      {"the merged area B6", cell(6, 2), false},
      {"a wrapped text in B7", cell(7, 2), false},
      {"the number's B9", b9, false},
      {"the formula's B10", cell(10, 2), false},
      {"a number over B11", cell(11, 2), false},
      {"past the print area", pastArea, false},
  };
  for (const Case& c : cases) EXPECT_EQ(page.InkIn(c.box) > 0, c.ink) << c.what << ": " << page.InkIn(c.box);
  // The cells that hold the texts show them too.
  EXPECT_GT(page.InkIn(cell(1, 1)), 0);
  EXPECT_GT(page.InkIn(cell(3, 5)), 0);
}

}  // namespace
