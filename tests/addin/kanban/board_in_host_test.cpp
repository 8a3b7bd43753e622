// The board with the add-in loaded by qorhost: the settings written as a person would, the toggle,
// the windows it shows, the page box after a paging step, and table 看板 on its sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/png_pixels.h"

namespace {

class BoardInHostTest : public qortest::AddinInHostFixture {
 protected:
  // A workbook of 45 used rows.
  std::string Book() {
    const std::filesystem::path file = m.Root() / "board.xlsx";
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
    book.SaveAs(file);
    return "open \"" + file.string() + "\"\n";
  }
};

TEST_F(BoardInHostTest, TheToggleShowsTheBarThatPagesAndClosesIt) {
  const std::filesystem::path shot = m.Root() / "bar.png";
  // The host's start-up chores (100 ms after the ribbon loads) are done before the toggle.
  const std::string out = RunLines(Book() +
                                       "wait 200\n"
                                       "ini set workarea Clo_display2 10\n"
                                       "ini set workarea Clo_display3 5\n"
                                       "ini set workarea checkvalue_top 11000010\n"
                                       "ini set workarea comcheck3 0\\X/Y\n"
                                       "ini get workarea Clo_display3\n"
                                       "click Button15\n"
                                       "wait 200\n"
                                       "windows\n"
                                       "look Frm_ScrollBar Label1(4)\n"
                                       "snapshot Frm_ScrollBar \"" + shot.string() + "\"\n"
                                       "wait 6000\n"
                                       "look Frm_ScrollBar Label1(4)\n"
                                       "click Button15\n"
                                       "wait 200\n"
                                       "windows\n",
                                   {"ini ", "window ", "tray ", "look "});
  // The LOGO window at clockleft/clocktop 100 twips, topmost; the bar across the screen's bottom.
  EXPECT_EQ(out,
            "ini workarea Clo_display3 5\n"
            "window Frm_workarea 7 7 47 47 topmost\n"
            "window Frm_ScrollBar 0 1013 1920 67\n"
            "look Frm_ScrollBar Label1(4) visible 0 0 36 24 1/5\n"
            "look Frm_ScrollBar Label1(4) visible 0 0 36 24 2/5\n"
            "window Frm_workarea 1839 -333 47 47 topmost\n");
  // The screenshot: a PNG picture of the bar's size.
  std::ifstream png(shot, std::ios::binary);
  std::string head(24, '\0');
  png.read(head.data(), 24);
  EXPECT_EQ(head.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(head[18]) * 256 + static_cast<unsigned char>(head[19]), 1920);
}

TEST_F(BoardInHostTest, TheLogoWindowHasNoCaptionBarAndShowsItsLogoWholeOnItsBackground) {
  const std::filesystem::path shot = m.Root() / "logo.png";
  const std::string out = RunLines(Book() +
                                       "wait 200\n"
                                       "ini set workarea checkvalue_top 11000010\n"
                                       "click Button15\n"
                                       "wait 200\n"
                                       "look Frm_workarea\n"
                                       "snapshot Frm_workarea \"" + shot.string() + "\"\n",
                                   {"look Frm_workarea client"});
  // A window of 47 × 47 pixels without caption bar: its client area is all within its frame.
  EXPECT_EQ(out, "look Frm_workarea client 41 41 \n");
  const qortest::Png png(shot);
  ASSERT_TRUE(png.Ok());
  EXPECT_EQ(png.Width(), 47);
  EXPECT_EQ(png.Height(), 47);
  // The LOGO's 32 rows of blue tile, from 5 pixels into the client area, each shown whole across.
  constexpr unsigned kTile = 0x286EC8;
  long rows = 0;
  for (long r = 0; r < png.Height(); ++r) rows += png.CountOf(kTile, 0, r, png.Width(), 1) > 0;
  EXPECT_GE(rows, 31);
  EXPECT_GT(png.CountOf(kTile, 0, 3 + 5 + 31, png.Width(), 1), 0) << "the LOGO's foot";
  // Round it the window's pale background picture.
  EXPECT_EQ(png.At(4, 4), 0xE1ECFAu);
  EXPECT_EQ(png.At(42, 42), 0xE1ECFAu);
}

TEST_F(BoardInHostTest, TheLogoMenusDisplayModesRestartAndStopTheBoardAndAQuickStopHolds) {
  const std::string run = Book() +
                          "wait 200\n"
                          "ini set workarea Clo_display2 10\n"
                          "ini set workarea Clo_display3 1\n"
                          "ini set workarea checkvalue_top 11000010\n"
                          "ini set workarea comcheck3 0\\X/Y\n"
                          "click Button15\n"
                          "wait 2500\n"
                          "look Frm_ScrollBar Label1(4)\n"
                          // "全屏显示" while the board runs: a restart at page 1.
                          "menu menu_screen(0)\n"
                          "form Frm_workarea click Image1(0)\n"
                          "wait 300\n"
                          "look Frm_ScrollBar Label1(4)\n"
                          // "全部显示": the board off, the bars gone, the toggle released.
                          "menu menu_screen(3)\n"
                          "form Frm_workarea click Image1(0)\n"
                          "wait 300\n"
                          "windows\n"
                          "ribbon\n"
                          // The toggle pressed and released 80 ms apart: nothing runs afterwards.
                          "click Button15\n"
                          "wait 80\n"
                          "click Button15\n"
                          "wait 2000\n"
                          "windows\n"
                          "ribbon\n";
  const qortest::HostRun host = RunScript(run);
  ASSERT_EQ(host.status, 0) << host.err;
  const std::string stopped = "window Frm_workarea 1839 -333 47 47 topmost\n";
  const std::string released = "      toggleButton Button15 \"看板 \"\n";
  EXPECT_EQ(qortest::LinesStartingWith(host.out, {"window ", "tray ", "look ", "      toggleButton Button15 "}),
            "look Frm_ScrollBar Label1(4) visible 0 0 36 24 2/5\n"
            "look Frm_ScrollBar Label1(4) visible 0 0 36 24 1/5\n" +
                stopped + released + stopped + released);
}

TEST_F(BoardInHostTest, SettingsButtonShowsTableKanbanOnItsSheet) {
  const std::string out = RunLines(Book() + "click Button161\ndump 看板!A1:W1\n", {"序号"});
  std::string header = out.substr(0, out.find('\n'));
  int columns = 1;
  for (char c : header) columns += c == '\t' ? 1 : 0;
  EXPECT_EQ(columns, 23);  // 22 named columns and the empty one after them
  EXPECT_EQ(header.rfind("序号\t滚动行\t标题行\t间隔秒", 0), 0u) << header;
  EXPECT_NE(header.find("\t路径\t"), std::string::npos) << header;
}

// A workbook file whose sheets hold their name in A1 over 10 used rows.
std::string ListedBook(const std::filesystem::path& file, const std::vector<std::string>& sheets) {
  xl::Application app;
  xl::Workbook& book = app.Workbooks().Add();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    xl::Worksheet& sheet = i == 0 ? book.WorksheetAt(1) : book.AddWorksheet(nullptr, book.Sheets().back().get());
    sheet.SetName(sheets[i]);
    sheet.Range("A1:A10").SetValue(vb::Variant(sheets[i]));
  }
  book.SaveAs(file);
  return file.string();
}

