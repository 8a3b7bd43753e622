// Cells on drawn pages as the sheet shows them: numbers too wide for their cells show # across the
// cell (a General number rounded to fit first) and are never cut, a text that cannot run on starts at
// its cell's left edge, a text runs on past the used range and onto the page beside, a conditional
// format's fill, font, edges and number format are drawn, the sheet's print switches (headings,
// comments, errors) are printed as set, and turned and stacked texts are drawn turned within their
// cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/pdf_words.h"
#include "tests/support/png_pixels.h"
#include "tests/support/printed_cells.h"

namespace {

namespace fs = std::filesystem;
using DrawnCellsTest = xltest::HostTest;

bool AllHashes(const std::string& text) { return !text.empty() && text.find_first_not_of('#') == std::string::npos; }

// Numbers in a narrow column A, each alone in its row: on the exported PDF and on paper each shows
// whole inside its cell, a General number rounded to about its value, a formatted one and a date as #.
TEST_F(DrawnCellsTest, NumbersWiderThanTheirCellsShowRoundedOrAsHashesNeverCut) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A:A").SetColumnWidth(7);
  sheet.Range("A1").SetValue(vb::Variant(-643.6980936));
  sheet.Range("A2").SetValue(vb::Variant(176228511.0));
  sheet.Range("A3").SetValue(vb::Variant(-672.68));
  sheet.Range("A3").SetNumberFormat("$#,##0.00_);($#,##0.00)");
  sheet.Range("A4").SetValue(vb::Variant::Date(46373));
  sheet.Range("A4").SetNumberFormat("yyyy-mm-dd hh:mm");
  sheet.Range("A5").SetValue(vb::Variant(42.0));
  // A right-aligned text that cannot run on (A6 holds a value) starts at its own left edge.
  sheet.Range("B6").SetValue(vb::Variant("Quarterly report of the northern region"));
  sheet.Range("B6").SetHorizontalAlignment(xl::xlRight);
  sheet.Range("A6").SetValue(vb::Variant("x"));
  sheet.Range("C6").SetValue(vb::Variant("y"));

  const fs::path pdf = machine.Root() / "numbers.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  xl::PrintOut(sheet);
  for (const fs::path& drawn : {pdf, machine.Machine() / "spool" / "000001.pdf"}) {
    SCOPED_TRACE(drawn.string());
    const std::vector<qortest::PdfWord> words = qortest::PdfWords(drawn);
    auto only = [&](long row) {
      const qortest::PointBox cell = qortest::PrintedCellBox(sheet, row, 1);
      const std::vector<qortest::PdfWord> line = qortest::WordsInRows(words, 1, cell);
      EXPECT_EQ(line.size(), 1u) << "row " << row;
      if (line.empty()) return std::string();
      EXPECT_GE(line[0].x1, cell.x1 - 0.5) << line[0].text;
      EXPECT_LE(line[0].x2, cell.x2 + 0.5) << line[0].text;
      return line[0].text;
    };
    const std::string a1 = only(1), a2 = only(2);
    ASSERT_FALSE(a1.empty());
    EXPECT_EQ(a1[0], '-') << a1;
    EXPECT_NEAR(std::stod(a1), -643.6980936, 0.5) << a1;
    EXPECT_NE(a1, "-643.6980936");
    ASSERT_FALSE(a2.empty());
    EXPECT_NE(a2.find("E+08"), std::string::npos) << a2;
    EXPECT_NEAR(std::stod(a2), 176228511.0, 0.15 * 176228511.0) << a2;
    EXPECT_TRUE(AllHashes(only(3)));
    EXPECT_TRUE(AllHashes(only(4)));
    EXPECT_EQ(only(5), "42");
    const qortest::PointBox b6 = qortest::PrintedCellBox(sheet, 6, 2);
    bool quarterly = false;
    for (const qortest::PdfWord& w : qortest::WordsInRows(words, 1, b6))
      if (w.text == "Quarterly") {
        quarterly = true;
        EXPECT_GE(w.x1, b6.x1 - 0.5);
      }
    EXPECT_TRUE(quarterly);
  }
}

