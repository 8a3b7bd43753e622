// The page setup of a sheet: its settings as the host refuses or takes them, the .xlsx file both
// ways (checked with openpyxl), sheet copies, the pages the pagination cuts, and the pages drawn
// into PDF and the spool (read back with poppler's tools).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_estimate.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/pagination.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/command_output.h"

namespace xl {
namespace {

using qortest::CommandOutput;

// Every setting of a page setup, for messages that show where two differ.
std::string Describe(const PageSetup& p) {
  // Comparing two setups as text makes a failed check print both in full. Flags run together as 0
  // and 1, so their order here must stay fixed.
  std::ostringstream out;
  auto texts = [&](const PageHeaderFooter& hf) {
    out << hf.header.left << '|' << hf.header.center << '|' << hf.header.right << '|' << hf.footer.left << '|'
        << hf.footer.center << '|' << hf.footer.right << ' ';
  };
  out << p.PaperSize() << ' ' << p.Orientation() << ' ' << p.Zoom() << ' ' << p.FitToPagesWide() << 'x'
      << p.FitToPagesTall() << ' ' << p.Order() << ' ' << p.FirstPageNumber() << ' ' << p.PrintQuality() << " margins "
      << p.LeftMargin() << ' ' << p.RightMargin() << ' ' << p.TopMargin() << ' ' << p.BottomMargin() << ' '
      << p.HeaderMargin() << ' ' << p.FooterMargin() << " centre " << p.CenterHorizontally() << p.CenterVertically()
      << " area " << p.PrintArea() << " titles " << p.PrintTitleRows() << ' ' << p.PrintTitleColumns() << " flags "
      << p.PrintGridlines() << p.PrintHeadings() << p.PrintComments() << p.PrintErrors() << p.BlackAndWhite()
      << p.Draft() << ' '
      << p.DifferentFirstPageHeaderFooter() << p.OddAndEvenPagesHeaderFooter() << p.ScaleWithDocHeaderFooter()
      << p.AlignMarginsHeaderFooter() << ' ';
  // Odd, even and first page texts are written whether or not the flags above switch them on, so a
  // lost text shows even where it would not print.
  texts(p.OddPage()), texts(p.EvenPage()), texts(p.FirstPage());
  out << "breaks";
  for (long b : p.RowBreaks()) out << ' ' << b;
  // The slash keeps row breaks apart from column breaks; without it a row break at 3 and a column
  // break at 3 would read the same.
  out << " /";
  for (long b : p.ColumnBreaks()) out << ' ' << b;
  return out.str();
}

class PageSetupTest : public xltest::HostTest {
 protected:
  // Values in column A, rows 1…rows, and in row 1 up to column cols.
  void Fill(long rows, long cols = 1) {
    // Column A gets texts such as "行12", which can be searched for in a PDF. The second loop
    // starts at column 2, so A1 keeps its text, and with the default cols it does not run.
    for (long r = 1; r <= rows; ++r) Sheet().Store().SetValue(r, 1, "行" + std::to_string(r));
    for (long c = 2; c <= cols; ++c) Sheet().Store().SetValue(1, c, static_cast<double>(c));
  }
  std::filesystem::path File(const std::string& name) { return machine.Root() / name; }
};

TEST(PageSetupSettings, TheHostRefusesWhatNoPrinterTakes) {
  PageSetup p;
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  // The setters all work on the same p, in turn, so the check after the loop covers what any of
  // them might have left behind.
  const Case refused[] = {
      {"zoom below 10", [&] { p.SetZoom(9); }},
      {"zoom above 400", [&] { p.SetZoom(401); }},
      {"unknown paper", [&] { p.SetPaperSize(999); }},
      {"orientation 3", [&] { p.SetOrientation(3); }},
      {"negative margin", [&] { p.SetLeftMargin(-1); }},
      {"order 0", [&] { p.SetOrder(0); }},
      {"a break above row 2", [&] { p.AddRowBreak(1); }},
      {"no reference", [&] { p.SetPrintArea("nothing here"); }},
  };
  for (const Case& c : refused) EXPECT_THROW(c.set(), HostError) << c.what;
  EXPECT_TRUE(p.IsDefault()) << "a refused setting changes nothing";

  // The sheet name is dropped and relative references become absolute: E1 comes back as $E$1, and
  // A:B below as $A:$B.
  p.SetPrintArea("'My sheet'!$B$2:$C$5,E1");
  EXPECT_EQ(p.PrintArea(), "$B$2:$C$5,$E$1");
  p.SetPrintTitleRows("$1:$2");
  p.SetPrintTitleColumns("A:B");
  EXPECT_EQ(p.PrintTitleRows(), "$1:$2");
  EXPECT_EQ(p.PrintTitleColumns(), "$A:$B");
  // An empty text clears the print area, whereas a text that holds no reference is refused, as
  // above.
  p.SetPrintArea("");
  EXPECT_EQ(p.PrintArea(), "");
  p.SetZoom(0);  // Zoom = False: fit to pages
  EXPECT_EQ(p.Zoom(), 0);
}

TEST(PageSetupSettings, HeaderAndFooterCodes) {
  struct Case {
    const char* stored;
    HeaderFooterTexts split;
  };
  // The section codes may come in any order, and text without one belongs to the centre. "&&" is a
  // literal ampersand, so the A after it starts no code, and font and size codes stay inside their
  // section's text.
  const Case splits[] = {
      {"&L左&C中&R右", {"左", "中", "右"}},
      {"居中", {"", "居中", ""}},
      {"&R第 &P 页&L&&A", {"&&A", "", "第 &P 页"}},
      {"&C&\"宋体,Bold\"&12标题", {"", "&\"宋体,Bold\"&12标题", ""}},
  };
  for (const Case& c : splits) {
    EXPECT_EQ(SplitHeaderFooter(c.stored), c.split) << c.stored;
    // The round trip compares the split parts, not the stored text, because "居中" may be joined
    // with an explicit &C and still mean the same.
    EXPECT_EQ(SplitHeaderFooter(JoinHeaderFooter(c.split)), c.split) << c.stored;
  }

  HeaderFooterContext context;
  context.page = 3, context.pages = 7, context.date = "2026/5/1", context.time = "9:05";
  context.fileName = "报表.xlsx", context.folder = "/data", context.sheetName = "明细";
  // A number after &P is added to or taken from the page: on page 3, &P+4 prints 7 and &P-1 prints
  // 2. Font, size, style and colour codes print nothing, and an ampersand at the very end stays as
  // it is.
  const std::pair<const char*, const char*> expanded[] = {
      {"第 &P 页，共 &N 页", "第 3 页，共 7 页"},
      {"&P+4 &P-1", "7 2"},
      {"&D &T", "2026/5/1 9:05"},
      {"&F / &A / &Z", "报表.xlsx / 明细 / /data"},
      {"A && B", "A & B"},
      {"&\"Arial,Bold\"&14&B&U大&KFF0000字", "大字"},
      {"末尾&", "末尾&"},
  };
  for (const auto& [text, printed] : expanded) EXPECT_EQ(ExpandHeaderFooter(text, context), printed) << text;
}

// A4 portrait with the normal margins holds 54 standard rows and 10 standard columns a page.
TEST_F(PageSetupTest, PagesFollowThePageSetup) {
  struct Case {
    const char* what;
    long rows, cols;
    std::function<void(PageSetup&, Worksheet&)> set;
    long pages;
    // Each entry is the first row of the next page, and the flag is true for a break set by hand:
    // {21, true} ends a page after row 20.
    std::vector<PageBreak> rowBreaks;
  };
  // The breaks follow from the rows a page holds. After a manual break at 21 the count starts
  // again, so the next falls at 21 + 54 = 75. Two title rows leave 52 rows on the second page, 55
  // to 106, and the third starts at 107. With rows 10 to 60 hidden, 49 of the 100 rows are left,
  // which fit on one page.
  const Case cases[] = {
      {"default", 100, 1, [](PageSetup&, Worksheet&) {}, 2, {{55, false}}},
      {"landscape", 100, 1, [](PageSetup& p, Worksheet&) { p.SetOrientation(xlLandscape); }, 3, {{37, false}, {73, false}}},
      {"A3", 100, 1, [](PageSetup& p, Worksheet&) { p.SetPaperSize(8); }, 2, {{81, false}}},
      {"manual break", 100, 1, [](PageSetup& p, Worksheet&) { p.AddRowBreak(21); }, 3, {{21, true}, {75, false}}},
      {"zoom 50", 100, 1, [](PageSetup& p, Worksheet&) { p.SetZoom(50); }, 1, {}},
      {"wider margins", 100, 1, [](PageSetup& p, Worksheet&) { p.SetTopMargin(200); }, 3, {{44, false}, {87, false}}},
      {"fit 1x1 ignores breaks", 300, 30,
       [](PageSetup& p, Worksheet&) {
         p.SetZoom(0);
         p.AddRowBreak(10);
       },
       1, {}},
      {"fit 1 wide, any tall", 300, 30,
       [](PageSetup& p, Worksheet&) {
         // A zoom of 0 hands the scale to the fit settings, and 0 pages tall sets no limit
         // downwards. Thirty columns squeezed onto one page shrink the rows too, so 159 of them
         // fit before the break at 160.
         p.SetZoom(0);
         p.SetFitToPagesTall(0);
       },
       2, {{160, false}}},
      {"hidden rows print nothing", 100, 1,
       [](PageSetup&, Worksheet& ws) {
         for (long r = 10; r <= 60; ++r) ws.SetRowInfo(r, RowInfo{-1, true});
       },
       1, {}},
      {"print area", 100, 30, [](PageSetup& p, Worksheet&) { p.SetPrintArea("$B$2:$C$5"); }, 1, {}},
      {"titles take room from later pages", 110, 1, [](PageSetup& p, Worksheet&) { p.SetPrintTitleRows("$1:$2"); },
       3, {{55, false}, {107, false}}},
  };
  for (const Case& c : cases) {
    // A sheet of its own for each case, so no setting or cell carries over from the case before.
    Worksheet& ws = wb->AddWorksheet();
    for (long r = 1; r <= c.rows; ++r) ws.Store().SetValue(r, 1, static_cast<double>(r));
    for (long col = 2; col <= c.cols; ++col) ws.Store().SetValue(1, col, static_cast<double>(col));
    c.set(ws.PageSetup(), ws);
    const PageLayout layout = Paginate(ws);
    EXPECT_EQ(static_cast<long>(layout.pages.size()), c.pages) << c.what;
    // The estimate is a second way to the page count and has to agree with the real pagination in
    // each case.
    EXPECT_EQ(EstimatePageCount(ws), c.pages) << c.what;
    EXPECT_EQ(HPageBreaks(ws), c.rowBreaks) << c.what;
  }
}

TEST_F(PageSetupTest, PageOrderTitlesAndNumbers) {
  // 100 rows at 54 a page and 15 columns at 10 a page give 2 by 2 pages, the 4 that the macro
  // reports, with the column break before column 11.
  Fill(100, 15);  // 2 pages down, 2 across
  PageSetup& p = Sheet().PageSetup();
  EXPECT_EQ(app.ExecuteExcel4Macro("GET.DOCUMENT(50)").NumberOrZero(), 4);
  EXPECT_EQ(VPageBreaks(Sheet()), (std::vector<PageBreak>{{11, false}}));

  PageLayout down = Paginate(Sheet());
  EXPECT_EQ(down.pages[1].bodyRows.first, 55) << "down, then over";
  // The new order swaps the middle pages: the second page is now the right-hand part of the top
  // rows, and the third begins the lower rows.
  p.SetOrder(xlOverThenDown);
  p.SetFirstPageNumber(5);
  p.SetPrintTitleRows("$1:$1");
  p.SetPrintTitleColumns("$A:$A");
  const PageLayout over = Paginate(Sheet());
  ASSERT_EQ(over.pages.size(), 4u);
  EXPECT_EQ(over.pages[1].bodyColumns.first, 11) << "over, then down";
  // Numbering starts at 5 and goes up by one a page, so the fourth page has number 8.
  EXPECT_EQ(over.pages[0].number, 5);
  EXPECT_EQ(over.pages[3].number, 8);
  // The first page holds the titles already; the others repeat them before their own cells.
  EXPECT_EQ(over.pages[0].rows, (std::vector<PageBand>{{1, 54}}));
  EXPECT_EQ(over.pages[0].columns, (std::vector<PageBand>{{1, 10}}));
  EXPECT_EQ(over.pages[1].columns, (std::vector<PageBand>{{1, 1}, {11, 15}}));
  // The third page is the lower left one: title row 1 as a band of its own, then rows 55 to 100.
  // Its column title needs no repeat, as column A is in its body.
  EXPECT_EQ(over.pages[2].rows, (std::vector<PageBand>{{1, 1}, {55, 100}}));
}

TEST_F(PageSetupTest, PrintAreaTitlesAndBreaksMoveWithWholeRowsAndColumns) {
  PageSetup& p = Sheet().PageSetup();
  p.SetPrintArea("$B$2:$C$5,$A:$A");
  p.SetPrintTitleRows("$2:$3");
  p.SetPrintTitleColumns("$B:$B");
  p.AddRowBreak(21);
  p.AddColumnBreak(4);
  // Two rows go in before row 3. The area and the titles span that place and grow by two, the
  // break at 21 moves to 23, and the whole column $A:$A has no row numbers to change.
  Sheet().InsertRowsAt(3, 2);
  EXPECT_EQ(p.PrintArea(), "$B$2:$C$7,$A:$A");
  EXPECT_EQ(p.PrintTitleRows(), "$2:$5");
  EXPECT_EQ(p.RowBreaks(), std::vector<long>{23});
  // Column B is the left column of the area, which shrinks to what was column C, now B. The break
  // before column 4 moves to 3.
  Sheet().DeleteColumnsAt(2, 1);  // the title column goes whole
  EXPECT_EQ(p.PrintArea(), "$B$2:$B$7,$A:$A");
  EXPECT_EQ(p.PrintTitleColumns(), "");
  EXPECT_EQ(p.ColumnBreaks(), std::vector<long>{3});
  // This takes rows 2 to 7 of the first area, the title rows and the break at 23 together; the
  // whole-column area survives, so the print area is not empty.
  Sheet().DeleteRowsAt(1, 30);
  EXPECT_EQ(p.PrintArea(), "$A:$A");
  EXPECT_EQ(p.PrintTitleRows(), "");
  EXPECT_TRUE(p.RowBreaks().empty());
}

TEST_F(PageSetupTest, TheFileKeepsThePageSetupBothWaysAndCopiesKeepIt) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  Fill(30, 3);
  PageSetup& p = Sheet().PageSetup();
  // Nearly all settings are moved off their defaults, since one left at its default would pass the
  // checks even if the file lost it.
  p.SetPaperSize(xlPaperLetter);
  p.SetOrientation(xlLandscape);
  p.SetZoom(0);
  p.SetFitToPagesWide(1);
  p.SetFitToPagesTall(0);
  p.SetLeftMargin(36);
  p.SetHeaderMargin(18);
  p.SetOrder(xlOverThenDown);
  p.SetFirstPageNumber(3);
  p.SetPrintGridlines(true);
  p.SetCenterHorizontally(true);
  p.SetBlackAndWhite(true);
  p.SetPrintHeadings(true);
  p.SetPrintComments(xlPrintInPlace);
  p.SetPrintErrors(xlPrintErrorsNA);
  p.SetPrintArea("$A$1:$C$30");
  p.SetPrintTitleRows("$1:$2");
  p.SetPrintTitleColumns("$A:$A");
  p.SetLeftHeader("&A");
  p.SetCenterFooter("第 &P 页，共 &N 页");
  p.SetRightFooter("A & B");
  p.SetDifferentFirstPageHeaderFooter(true);
  p.FirstPage().footer.center = "封面";
  p.AddRowBreak(11);
  p.AddColumnBreak(3);
  Sheet().Copy(nullptr, &Sheet());  // the copy keeps the page setup and gets names of its own
  // The copy has become the active sheet, while p still refers to the setup of the sheet it was
  // made from.
  EXPECT_EQ(Describe(app.ActiveWorksheet()->PageSetup()), Describe(p));

