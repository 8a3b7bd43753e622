// The status bars with the add-in loaded by qorhost: moved to the extended screen by their own
// right-click menu.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace {

class BarsInHostTest : public qortest::AddinInHostFixture {
 protected:
  // Opens a workbook, shows the bottom bar and moves it to the extended screen by its right-click
  // menu; then runs the lines after and keeps the output lines starting with keep.
  std::string MoveTheBarToTheExtendedScreen(const std::string& after, const std::vector<std::string>& keep) {
    const auto book = MakeWorkbook("plan.xlsx", [](xl::Workbook& wb) {
      wb.WorksheetAt(1).Range("A1:C45").SetValue(vb::Variant(std::string("x")));
    });
    return RunLines("screen 1920 1080 1017 second 1920 1080\n"
                    "open \"" + book.string() + "\"\n"
                    "wait 200\n"
                    "ini set workarea checkvalue_top 11000010\n"
                    "click Button15\n"
                    "wait 200\n"
                    "menu rules_font2(3)\n"
                    "form Frm_ScrollBar rightclick Picture1\n"
                    "wait 1200\n" + after,
                    keep);
  }
};

TEST_F(BarsInHostTest, ABarMovedToTheExtendedScreenByItsMenuStaysThere) {
  const std::string out = MoveTheBarToTheExtendedScreen("windows\n", {"window Frm_ScrollBar ", "menu "});
  EXPECT_NE(out.find("menu [显示模式] -> rules_font2(3)"), std::string::npos) << out;
  // The bar went right of the primary screen, 1000 twips wider than it, and the release of the
  // right button that opened the menu did not bring it back.
  EXPECT_NE(out.find("window Frm_ScrollBar 1920 "), std::string::npos) << out;
}

// A bar with a picture background and no marquee, moved to the extended screen: the window grows
// 1000 twips wider than the primary screen, and its resize lays the surface out again, the picture
// stretched across the new width to the window's right edge.
TEST_F(BarsInHostTest, ABarMovedToTheExtendedScreenLaysItsPictureAcrossItsNewWidth) {
  std::filesystem::create_directories(m.Program() / "picture");
  cairo_surface_t* green = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 67);
  cairo_t* cr = cairo_create(green);
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(green, (m.Program() / "picture" / "green.png").c_str());
  cairo_surface_destroy(green);
  Ini("workarea", "Background", "0\\green.png");
  const std::filesystem::path shot = m.Root() / "bar.png";
  const std::string out = MoveTheBarToTheExtendedScreen("window Frm_ScrollBar\n"
                                                        "look Frm_ScrollBar Picture1\n"
                                                        "snapshot Frm_ScrollBar \"" + shot.string() + "\"\n",
                                                        {"window Frm_ScrollBar ", "look Frm_ScrollBar Picture1 "});
  std::istringstream lines(out);
  std::string word;
  long left = 0, top = 0, windowWidth = 0, windowHeight = 0, surfaceWidth = 0, surfaceHeight = 0;
  lines >> word >> word >> left >> top >> windowWidth >> windowHeight;
  lines >> word >> word >> word >> word >> left >> top >> surfaceWidth >> surfaceHeight;
  EXPECT_EQ(windowWidth, 1987) << out;
  EXPECT_NEAR(surfaceWidth, windowWidth, 1) << out;
  cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
  const auto pixel = [&](int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  };
  EXPECT_GE(width, 1986);
  // The picture's green down most of the columns at the right edge and beyond the primary screen's
  // width (boxes of the bar may cover some of it).
  for (int x : {width - 2, 1940}) {
    int greenRows = 0;
    for (int y = 0; y < height; ++y) greenRows += pixel(x, y) == 0x00FF00u;
    EXPECT_GT(greenRows, height / 2) << "column " << x;
  }
  cairo_surface_destroy(png);
}

}  // namespace
