// The top bar with the add-in loaded by qorhost on a real workbook: shown by the board toggle with
// its title and clock, a box dragged in adjust mode chosen from the bar's menu, and no bar when its
// flag is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace {

class TopBarInHostTest : public qortest::AddinInHostFixture {
 protected:
  std::string Book() {
    const std::filesystem::path file = m.Root() / "top.xlsx";
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Range("A1:C20").SetValue(vb::Variant(std::string("x")));
    book.SaveAs(file);
    return "open \"" + file.string() + "\"\nwait 200\n";
  }
};

// The text of a `look` line: what follows its eighth field.
std::string LookText(const std::string& out, const std::string& control, std::size_t from = 0) {
  const std::size_t at = out.find("look Frm_ScrollBar_up " + control + " ", from);
  if (at == std::string::npos) return "(none)";
  std::string line = out.substr(at, out.find('\n', at) - at);
  for (int field = 0; field < 8; ++field) line = line.substr(line.find(' ') + 1);
  return line;
}

TEST_F(TopBarInHostTest, TheToggleShowsTheTitleAndTheClockAndABoxIsDraggedInAdjustMode) {
  const std::string out = RunLines(Book() +
                                       "ini set workarea Clo_display13 生产看板\n"
                                       "ini set workarea comcheck0 3\\时间:hh:mm:ss\n"
                                       "ini set workarea checkvalue_top 10010001\n"
                                       "ini set workarea Clo_display12 900\n"
                                       "click Button15\n"
                                       "wait 200\n"
                                       "windows\n"
                                       "look Frm_ScrollBar_up Label1(4)\n"
                                       "look Frm_ScrollBar_up Label1(1)\n"
                                       "wait 2000\n"
                                       "look Frm_ScrollBar_up Label1(1)\n"
                                       "menu rules_font2(1)\n"
                                       "form Frm_ScrollBar_up down Picture1 2 5 5\n"
                                       "form Frm_ScrollBar_up up Picture1 2 5 5\n"
                                       "form Frm_ScrollBar_up down Picture4(4) 1 0 0\n"
                                       "form Frm_ScrollBar_up move Picture4(4) 1 -100 0\n"
                                       "form Frm_ScrollBar_up up Picture4(4) 1 -100 0\n"
                                       "look Frm_ScrollBar_up Picture4(4)\n"
                                       "ini get ScrollBarup pictureleft4\n"
                                       "ini get ScrollBarup picturetop4\n",
                                   {"window Frm_ScrollBar_up", "look ", "ini ScrollBarup", "menu "});
  EXPECT_NE(out.find("window Frm_ScrollBar_up 0 0 1920 60\n"), std::string::npos) << out;
  EXPECT_EQ(LookText(out, "Label1(4)"), "生产看板") << out;
  const std::string first = LookText(out, "Label1(1)");
  const std::string second = LookText(out, "Label1(1)", out.find(first) + first.size());
  EXPECT_EQ(first.rfind("时间：", 0), 0u) << out;
  EXPECT_EQ(first.size(), second.size()) << out;
  // The clock ticks every 980 ms on the real clock: a tick within one second of the first caption
  // can still fall in its second, the last tick of two seconds cannot.
  EXPECT_NE(first, second) << out;
  EXPECT_NE(out.find("menu [显示模式] -> rules_font2(1)"), std::string::npos) << out;
  // The box went 100 pixels left of the centre, and its place was saved in twips.
  const std::size_t box = out.find("look Frm_ScrollBar_up Picture4(4) visible ");
  ASSERT_NE(box, std::string::npos) << out;
  const long leftPixels = std::stol(out.substr(box + std::string("look Frm_ScrollBar_up Picture4(4) visible ").size()));
  const std::string saved = "ini ScrollBarup pictureleft4 ";
  ASSERT_NE(out.find(saved), std::string::npos) << out;
  EXPECT_NEAR(std::stol(out.substr(out.find(saved) + saved.size())), leftPixels * 15, 15) << out;
  EXPECT_LT(leftPixels, (1920 - 60) / 2) << out;  // left of the centre
  EXPECT_NE(out.find("ini ScrollBarup picturetop4 100\n"), std::string::npos) << out;
}

TEST_F(TopBarInHostTest, NoBarWhileItsFlagIsOff) {
  const std::string out = RunLines(Book() +
                                       "ini set workarea Clo_display13 生产看板\n"
                                       "ini set workarea checkvalue_top 11000010\n"
                                       "click Button15\n"
                                       "wait 200\n"
                                       "windows\n",
                                   {"window "});
  EXPECT_NE(out.find("window Frm_ScrollBar "), std::string::npos) << out;
  EXPECT_EQ(out.find("window Frm_ScrollBar_up"), std::string::npos) << out;
}

}  // namespace