  const auto file = File("pages.xlsx");
  wb->SaveAs(file);
  std::string seen;
  ASSERT_TRUE(xltest::RunOpenpyxl("pages", file, seen)) << seen;
  // The file counts otherwise than the model. Margins are in inches: 36 points are 0.5 and 18 are
  // 0.25. A break stands at the row or column before it, so 11 is written as 10 and 3 as 2. One
  // page wide is the default and is left out, while 0 pages tall must be written.
  const std::string expected =
      "paperSize\t1\norientation\tlandscape\nscale\tNone\nfitToPage\tTrue\nfitToWidth\tNone\nfitToHeight\t0\n"
      "pageOrder\toverThenDown\nfirstPageNumber\t3\nblackAndWhite\tTrue\nmargins\t0.5 0.7 0.75 0.75 0.25 0.3\n"
      "gridLines\tTrue\nhorizontalCentered\tTrue\nprint_area\t['$A$1:$C$30']\nprint_title_rows\t$1:$2\n"
      "print_title_cols\t$A:$A\ndifferentFirst\tTrue\ndifferentOddEven\tNone\noddHeader\t&A||\n"
      "oddFooter\t|第 &P 页，共 &N 页|A & B\nevenHeader\t||\nfirstFooter\t|封面|\nrow_breaks\t10\ncol_breaks\t2\n"
      "headings\tTrue\ncellComments\tasDisplayed\nerrors\tNA\n";
  std::istringstream lines(seen);
  std::string sheets;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("sheet\t", 0) == 0) sheets += line.substr(6) + ",";
  EXPECT_EQ(sheets, "Sheet1,Sheet1 (2),");
  EXPECT_NE(seen.find(expected), std::string::npos) << seen;
  // The expected block must close the output, which ties it to the last sheet listed, the copy.
  EXPECT_EQ(seen.rfind(expected), seen.size() - expected.size()) << "both sheets";