// A title in A1 far wider than its cell: alone on the sheet it prints over B1 and C1; with a value
// in D5 and a page break before column B it prints on over B1 and C1 of the second page.
TEST_F(DrawnCellsTest, ATextRunsOnPastTheUsedRangeAndOntoThePageBesideIt) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant("Quarterly report of the northern region and its towns"));
  const fs::path alone = machine.Root() / "alone.pdf", broken = machine.Root() / "broken.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, alone);
  const qortest::GreyPixels first = qortest::PdfPagePixels(alone);
  EXPECT_GT(first.InkIn(qortest::PrintedCellBox(sheet, 1, 2)), 0);
  EXPECT_GT(first.InkIn(qortest::PrintedCellBox(sheet, 1, 3)), 0);

  sheet.Range("D5").SetValue(vb::Variant("z"));
  sheet.PageSetup().AddColumnBreak(2);
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, broken);
  const qortest::GreyPixels second = qortest::PdfPagePixels(broken, 2);
  ASSERT_GT(second.width, 0);
  EXPECT_GT(second.InkIn(qortest::PrintedCellBox(sheet, 1, 2, 1)), 0);
  EXPECT_GT(second.InkIn(qortest::PrintedCellBox(sheet, 1, 3, 1)), 0);
  // Nothing else is on the second page's first row but the title's end.
  EXPECT_EQ(second.InkIn(qortest::PrintedCellBox(sheet, 2, 2, 1)), 0);
  // The first page holds column A alone: the title is cut at its edge there.
  const std::vector<qortest::PdfWord> words = qortest::PdfWords(broken);
  bool onSecond = false;
  for (const qortest::PdfWord& w : words) onSecond = onSecond || (w.page == 2 && w.text == "northern");
  EXPECT_TRUE(onSecond);
}

