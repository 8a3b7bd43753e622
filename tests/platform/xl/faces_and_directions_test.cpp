// Texts on drawn pages as the program sets them: wrapped texts keep every line the program fitted
// their rows to, in the faces workbooks name; a right-to-left paragraph stays inside its cell; a
// sheet set right to left prints from the right, its pictures unmirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/xl/model/constants.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/pagination.h"
#include "platform/xl/pages/text_overflow.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/pdf_words.h"
#include "tests/support/png_pixels.h"
#include "tests/support/printed_cells.h"

namespace {

namespace fs = std::filesystem;
using FacesAndDirectionsTest = xltest::HostTest;

// Wrapped texts in rows the program fitted to their lines, in the faces workbooks name: every line
// prints whole inside its cell (a Latin face's lines as tall as the program's; a CJK face's words
// within the cell's columns and by their middles in its rows, one line where the program sets one).
TEST_F(FacesAndDirectionsTest, WrappedTextsKeepEveryLineTheirRowWasFittedTo) {
  const struct {
    const char* text;
    const char* face;
    double size;
    bool bold;
    double width;   // characters
    double height;  // points: the program's lines
    int vertical;
    std::vector<std::string> words;
    bool oneLine;
  } cases[] = {
      {"Personal-Gemeinkosten", "Arial", 10, true, 14, 25.5, xl::xlBottom, {"Personal-", "Gemeinkosten"}, false},
      {"First line\nSecond line\nThird line", "Calibri", 11, false, 20, 45, xl::xlBottom, {"First", "Second", "Third"}, false},
      {"Erste Zeile\nZweite Zeile\nDritte Zeile", "Arial", 10, false, 20, 38.25, xl::xlCenter, {"Erste", "Zweite", "Dritte"}, false},
      {"Times are\ngiven here", "Times New Roman", 12, false, 20, 31.5, xl::xlBottom, {"Times", "given"}, false},
      {"03 Mutual Commitment", "宋体", 11, false, 22, 13.5, xl::xlBottom, {"03", "Mutual", "Commitment"}, true},
      {"本月合计\n上月合计", "Arial", 10, false, 10, 25.5, xl::xlBottom, {"本月合计", "上月合计"}, false},
  };
  xl::Worksheet& sheet = Sheet();
  long row = 0;
  for (const auto& c : cases) {
    ++row;  // each case in its own row and column
    xl::Range cell = sheet.Cells(row, row);
    cell.SetValue(vb::Variant(c.text));
    cell.Font().SetName(c.face);
    cell.Font().SetSize(c.size);
    cell.Font().SetBold(c.bold);
    cell.SetWrapText(true);
    cell.SetVerticalAlignment(c.vertical);
    cell.EntireColumn().SetColumnWidth(c.width);
    cell.EntireRow().SetRowHeight(c.height);
  }
  sheet.PageSetup().SetOrientation(xl::xlLandscape);  // one page
  const fs::path pdf = machine.Root() / "wrapped.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  const std::vector<qortest::PdfWord> words = qortest::PdfWords(pdf);
  row = 0;
  for (const auto& c : cases) {
    ++row;
    SCOPED_TRACE(c.text);
    const qortest::PointBox box = qortest::PrintedCellBox(sheet, row, row);
    const std::vector<qortest::PdfWord> line = qortest::WordsInRows(words, 1, box);
    std::vector<double> middles;
    for (const std::string& expected : c.words) {
      const qortest::PdfWord* found = nullptr;
      for (const qortest::PdfWord& w : line)
        if (w.text == expected && w.x1 >= box.x1 - 0.5 && w.x2 <= box.x2 + 0.5) found = &w;
      ASSERT_NE(found, nullptr) << expected << " box " << box.x1 << "," << box.y1 << "-" << box.x2 << "," << box.y2 << [&] { std::string all; for (const auto& w : words) all += " [" + w.text + " " + std::to_string(w.x1) + "," + std::to_string(w.y1) + "-" + std::to_string(w.x2) + "," + std::to_string(w.y2) + "]"; return all; }();
      middles.push_back((found->y1 + found->y2) / 2);
      // pdftotext boxes a CJK face's word by the face's ascent and descent, far above and below its
      // characters: such a word is checked by its middle alone.
      const bool latin = std::all_of(expected.begin(), expected.end(), [](char ch) { return ch > 0; });
      if (latin && std::string(c.face) != "宋体") {
        EXPECT_GE(found->y1, box.y1 - 0.5) << expected;
        EXPECT_LE(found->y2, box.y2 + 0.5) << expected;
      }
    }
    // A line alone in its row stands in the row's middle (a CJK face's box reaches as far above its
    // characters as below them).
    if (c.oneLine)
      for (double middle : middles) EXPECT_NEAR(middle, (box.y1 + box.y2) / 2, 1);
  }
}

// A right-aligned, wrapped Hebrew paragraph: every word inside its cell, the lines' ends at the
// cell's right edge.
TEST_F(FacesAndDirectionsTest, ARightToLeftParagraphStaysInsideItsCell) {
  xl::Worksheet& sheet = Sheet();
  xl::Range cell = sheet.Range("B2");
  const std::string text = "שלום עולם ומה שלומך היום בבוקר";
  cell.SetValue(vb::Variant(text));
  cell.Font().SetName("Arial");
  cell.Font().SetSize(10);
  cell.SetWrapText(true);
  cell.SetHorizontalAlignment(xl::xlRight);
  sheet.Range("B:B").SetColumnWidth(14);
  sheet.Range("2:2").SetRowHeight(38.25);
  const fs::path pdf = machine.Root() / "hebrew.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  const qortest::PointBox box = qortest::PrintedCellBox(sheet, 2, 2);
  const std::vector<qortest::PdfWord> words = qortest::WordsInRows(qortest::PdfWords(pdf), 1, box);
  // pdftotext may give a right-to-left word letter by letter: every letter is there, none twice.
  std::size_t letters = 0;
  double rightmost = 0;
  for (const qortest::PdfWord& w : words) {
    for (const char ch : w.text) letters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    EXPECT_GE(w.x1, box.x1 - 0.5) << w.text;
    EXPECT_LE(w.x2, box.x2 + 0.5) << w.text;
    rightmost = std::max(rightmost, w.x2);
  }
  EXPECT_EQ(letters, 25u);
  EXPECT_NEAR(rightmost, box.x2 - xl::kCellTextPadding, 1.5);
}

// A sheet set right to left prints column A at the right margin and the columns after it leftwards;
// a text stands at the right of its cell (General alignment mirrored), a number at its left.
TEST_F(FacesAndDirectionsTest, ASheetSetRightToLeftPrintsFromTheRight) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant("Alpha"));
  sheet.Range("B1").SetValue(vb::Variant("Beta"));
  sheet.Range("C1").SetValue(vb::Variant(42.0));
  sheet.View().displayRightToLeft = true;
  xl::PrintOut(sheet);
  const std::vector<qortest::PdfWord> words = qortest::PdfWords(machine.Machine() / "spool" / "000001.pdf");
  const xl::PageLayout layout = xl::Paginate(sheet);
  const double right = layout.left + layout.roomWidth;
  auto word = [&](const std::string& text) {
    for (const qortest::PdfWord& w : words)
      if (w.text == text) return w;
    ADD_FAILURE() << text << " not printed";
    return qortest::PdfWord{};
  };
  // Each column's box, mirrored: A's right edge on the right margin.
  auto mirrored = [&](long col) {
    const qortest::PointBox box = qortest::PrintedCellBox(sheet, 1, col);
    return std::pair{right - (box.x2 - layout.left), right - (box.x1 - layout.left)};
  };
  const qortest::PdfWord alpha = word("Alpha"), beta = word("Beta"), number = word("42");
  const auto [a1, a2] = mirrored(1);
  const auto [b1, b2] = mirrored(2);
  const auto [c1, c2] = mirrored(3);
  EXPECT_GE(alpha.x1, a1 - 0.5);
  EXPECT_NEAR(alpha.x2, a2 - xl::kCellTextPadding, 1);
  EXPECT_GE(beta.x1, b1 - 0.5);
  EXPECT_NEAR(beta.x2, b2 - xl::kCellTextPadding, 1);
  EXPECT_NEAR(number.x1, c1 + xl::kCellTextPadding, 1);
  EXPECT_LE(number.x2, c2 + 0.5);

  // Centred on the page, the columns A to C keep their block's place, A at its right.
  sheet.PageSetup().SetCenterHorizontally(true);
  xl::PrintOut(sheet);
  const std::vector<qortest::PdfWord> centred = qortest::PdfWords(machine.Machine() / "spool" / "000002.pdf");
  const double blockRight = layout.left + (layout.roomWidth + qortest::PrintedCellBox(sheet, 1, 3).x2 - layout.left) / 2;
  bool found = false;
  for (const qortest::PdfWord& w : centred)
    if (w.text == "Alpha") {
      found = true;
      EXPECT_NEAR(w.x2, blockRight - xl::kCellTextPadding, 1);
    }
  EXPECT_TRUE(found);
}