  // Reading into a fresh workbook tests the host's own reader, where openpyxl above tested its
  // writer.
  Workbook back;
  std::string error;
  ASSERT_TRUE(ReadXlsx(file, back, error)) << error;
  EXPECT_EQ(Describe(xltest::At(back, 1).PageSetup()), Describe(p));
  EXPECT_EQ(Describe(xltest::At(back, 2).PageSetup()), Describe(p));
  EXPECT_TRUE(back.Names().empty()) << "the print area and titles are the sheets' own";

  // A file written by another program reads as that program set it.
  const auto theirs = File("theirs.xlsx");
  ASSERT_TRUE(xltest::RunOpenpyxl("write-pages", theirs, seen)) << seen;
  Workbook other;
  ASSERT_TRUE(ReadXlsx(theirs, other, error)) << error;
  const PageSetup& q = xltest::At(other, 1).PageSetup();
  EXPECT_EQ(q.PaperSize(), 8);
  EXPECT_EQ(q.Orientation(), xlLandscape);
  EXPECT_EQ(q.Zoom(), 80);
  EXPECT_EQ(q.Order(), xlOverThenDown);
  // One inch of margin is 72 points, and half an inch is 36.
  EXPECT_DOUBLE_EQ(q.LeftMargin(), 72);
  EXPECT_DOUBLE_EQ(q.HeaderMargin(), 36);
  EXPECT_TRUE(q.CenterVertically());
  EXPECT_EQ(q.PrintArea(), "$A$1:$F$40");
  EXPECT_EQ(q.PrintTitleRows(), "$1:$2");
  EXPECT_EQ(q.CenterHeader(), "&A 报表");
  EXPECT_EQ(q.RightFooter(), "第 &P 页，共 &N 页");
  EXPECT_EQ(q.RowBreaks(), std::vector<long>{21});
  EXPECT_TRUE(q.PrintHeadings());
  EXPECT_EQ(q.PrintComments(), xlPrintSheetEnd);
  EXPECT_EQ(q.PrintErrors(), xlPrintErrorsDash);
  // Opened and saved, the file keeps them.
  const auto again = File("again.xlsx");
  app.Workbooks().Open(theirs).SaveAs(again);
  ASSERT_TRUE(xltest::RunOpenpyxl("pages", again, seen)) << seen;
  EXPECT_NE(seen.find("headings\tTrue\ncellComments\tatEnd\nerrors\tdash\n"), std::string::npos) << seen;
}