// A1:C5 with a rule "value above 10 gives a red fill", C4 and C5 above it and B2 green of its own:
// the exported page and a printout fill C4 and C5 red as the sheet shows them, B2 green, C3 white.
TEST_F(DrawnCellsTest, AConditionalFormatsFillIsDrawnAsTheSheetShowsIt) {
  xl::Worksheet& sheet = Sheet();
  for (long r = 1; r <= 5; ++r)
    for (long c = 1; c <= 3; ++c) sheet.Cells(r, c).SetValue(vb::Variant(static_cast<double>(r + c)));
  sheet.Range("C4").SetValue(vb::Variant(12.0));
  sheet.Range("C5").SetValue(vb::Variant(15.0));
  xl::FormatConditions(sheet.Range("A1:C5")).Add(xl::xlCellValue, xl::xlGreater, "=10").Interior().SetColor(0x0000FF);
  sheet.Range("B2").Interior().SetColor(0x00FF00);
  const fs::path pdf = machine.Root() / "alerts.pdf", png = machine.Root() / "alerts";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  ASSERT_EQ(std::system(("pdftoppm -png -r 72 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + png.string() + "'").c_str()), 0);
  const qortest::Png page(png.string() + ".png");
  ASSERT_TRUE(page.Ok());
  // The colour a cell shows in its top left corner, clear of its text (numbers stand at the right).
  auto corner = [&](long row, long col) {
    const qortest::PointBox box = qortest::PrintedCellBox(sheet, row, col);
    return page.At(static_cast<long>(box.x1) + 3, static_cast<long>(box.y1) + 3);
  };
  EXPECT_EQ(corner(4, 3), 0xFF0000u);
  EXPECT_EQ(corner(5, 3), 0xFF0000u);
  EXPECT_EQ(corner(2, 2), 0x00FF00u);
  EXPECT_EQ(corner(3, 3), 0xFFFFFFu);
}

// A1:A5 hold 8, 12, 15, 3 and 20 under a rule "value above 10" whose format gives a red bold font,
// a medium blue bottom edge and a percentage format: on the exported page 12 shows 1200.0% in red
// over a blue edge, 8 stays black without an edge, and the rule's bold face is in the file.
TEST_F(DrawnCellsTest, AConditionalFormatsFontEdgesAndNumberFormatAreDrawn) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A:A").SetColumnWidth(14);
  const double values[] = {8, 12, 15, 3, 20};
  for (long r = 1; r <= 5; ++r) sheet.Cells(r, 1).SetValue(vb::Variant(values[r - 1]));
  xl::FormatConditions(sheet.Range("A1:A5")).Add(xl::xlCellValue, xl::xlGreater, "=10");
  xl::ConditionFormat& format = sheet.FormatConditionRules().front().format;
  format.fontColor = 0x0000FF;
  format.bold = true;
  format.borders[xl::kBorderBottom] = xl::BorderLine{xl::xlContinuous, xl::xlMedium, 0xFF0000};
  format.numberFormat = "0.0%";
  const fs::path pdf = machine.Root() / "alerts.pdf", png = machine.Root() / "alerts";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);

  const std::vector<qortest::PdfWord> words = qortest::PdfWords(pdf);
  auto textIn = [&](long row) {
    std::string text;
    for (const qortest::PdfWord& w : qortest::WordsInRows(words, 1, qortest::PrintedCellBox(sheet, row, 1)))
      text += w.text;
    return text;
  };
  EXPECT_EQ(textIn(1), "8");
  EXPECT_EQ(textIn(2), "1200.0%");
  EXPECT_EQ(textIn(4), "3");
  EXPECT_NE(qortest::CommandOutput("pdffonts '" + pdf.string() + "'").find("Bold"), std::string::npos);

  ASSERT_EQ(std::system(("pdftoppm -png -r 72 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + png.string() + "'").c_str()), 0);
  const qortest::Png page(png.string() + ".png");
  ASSERT_TRUE(page.Ok());
  auto red = [](unsigned p) { return (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; };
  auto blue = [](unsigned p) { return (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) > 0xC0; };
  auto count = [&](long row, auto test, bool edge) {
    const qortest::PointBox box = qortest::PrintedCellBox(sheet, row, 1);
    const long y = edge ? static_cast<long>(box.y2) - 2 : static_cast<long>(box.y1) + 1;
    const long h = edge ? 4 : static_cast<long>(box.y2 - box.y1) - 3;
    return page.CountIn(static_cast<long>(box.x1) + 1, y, static_cast<long>(box.x2 - box.x1) - 2, h, test);
  };
  EXPECT_GT(count(2, red, false), 0);
  EXPECT_EQ(count(1, red, false), 0);
  EXPECT_GT(count(2, blue, true), 0);
  EXPECT_EQ(count(1, blue, true), 0);

  // Without the bold the file holds no bold face.
  format.bold.reset();
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  EXPECT_EQ(qortest::CommandOutput("pdffonts '" + pdf.string() + "'").find("Bold"), std::string::npos);
}

// B2 divides by zero: the page prints it as shown, blank, as -- or as #N/A as the page setup says.
TEST_F(DrawnCellsTest, ErrorsPrintAsThePageSetupSays) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant("alpha"));
  sheet.Range("B2").SetFormula(vb::Variant("=1/0"));
  struct Case {
    int how;
    const char* printed;
  };
  const Case cases[] = {{xl::xlPrintErrorsDisplayed, "#DIV/0!"},
                        {xl::xlPrintErrorsBlank, ""},
                        {xl::xlPrintErrorsDash, "--"},
                        {xl::xlPrintErrorsNA, "#N/A"}};
  for (const Case& c : cases) {
    sheet.PageSetup().SetPrintErrors(c.how);
    const fs::path pdf = machine.Root() / ("errors" + std::to_string(c.how) + ".pdf");
    xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
    std::string text;
    for (const qortest::PdfWord& w : qortest::WordsInRows(qortest::PdfWords(pdf), 1, qortest::PrintedCellBox(sheet, 2, 2)))
      text += w.text;
    EXPECT_EQ(text, c.printed) << c.how;
  }
  EXPECT_THROW(sheet.PageSetup().SetPrintErrors(4), xl::HostError);
}

// With headings on, the column letters stand above the cells and the row numbers left of them (none
// for hidden rows and columns), the cells move right and down to make room, and a box stands where
// the headings meet.
TEST_F(DrawnCellsTest, HeadingsPrintLettersAboveAndNumbersLeftOfTheCells) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant("alpha"));
  sheet.Range("B3").SetValue(vb::Variant("omega"));
  sheet.Range("D1").SetValue(vb::Variant("delta"));
  sheet.Range("C:C").SetHidden(true);
  sheet.Range("2:2").SetHidden(true);
  sheet.PageSetup().SetPrintHeadings(true);
  xl::PrintOut(sheet);
  const fs::path spooled = machine.Machine() / "spool" / "000001.pdf";
  const std::vector<qortest::PdfWord> words = qortest::PdfWords(spooled);
  for (const qortest::PdfWord& w : words) EXPECT_TRUE(w.text != "C" && w.text != "2") << w.text << " is hidden";
  auto find = [&](const std::string& text) {
    for (const qortest::PdfWord& w : words)
      if (w.text == text) return w;
    ADD_FAILURE() << "no " << text;
    return qortest::PdfWord{};
  };
  const qortest::PointBox a1 = qortest::PrintedCellBox(sheet, 1, 1), b3 = qortest::PrintedCellBox(sheet, 3, 2);
  const qortest::PdfWord alpha = find("alpha"), omega = find("omega");
  auto middleY = [](const qortest::PdfWord& w) { return (w.y1 + w.y2) / 2; };
  auto middleX = [](const qortest::PdfWord& w) { return (w.x1 + w.x2) / 2; };
  EXPECT_GE(alpha.x1, a1.x1 - 0.5);
  EXPECT_GT(middleY(alpha), a1.y1);
  EXPECT_LT(middleY(alpha), a1.y2);
  EXPECT_GE(omega.x1, b3.x1 - 0.5);
  EXPECT_GT(middleY(omega), b3.y1);
  EXPECT_LT(middleY(omega), b3.y2);
  const qortest::PdfWord letter = find("B"), number = find("3");
  EXPECT_GT(middleX(letter), b3.x1);
  EXPECT_LT(middleX(letter), b3.x2);
  EXPECT_LT(middleY(letter), a1.y1);
  EXPECT_LT(number.x2, a1.x1 + 0.5);
  EXPECT_GT(middleY(number), b3.y1);
  EXPECT_LT(middleY(number), b3.y2);
  find("D");

  // The corner box's top edge: left of the column letters, above the row numbers.
  const fs::path png = machine.Root() / "headings";
  ASSERT_EQ(std::system(("pdftoppm -png -r 72 -f 1 -l 1 -singlefile '" + spooled.string() + "' '" + png.string() + "'").c_str()), 0);
  const qortest::Png page(png.string() + ".png");
  ASSERT_TRUE(page.Ok());
  const xl::PageLayout layout = xl::Paginate(sheet);
  const long cornerLeft = static_cast<long>(layout.left) + 2, cornerTop = static_cast<long>(layout.top) - 1;
  const long width = static_cast<long>(layout.headingWidth) - 4;
  EXPECT_GT(page.CountIn(cornerLeft, cornerTop, width, 3, [](unsigned p) { return p != 0xFFFFFFu; }), width / 2);
}

// A comment on A2: printed on a page of its own after the sheet's with its cell (at the end), in
// its box beside the cell while it is shown (as displayed), and nowhere without either.
TEST_F(DrawnCellsTest, CommentsPrintAtTheEndOrAsDisplayed) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant("alpha"));
  sheet.Range("A2").SetValue(vb::Variant("beta"));
  xl::CommentData note;
  note.text = "remember deadline";
  sheet.SetComment(2, 1, note);
  auto pagesWith = [&](const fs::path& pdf, const std::string& text) {
    std::vector<int> pages;
    for (const qortest::PdfWord& w : qortest::PdfWords(pdf))
      if (w.text == text) pages.push_back(w.page);
    return pages;
  };

  sheet.PageSetup().SetPrintComments(xl::xlPrintSheetEnd);
  sheet.PageSetup().SetCenterFooter("&P/&N");
  xl::PrintOut(sheet);
  const fs::path spooled = machine.Machine() / "spool" / "000001.pdf";
  EXPECT_EQ(pagesWith(spooled, "remember"), std::vector<int>{2});
  EXPECT_EQ(pagesWith(spooled, "A2"), std::vector<int>{2});
  EXPECT_EQ(pagesWith(spooled, "2/2"), std::vector<int>{2});
  std::ifstream job(machine.Machine() / "spool" / "000001.txt");
  std::stringstream lines;
  lines << job.rdbuf();
  EXPECT_NE(lines.str().find("page\t2\tcomments\tA2\t"), std::string::npos) << lines.str();

  sheet.PageSetup().SetPrintComments(xl::xlPrintInPlace);
  const fs::path hidden = machine.Root() / "hidden.pdf", shown = machine.Root() / "shown.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, hidden);
  EXPECT_TRUE(pagesWith(hidden, "remember").empty()) << "a hidden comment is not drawn";
  sheet.CommentAt(2, 1)->visible = true;
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, shown);
  const std::vector<qortest::PdfWord> words = qortest::PdfWords(shown);
  bool beside = false;
  for (const qortest::PdfWord& w : words)
    if (w.text == "remember") beside = w.page == 1 && w.x1 >= qortest::PrintedCellBox(sheet, 2, 1).x2;
  EXPECT_TRUE(beside) << qortest::CommandOutput("pdftotext -bbox '" + shown.string() + "' -");
  EXPECT_EQ(qortest::PdfWords(shown).back().page, 1) << "one page";

  sheet.PageSetup().SetPrintComments(xl::xlPrintNoComments);
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, shown);
  EXPECT_TRUE(pagesWith(shown, "remember").empty());
}

