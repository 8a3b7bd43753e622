// The status bars with the add-in loaded by qorhost: moved to the extended screen by their own
// right-click menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace {

class BarsInHostTest : public qortest::AddinInHostFixture {};

TEST_F(BarsInHostTest, ABarMovedToTheExtendedScreenByItsMenuStaysThere) {
  const auto book = MakeWorkbook("plan.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
  });
  const std::string out = RunLines("screen 1920 1080 1017 second 1920 1080\n"
                                   "open \"" + book.string() + "\"\n"
                                   "wait 200\n"
                                   "ini set workarea checkvalue_top 11000010\n"
                                   "click Button15\n"
                                   "wait 200\n"
                                   "menu rules_font2(3)\n"
                                   "form Frm_ScrollBar rightclick Picture1\n"
                                   "wait 1200\n"
                                   "windows\n",
                                   {"window Frm_ScrollBar ", "menu "});
  EXPECT_NE(out.find("menu [显示模式] -> rules_font2(3)"), std::string::npos) << out;
  // The bar went right of the primary screen, 1000 twips wider than it, and the release of the
  // right button that opened the menu did not bring it back.
  EXPECT_NE(out.find("window Frm_ScrollBar 1920 "), std::string::npos) << out;
}

}  // namespace