// A picture on a sheet set right to left lies in its mirrored place, itself unmirrored: a picture red
// on its left and blue on its right over A1:A3 prints at the right margin, red still on its left.
TEST_F(FacesAndDirectionsTest, APictureOnARightToLeftSheetIsNotMirrored) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant("Alpha"));
  sheet.View().displayRightToLeft = true;
  // A bitmap of four pixels, two red then two blue: its header, then one row of blue-green-red
  // triples.
  std::string bmp = std::string("BM") + std::string("\x42\0\0\0\0\0\0\0\x36\0\0\0", 12) +
                    std::string("\x28\0\0\0\x04\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x0c\0\0\0", 24) +
                    std::string(16, '\0') + std::string("\0\0\xff\0\0\xff\xff\0\0\xff\0\0", 12);
  auto picture = std::make_shared<xl::Picture>();
  picture->bytes = xl::SharedBytes(bmp);
  const double width = xl::ColumnLeftPoints(sheet, 2), height = xl::RowTopPoints(sheet, 4);
  xl::PlaceShape(sheet, *picture, 0, 0, width, height);
  sheet.Shapes().push_back(picture);
  const fs::path pdf = machine.Root() / "rtl-picture.pdf", png = machine.Root() / "rtl-picture";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  ASSERT_EQ(std::system(("pdftoppm -png -r 72 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + png.string() + "'").c_str()), 0);
  const qortest::Png page(png.string() + ".png");
  ASSERT_TRUE(page.Ok());
  const xl::PageLayout layout = xl::Paginate(sheet);
  const double right = layout.left + layout.roomWidth, middle = (layout.top * 2 + height) / 2;
  EXPECT_EQ(page.At(static_cast<long>(right - width * 0.9), static_cast<long>(middle)), 0xFF0000u);
  EXPECT_EQ(page.At(static_cast<long>(right - width * 0.1), static_cast<long>(middle)), 0x0000FFu);
}

}  // namespace