// A save names the paper the file named, and none where it named none, whatever paper the host lays
// the pages out on: a sheet of A4 is not left to the printer's default paper, and a sheet that left
// it to the printer is not given A4 or Letter.
TEST_F(PageSetupTest, TheFilesPaperIsNamedAgainAndNoneWhereItNamedNone) {
  struct Case {
    const char* setup;  // what the sheet part holds after its cells
    // What PaperSize answers once the file is open; it can differ from the number the file holds.
    int laidOutOn;
    const char* saved;  // the paperSize attribute of the saved sheet, "" for none
  };
  // In the last case the sheet is laid out on A4 and yet 10 is saved again, so the file's number
  // has to be kept apart from the paper used for the layout. The two cases without a paper show
  // that the fallback can be Letter or A4.
  const Case cases[] = {
      {R"(<pageSetup paperSize="9"/>)", xlPaperA4, R"(paperSize="9")"},
      {R"(<pageSetup orientation="landscape"/>)", xlPaperLetter, ""},
      {R"(<pageMargins left="1" right="1" top="1" bottom="1" header="0.3" footer="0.3"/>)", xlPaperA4, ""},
      {R"(<pageSetup paperSize="10" orientation="landscape"/>)", xlPaperA4, R"(paperSize="10")"},
  };
  for (const Case& c : cases) {
    xltest::HandBook book;
    // Replacing zero characters inserts the text just before the closing tag, after the cells. If
    // the tag were absent, find would give npos and replace would throw.
    book.sheet.replace(book.sheet.find("</worksheet>"), 0, c.setup);
    const auto given = File("given-paper.xlsx"), saved = File("saved-paper.xlsx");
    std::ofstream(given, std::ios::binary | std::ios::trunc) << book.Zip();
    Workbook& opened = app.Workbooks().Open(given);
    EXPECT_EQ(dynamic_cast<Worksheet&>(opened.SheetAt(1)).PageSetup().PaperSize(), c.laidOutOn) << c.setup;
    opened.SaveAs(saved);
    // Both file names are used again in the next round, so the workbook is closed before its file
    // is overwritten.
    opened.Close(false);
    const std::string sheet = xltest::Part(saved, "xl/worksheets/sheet1.xml");
    // An empty expectation means the attribute must be absent altogether, not merely have another
    // value.
    if (*c.saved) EXPECT_NE(sheet.find(c.saved), std::string::npos) << c.setup << "\n" << sheet;
    else EXPECT_EQ(sheet.find("paperSize"), std::string::npos) << c.setup << "\n" << sheet;
  }
}

