// What a printed page shows of texts wider than their cells, printed with 打印指定 in qorhost and read
// back from the spool by rasterising the page: a text runs on over the empty cells beside it (to the
// right, to the left when right-aligned, both ways when centred) and stops at a value, a formula, a
// merged area and the print area's edge; numbers and wrapped texts stay in their cells, and turned
// and stacked texts print as the sheet shows them, within their cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/page_pixels.h"
#include "tests/support/pdf_words.h"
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

// A form of another program with its headings turned upright and stacked, as Chinese forms have
// them: a number turned upright in a narrow, tall cell (whole on the sheet), a heading stacked one
// character under the other and one turned upright, each with empty cells to its right.
constexpr const char* kTurnedHeadingsMaker = R"PY(
import sys
from openpyxl import Workbook
from openpyxl.styles import Alignment
wb = Workbook(); ws = wb.active; ws.title = "表"
ws.row_dimensions[1].height = 90
for column in "ABCDEFGH": ws.column_dimensions[column].width = 3.5
ws["A1"] = 20240517
ws["A1"].alignment = Alignment(textRotation=90)
ws["C1"] = "合格证编号"
ws["C1"].alignment = Alignment(textRotation=255)
ws["F1"] = "检验日期"
ws["F1"].alignment = Alignment(textRotation=90, vertical="center")
ws["A2"] = "x"
ws.print_area = "A1:H2"
wb.save(sys.argv[1])
)PY";

TEST_F(PrintedTextInHostTest, TurnedAndStackedTextsPrintTurnedWithinTheirCells) {
  const std::filesystem::path maker = m.Root() / "make.py", file = m.Root() / "表头.xlsx";
  std::ofstream(maker) << kTurnedHeadingsMaker;
  ASSERT_EQ(std::system(("/usr/bin/python3 " + maker.string() + " " + file.string()).c_str()), 0);
  const qortest::HostRun run =
      RunScript("open " + file.string() +
                "\nform Frm_print_both click Check2(2); click Command1(0); click Command1(1)\nclick Button31\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::filesystem::path pdf = m.Machine() / "spool" / "000001.pdf";
  const qortest::GreyPixels page = qortest::PdfPagePixels(pdf);
  ASSERT_GT(page.width, 0) << run.out;

  xl::Application reader;
  const xl::Worksheet& sheet = reader.Workbooks().Open(file).WorksheetAt(1);
  auto cell = [&](long col) { return qortest::PrintedCellBox(sheet, 1, col); };
  // The turned number prints whole, read upwards inside A1: its word is the number, no #.
  bool number = false;
  for (const qortest::PdfWord& w : qortest::PdfWords(pdf)) {
    EXPECT_EQ(w.text.find('#'), std::string::npos) << w.text;
    if (w.text != "20240517") continue;
    number = true;
    EXPECT_GT(w.y2 - w.y1, w.x2 - w.x1) << "the number reads upwards";
    EXPECT_GE(w.x1, cell(1).x1 - 0.5);
    EXPECT_LE(w.x2, cell(1).x2 + 0.5);
  }
  EXPECT_TRUE(number);
  for (const long col : {1L, 3L, 6L}) EXPECT_GT(page.InkIn(cell(col)), 0) << col;
  // Nothing runs on over the empty cells beside the headings.
  for (const long col : {2L, 4L, 5L, 7L, 8L}) EXPECT_EQ(page.InkIn(cell(col)), 0) << col;
  // The stacked heading stands down its cell: its ink reaches from near the top to near the bottom.
  const qortest::PointBox c1 = cell(3);
  const double third = (c1.y2 - c1.y1) / 3;
  EXPECT_GT(page.InkIn({c1.x1, c1.y1, c1.x2, c1.y1 + third}), 0);
  EXPECT_GT(page.InkIn({c1.x1, c1.y2 - third, c1.x2, c1.y2}), 0);
}

}  // namespace
