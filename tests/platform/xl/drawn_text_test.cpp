// Texts wider than their cells on a picture of a range: they run on over the empty cells beside them
// within the range, and the grid is not drawn through them; a text set to shrink to fit is drawn
// smaller and stays in its cell on every drawn page.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/page_pixels.h"
#include "tests/support/printed_cells.h"

namespace {

// A picture's pixels, grey (its red channel: the drawing is black, grey and white).
qortest::GreyPixels PicturePixels(const std::string& bytes) {
  Magick::InitializeMagick(nullptr);
  Magick::Image image;
  image.read(Magick::Blob(bytes.data(), bytes.size()));
  qortest::GreyPixels pixels;
  pixels.width = static_cast<long>(image.columns()), pixels.height = static_cast<long>(image.rows());
  pixels.perPoint = 96.0 / 72.0;
  pixels.grey.resize(static_cast<std::size_t>(pixels.width * pixels.height));
  image.write(0, 0, image.columns(), image.rows(), "R", Magick::CharPixel, pixels.grey.data());
  return pixels;
}

// The pixels of the picture not white in a strip three pixels wide along a vertical line, between
// the top and bottom of the box (two pixels in from each).
long MarkedAlong(const qortest::GreyPixels& pixels, double x, const qortest::PointBox& rows) {
  long marked = 0;
  const long column = static_cast<long>(x * pixels.perPoint);
  for (long r = static_cast<long>(rows.y1 * pixels.perPoint) + 2; r < static_cast<long>(rows.y2 * pixels.perPoint) - 2; ++r)
    for (long c = column - 1; c <= column + 1; ++c)
      if (c >= 0 && c < pixels.width && r >= 0 && r < pixels.height)
        marked += pixels.grey[static_cast<std::size_t>(r * pixels.width + c)] < 250;
  return marked;
}

// How many pixel rows of the box (its edge pixels left out) hold ink: the height of its text.
long InkRows(const qortest::GreyPixels& pixels, const qortest::PointBox& box) {
  long rows = 0;
  for (long r = static_cast<long>(box.y1 * pixels.perPoint) + 1; r < static_cast<long>(box.y2 * pixels.perPoint) - 1; ++r) {
    bool ink = false;
    for (long c = static_cast<long>(box.x1 * pixels.perPoint) + 1; c < static_cast<long>(box.x2 * pixels.perPoint) - 1 && !ink; ++c)
      ink = pixels.grey[static_cast<std::size_t>(r * pixels.width + c)] < 128;
    rows += ink;
  }
  return rows;
}

using DrawnTextTest = xltest::HostTest;

TEST_F(DrawnTextTest, ARangePictureShowsLongTextsOverTheEmptyCellsBesideThem) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant("一段比单元格宽得多的文字"));
  sheet.Range("D2").SetValue(vb::Variant("右对齐的一段长文字"));
  sheet.Range("D2").SetHorizontalAlignment(xl::xlRight);
  // Blanks where the text crosses the line between A and B: no ink there, only the grid if drawn.
  sheet.Range("A3").SetValue(vb::Variant("x                                        y"));
  sheet.Range("B4").SetValue(vb::Variant("挡住右边的长文字"));
  sheet.Range("C4").SetValue(vb::Variant("值"));
  const xl::Range range = sheet.Range("A1:D4");
  const qortest::GreyPixels picture = PicturePixels(xl::RangePictureBytes(range, "PNG"));
  ASSERT_GT(picture.width, 0);
  const xl::Area area = range.FirstArea();
  auto cell = [&](long row, long col) { return qortest::PictureCellBox(sheet, area, row, col); };
  EXPECT_GT(picture.InkIn(cell(1, 2)), 0);
  EXPECT_GT(picture.InkIn(cell(1, 3)), 0);
  EXPECT_GT(picture.InkIn(cell(2, 3)), 0);
  // C4's own text stands at its left: the right half of C4 stays clear.
  qortest::PointBox c4 = cell(4, 3);
  c4.x1 = (c4.x1 + c4.x2) / 2;
  EXPECT_EQ(picture.InkIn(c4), 0);
  // The grid between A and B shows beside row 4's cells but not under row 3's text.
  const double ab = cell(3, 2).x1;
  EXPECT_EQ(MarkedAlong(picture, ab, cell(3, 1)), 0);
  EXPECT_GT(MarkedAlong(picture, ab, cell(4, 1)), 0);
}

// A person's workbook (written by openpyxl) whose A1 shrinks its long text to fit, with the same text
// in A2 as typed and D3 filled (the printed columns run to D): on the printed page, the exported PDF
// and the range's picture A1's text shows smaller and stays in A1 while A2's runs on over B2.
TEST_F(DrawnTextTest, AShrunkTextStaysInItsCellOnPagesPdfsAndPictures) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  const std::filesystem::path file = machine.Root() / "结论.xlsx", script = machine.Root() / "shrunk.py";
  std::ofstream(script) << "import sys, openpyxl\n"
                           "from openpyxl.styles import Alignment\n"
                           "book = openpyxl.Workbook()\n"
                           "for row in (1, 2): book.active.cell(row, 1, '检验结论：全部合格，准予出厂')\n"
                           "book.active['A1'].alignment = Alignment(shrink_to_fit=True)\n"
                           "book.active['D3'] = '止'\n"
                           "book.active.column_dimensions['A'].width = 20\n"
                           "book.save(sys.argv[1])\n";
  ASSERT_EQ(std::system((std::string(xltest::kPython) + " '" + script.string() + "' '" + file.string() + "'").c_str()), 0);
  xl::Worksheet& sheet = app.Workbooks().Open(file).WorksheetAt(1);
  const xl::Range range = sheet.Range("A1:D3");
  const std::filesystem::path pdf = machine.Root() / "结论.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  xl::PrintOut(sheet);
  struct Route {
    const char* what;
    qortest::GreyPixels pixels;
    bool picture;
  } routes[] = {
      {"the printed page", qortest::PdfPagePixels(machine.Machine() / "spool" / "000001.pdf"), false},
      {"the PDF", qortest::PdfPagePixels(pdf), false},
      {"the range's picture", PicturePixels(xl::RangePictureBytes(range, "PNG")), true},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.what);
    ASSERT_GT(r.pixels.width, 0);
    auto cell = [&](long row, long col) {
      return r.picture ? qortest::PictureCellBox(sheet, range.FirstArea(), row, col) : qortest::PrintedCellBox(sheet, row, col);
    };
    EXPECT_GT(r.pixels.InkIn(cell(1, 1)), 0);
    EXPECT_EQ(r.pixels.InkIn(cell(1, 2)), 0);
    EXPECT_GT(r.pixels.InkIn(cell(2, 2)), 0);
    // Shown whole in a smaller font: its text stands lower than the typed one.
    EXPECT_LT(InkRows(r.pixels, cell(1, 1)) * 5, InkRows(r.pixels, cell(2, 1)) * 4);
  }
}

}  // namespace