// A sheet made here is laid out on A4 and says so in the file: turned to landscape it comes back on
// A4 in the host, in openpyxl and in LibreOffice (whose own save names the paper it read).
TEST_F(PageSetupTest, ASheetMadeHereKeepsItsA4ThroughASave) {
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  Fill(3);
  Sheet().PageSetup().SetOrientation(xlLandscape);
  const auto saved = File("landscape.xlsx");
  wb->SaveAs(saved);
  Workbook& back = app.Workbooks().Open(saved);
  const xl::PageSetup& p = dynamic_cast<Worksheet&>(back.SheetAt(1)).PageSetup();
  EXPECT_EQ(p.PaperSize(), xlPaperA4);
  EXPECT_EQ(p.Orientation(), xlLandscape);
  // The program is passed to the shell in single quotes, so it must hold none itself.
  const std::string program = "import openpyxl, sys\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                              "print(ws.page_setup.paperSize, ws.page_setup.orientation)";
  auto openpyxl = [&](const std::filesystem::path& file) {
    // Error output is joined to the normal output, so a Python failure appears in the compared
    // text instead of an empty answer.
    return qortest::CommandOutput(std::string(xltest::kPython) + " -c '" + program + "' '" + file.string() + "' 2>&1");
  };
  EXPECT_EQ(openpyxl(saved), "9 landscape\n");
  const auto folder = File("libreoffice-saved");
  ASSERT_TRUE(xltest::ConvertWithLibreOffice(File("libreoffice"), "xlsx:Calc MS Excel 2007 XML", folder, {saved}));
  // The converted file keeps its base name in the new folder, and openpyxl must read the same
  // paper and orientation from it as from the host's own save.
  EXPECT_EQ(openpyxl(folder / "landscape.xlsx"), "9 landscape\n");
}