// Cells of narrow columns in a tall row, their formats turned: a number turned upwards (-90 reads
// downwards) measured against the row's height, whole in a tall row and # in a short one; a text
// turned 45 degrees and a stacked one stay within their cells. On the exported page and on a picture
// of the range alike.
TEST_F(DrawnCellsTest, TurnedAndStackedTextsAreDrawnTurnedWithinTheirCells) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A:F").SetColumnWidth(3);
  sheet.Range("1:1").SetRowHeight(80);
  auto turn = [&](const char* cell, int orientation) {
    const xl::Area a = sheet.Range(cell).FirstArea();
    sheet.Store().SetStyle(a.row1, a.col1, sheet.Styles().Derive(sheet.EffectiveStyle(a.row1, a.col1), [&](xl::CellStyle& s) {
      s.orientation = orientation;
    }));
  };
  sheet.Range("A1").SetValue(vb::Variant(987654321.0));
  turn("A1", -90);
  sheet.Range("C1").SetValue(vb::Variant("产品检验"));
  turn("C1", 45);
  sheet.Range("E1").SetValue(vb::Variant("合格证编号"));
  turn("E1", 255);
  sheet.Range("A2").SetValue(vb::Variant(987654321.0));
  turn("A2", 90);

  const fs::path pdf = machine.Root() / "turned.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  std::string a1, a2;
  for (const qortest::PdfWord& w : qortest::PdfWords(pdf)) {
    const double middle = (w.y1 + w.y2) / 2;
    if (middle < qortest::PrintedCellBox(sheet, 1, 1).y2) a1 += w.text;
    else if (middle < qortest::PrintedCellBox(sheet, 2, 1).y2) a2 += w.text;
  }
  EXPECT_NE(a1.find("987654321"), std::string::npos) << a1;
  EXPECT_TRUE(AllHashes(a2)) << a2;
  const qortest::GreyPixels page = qortest::PdfPagePixels(pdf);
  ASSERT_GT(page.width, 0);

  const fs::path png = machine.Root() / "turned.png";
  std::ofstream(png, std::ios::binary) << xl::RangePictureBytes(sheet.Range("A1:F1"), "PNG");
  const qortest::Png picture(png);
  ASSERT_TRUE(picture.Ok());
  for (long col = 1; col <= 6; ++col) {
    const bool text = col % 2 == 1;
    EXPECT_EQ(page.InkIn(qortest::PrintedCellBox(sheet, 1, col)) > 0, text) << "page, column " << col;
    const qortest::PointBox box = qortest::PictureCellBox(sheet, xl::Area{1, 1, 1, 6}, 1, col);
    const double perPoint = 4.0 / 3.0;
    const long x = std::lround(box.x1 * perPoint), w = std::lround((box.x2 - box.x1) * perPoint);
    EXPECT_EQ(picture.DarkIn(x, 0, w, picture.Height()) > 0, text) << "picture, column " << col;
  }
}