// A page row of table 看板 as pasted on its sheet: one page of 10 rows shown for a second, with
// its own third title (in the bottom bar's title box), page-number format and marquee.
std::string PageRow(int order, const std::string& book, const std::string& sheet, const std::string& path,
                    const std::string& title = "T3", const std::string& pageFormat = "0\\X/Y",
                    const std::string& marquee = "news") {
  std::string row = std::to_string(order);
  for (const std::string& cell : {std::string("10"), std::string("0"), std::string("1"), std::string("T1"),
                                  std::string("T2"), title, std::string("0\\x"), std::string("3\\x"),
                                  std::string("0\\x"), pageFormat, std::string("11000010"), std::string("0"),
                                  std::string("5000"), std::string("3"), marquee, std::string("1000"),
                                  std::string("100"), std::string("0\\")})
    row += "\t" + cell;
  return row + "\t" + book + "\t" + sheet + "\t" + path;
}

// The texts of the look lines of a run: "CONTROL TEXT" each, the places left out.
std::string LookedTexts(const std::string& out) {
  std::string texts, line;
  std::istringstream in(out);
  while (std::getline(in, line)) {
    if (line.rfind("look ", 0) != 0) continue;
    std::istringstream words(line);
    std::string look, form, control, shown, left, top, width, height;
    words >> look >> form >> control >> shown >> left >> top >> width >> height;
    std::string text;
    std::getline(words, text);
    texts += control + text + "\n";
  }
  return texts;
}

TEST_F(BoardInHostTest, LoopPlayPastAMissingSheetShowsEachSheetWithItsOwnValues) {
  const std::string a = ListedBook(m.Root() / "a.xlsx", {"甲"}), b = ListedBook(m.Root() / "b.xlsx", {"其它"}),
                    c = ListedBook(m.Root() / "c.xlsx", {"乙"});
  const std::string look = "look Frm_ScrollBar Label1(0)\nlook Frm_ScrollBar Label1(4)\nlook Frm_ScrollBar Label2\n";
  const std::string out = RunLines("new\n"
                                   "wait 200\n"
                                   "click Button161\n"
                                   "paste A2 " + PageRow(1, "a.xlsx", "甲", a, "甲题", "0\\X/Y", "甲新闻") + "|" +
                                       PageRow(2, "b.xlsx", "缺", b, "缺题", "1\\页码：X/Y", "缺新闻") + "|" +
                                       PageRow(3, "c.xlsx", "乙", c, "乙题", "2\\第X页，共Y页", "乙新闻") + "\n"
                                   "click chk17\n"
                                   "choose rxddSelectSheet 保存\n"
                                   "click Button512\n"
                                   "ini set workarea checkvalue_dowm 1111\n"
                                   "click Button15\n"
                                   "wait 300\n"
                                   "expect A1 甲\n" + look +
                                   "wait 2000\n"
                                   "expect A1 乙\n" + look +
                                   "wait 2000\n"
                                   "expect A1 甲\n"
                                   // The sheet 甲 renamed: from now on 乙 is the one sheet that shows.
                                   "rename 甲 丙\n"
                                   "wait 2000\n"
                                   "expect A1 乙\n" + look +
                                   "wait 2000\n"
                                   "expect A1 乙\n" + look,
                                   {"look "});
  const std::string first = "Label1(0) 甲题\nLabel1(4) 1/1\nLabel2 甲新闻\n";
  const std::string second = "Label1(0) 乙题\nLabel1(4) 第1页，共1页\nLabel2 乙新闻\n";
  EXPECT_EQ(LookedTexts(out), first + second + second + second);
}