TEST_F(PageSetupTest, TheWindowViewIsTheSheetsOwnAndKeptInTheFile) {
  // One window object serves the whole test; it answers for whichever sheet is active, which is
  // why View changes below without a new window.
  Window window = app.ActiveWindow();
  EXPECT_EQ(window.View(), xlNormalView);
  // An unknown view is refused, like the page setup's values.
  EXPECT_THROW(window.SetView(4), HostError);
  Worksheet& preview = Sheet();
  preview.SetName("分页");
  window.SetView(xlPageBreakPreview);
  // The second argument places the new sheet after the given one, so the file lists the sheets in
  // the order they are made here.
  wb->AddWorksheet(nullptr, &preview).SetName("布局");
  EXPECT_EQ(window.View(), xlNormalView) << "a new sheet shows in the normal view";
  window.SetView(xlPageLayoutView);
  wb->AddWorksheet(nullptr, &wb->SheetAt(2)).SetName("普通");
  // Going back to the first sheet brings back its own view, though two others have been shown
  // since.
  preview.Activate();
  EXPECT_EQ(window.View(), xlPageBreakPreview);

  const auto file = File("views.xlsx");
  wb->SaveAs(file);
  std::string seen;
  ASSERT_TRUE(xltest::RunOpenpyxl("views", file, seen)) << seen;
  // The normal view is the default the file leaves out.
  EXPECT_EQ(seen, "分页\tpageBreakPreview\n布局\tpageLayout\n普通\tNone\n");
  Workbook back;
  std::string error;
  ASSERT_TRUE(ReadXlsx(file, back, error)) << error;
  EXPECT_EQ(xltest::At(back, 1).View().view, xlPageBreakPreview);
  EXPECT_EQ(xltest::At(back, 2).View().view, xlPageLayoutView);
  EXPECT_EQ(xltest::At(back, 3).View().view, xlNormalView);
}