// A text turned 90 degrees in a tall cell lands where the cell's vertical alignment puts it: at the
// foot of a bottom-aligned cell, in the middle of a centred one, at the head of a top-aligned one.
TEST_F(DrawnCellsTest, ATurnedTextLandsWhereItsCellsVerticalAlignmentPutsIt) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A:F").SetColumnWidth(4);
  sheet.Range("1:1").SetRowHeight(150);
  const struct {
    const char* cell;
    int vertical;
    bool head, middle, foot;  // ink in the cell's top, middle and bottom fifth
  } cases[] = {
      {"A1", xl::xlBottom, false, false, true},
      {"C1", xl::xlCenter, false, true, false},
      {"E1", xl::xlTop, true, false, false},
  };
  for (const auto& c : cases) {
    const xl::Area a = sheet.Range(c.cell).FirstArea();
    sheet.Range(c.cell).SetValue(vb::Variant("检验"));
    sheet.Store().SetStyle(a.row1, a.col1, sheet.Styles().Derive(sheet.EffectiveStyle(a.row1, a.col1), [&](xl::CellStyle& s) {
      s.orientation = 90;
      s.vertical = c.vertical;
    }));
  }
  const fs::path pdf = machine.Root() / "aligned.pdf";
  xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
  const qortest::GreyPixels page = qortest::PdfPagePixels(pdf);
  ASSERT_GT(page.width, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const xl::Area a = sheet.Range(c.cell).FirstArea();
    const qortest::PointBox box = qortest::PrintedCellBox(sheet, a.row1, a.col1);
    const double fifth = (box.y2 - box.y1) / 5;
    auto band = [&](double from) { return qortest::PointBox{box.x1 + 1, from, box.x2 - 1, from + fifth}; };
    EXPECT_EQ(page.InkIn(band(box.y1 + 1)) > 0, c.head);
    EXPECT_EQ(page.InkIn(band(box.y1 + 2 * fifth)) > 0, c.middle);
    EXPECT_EQ(page.InkIn(band(box.y2 - fifth - 1)) > 0, c.foot);
  }
}

}  // namespace