TEST_F(BoardInHostTest, LoopPlayShowsTheListedSheetsInTurnAndTheLogoIsDraggedToTheEdge) {
  const std::string a = ListedBook(m.Root() / "a.xlsx", {"S1", "S2"}), b = ListedBook(m.Root() / "b.xlsx", {"T1"});
  const std::string out = RunLines("new\n"
                                   "wait 200\n"
                                   "click Button161\n"
                                   "paste A2 " + PageRow(1, "a.xlsx", "S1", a) + "|" + PageRow(2, "a.xlsx", "S2", a) + "|" +
                                       PageRow(3, "b.xlsx", "T1", b) + "\n"
                                   "click chk17\n"  // the ribbon's record group shown
                                   "choose rxddSelectSheet 保存\n"
                                   "click Button512\n"
                                   "ini set workarea checkvalue_dowm 1111\n"
                                   "click Button15\n"
                                   "wait 200\n"
                                   "expect A1 S1\n"
                                   "wait 2000\n"
                                   "expect A1 S2\n"
                                   "menu menu_often2(0)\n"
                                   "form Frm_workarea click Image1(0)\n"
                                   "expect A1 T1\n"
                                   "drop Frm_workarea 2000 13\n"
                                   "form Frm_workarea down Image1(0) 1 10 10; move Image1(0) 1 10 10\n"
                                   "window Frm_workarea\n"
                                   "ini get clocksite clockleft\n",
                                   {"ini ", "window "});
  EXPECT_EQ(out,
            "window Frm_workarea 1873 13 47 47\n"
            "ini clocksite clockleft 28090\n");
}

// Hand-edited numbers no window or label can have: a LOGO BMP whose header gives a width of -1 shows
// the default LOGO image, and font sizes of 1e308 and -18 leave a label as a size that is no number
// does (the label's own), never a label of a negative or a huge height.
TEST_F(BoardInHostTest, SizesNoWindowOrLabelCanHaveAreTakenAsNone) {
  std::filesystem::create_directories(m.Program() / "picture");
  std::string bmp = std::string("BM") + std::string(8, '\0') + std::string("\x36\0\0\0\x28\0\0\0", 8) +
                    std::string("\xff\xff\xff\xff\x01\0\0\0\x01\0\x18\0", 12) + std::string(40, '\0');
  std::ofstream(m.Program() / "picture" / "logo.bmp", std::ios::binary) << bmp;
  const std::string out = RunLines(Book() +
                                       "wait 200\n"
                                       "ini set workarea Clo_display7 logo.bmp\n"
                                       "ini set workarea Clo_display10 新闻\n"
                                       "ini set workarea checkvalue_top 11000010\n"
                                       "ini set workarea comcheck3 0\\X/Y\n"
                                       "ini set ScrollBar size4 1e308\n"
                                       "ini set ScrollBar size5 -18\n"
                                       "ini set ScrollBar size0 abc\n"
                                       "ini set workarea Clo_display8 标题\n"
                                       "click Button15\n"
                                       "wait 200\n"
                                       "windows\n"
                                       "look Frm_ScrollBar Label1(0)\n"
                                       "look Frm_ScrollBar Label1(4)\n"
                                       "look Frm_ScrollBar Label2\n",
                                   {"window Frm_workarea", "look "});
  EXPECT_EQ(out,
            "window Frm_workarea 7 7 47 47 topmost\n"
            "look Frm_ScrollBar Label1(0) visible 0 0 24 12 标题\n"
            "look Frm_ScrollBar Label1(4) visible 0 0 24 12 1/45\n"
            "look Frm_ScrollBar Label2 visible 16 0 24 12 新闻\n");
}

TEST_F(BoardInHostTest, LinesWithoutWhatTheyNeedFail) {
  for (const char* line : {"look Frm_ScrollBar Label1(4)", "tray 514", "snapshot Frm_ScrollBar x.png", "ini put a b"}) {
    const qortest::HostRun run = RunScript(std::string("new\n") + line + "\n");
    EXPECT_EQ(run.status, 1) << line;
  }
}

}  // namespace