TEST_F(PageSetupTest, HiddenRowsAndColumnsPrintNothingButAMergedAreaFromThereShowsItsText) {
  // "shown" must appear in the PDF's text and "left" must not. Row 4 is hidden in both cases, but
  // merged with the visible row 5 its text is shown. 行5 is in neither list.
  const struct {
    bool merged;
    std::vector<std::string> shown, left;
  } cases[] = {{false, {"行1", "行3", "行6"}, {"行2", "行4", "列B"}},
               {true, {"行1", "行3", "行4", "行6"}, {"行2", "列B"}}};
  // Both rounds use the same sheet, so the plain case has to come first: the merge would still be
  // there in a round after it.
  for (const auto& c : cases) {
    Fill(6);
    Sheet().Store().SetValue(1, 2, "列B");
    if (c.merged) Sheet().Range("A4:A5").Merge();
    Sheet().Rows(2).SetHidden(true);
    Sheet().Rows(4).SetHidden(true);
    Sheet().Columns("B").SetHidden(true);
    const auto pdf = File(c.merged ? "merged.pdf" : "plain.pdf");
    ExportAsFixedFormat(Sheet(), xlTypePDF, pdf);
    // The dash sends the text to standard output, where CommandOutput picks it up, instead of to a
    // file.
    const std::string text = CommandOutput("pdftotext '" + pdf.string() + "' -");
    for (const std::string& t : c.shown) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    for (const std::string& t : c.left) EXPECT_EQ(text.find(t), std::string::npos) << t << "\n" << text;
  }
}

TEST_F(PageSetupTest, PagesAreDrawnAndSpooledAsTheSetupSays) {
  Fill(100);
  // Replaces 行1, so the repeated title row can be told from the ordinary rows.
  Sheet().Store().SetValue(1, 1, "标题行");
  PageSetup& p = Sheet().PageSetup();
  p.SetPaperSize(xlPaperLetter);
  p.SetOrientation(xlLandscape);
  p.SetPrintTitleRows("$1:$1");
  p.SetLeftHeader("&A");
  p.SetCenterFooter("第 &P 页，共 &N 页");
  const auto pdf = File("sheet.pdf");
  ExportAsFixedFormat(Sheet(), xlTypePDF, pdf);
  const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  // Letter is 612 by 792 points; landscape swaps the two sides.
  EXPECT_NE(info.find("Page size:       792 x 612 pts"), std::string::npos) << info;
  // Just page 2 is read: it must hold the title row, its own rows from 38 to 73, and the header
  // and footer filled in for that page.
  const std::string second = CommandOutput("pdftotext -f 2 -l 2 -layout '" + pdf.string() + "' -");
  for (const char* text : {"标题行", "行38", "行73", "第 2 页，共 3 页", "Sheet1"})
    EXPECT_NE(second.find(text), std::string::npos) << text << "\n" << second;
  // Row 74 opens the third page. The first page holds 37 rows; the second gives one of its 37
  // places to the title, so it ends at 73.
  EXPECT_EQ(second.find("行74"), std::string::npos) << second;

  PrintOut(Sheet());
  // The first job in this test's spool: a text that lists the pages, beside the PDF checked at the
  // end.
  std::ifstream job(machine.Machine() / "spool" / "000001.txt");
  std::stringstream text;
  text << job.rdbuf();
  // The tabs separate left, centre and right of header and footer, so empty parts still take a
  // place. On pages 2 and 3 the title band 1:1 comes before the page's own rows.
  EXPECT_NE(text.str().find("pages\t3\n"
                            "page\t1\trows\t1:37\tcolumns\tA:A\theader\tSheet1\t\t\tfooter\t\t第 1 页，共 3 页\t\n"
                            "page\t2\trows\t1:1,38:73\tcolumns\tA:A\theader\tSheet1\t\t\tfooter\t\t第 2 页，共 3 页\t\n"
                            "page\t3\trows\t1:1,74:100\tcolumns\tA:A\theader\tSheet1\t\t\tfooter\t\t第 3 页，共 3 页\t\n"),
            std::string::npos)
      << text.str();
  // sed cuts the label away and prints the number alone, so the spooled PDF must have the same
  // three pages as its text.
  EXPECT_EQ(CommandOutput("pdfinfo '" + (machine.Machine() / "spool" / "000001.pdf").string() +
                          "' | sed -n 's/^Pages: *//p'"),
            "3\n");
}

}  // namespace
}  // namespace xl
