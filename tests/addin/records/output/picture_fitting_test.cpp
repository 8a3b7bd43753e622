// A picture file fitted into a cell area: 98 % of the area in the limiting direction, centred; kept
// in the saved workbook.
#include "addin/records/output/picture_fitting.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "addin/frame/addin_state.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;

// A JPEG of width × height pixels at 72 DPI: width × height points.
fs::path MakePicture(const fs::path& folder, const std::string& name, int width, int height) {
  // Has to run before the first Magick::Image is built.
  Magick::InitializeMagick(nullptr);
  Magick::Image image(Magick::Geometry(width, height), Magick::Color("red"));
  image.resolutionUnits(Magick::PixelsPerInchResolution);
  image.density(Magick::Geometry(72, 72));
  image.magick("JPEG");
  const fs::path path = folder / name;
  image.write(path.string());
  return path;
}

// The width in characters that makes a column the given number of points wide.
double CharactersFor(double points) { return (points / 0.75 - 5) / 7; }

// Columns A to C and rows 1 and 2 form a grid of 100-point squares, so expected positions can be
// worked out by hand. The code under test reaches the workbook through the shared HostApplication
// pointer, which must point to app during each test.
class PictureFittingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book = &app.Workbooks().Add();
    qor::State().HostApplication = &app;
    sheet = &book->WorksheetAt(1);
    // For 100 points: 100 / 0.75 = 133.33 pixels, less 5 is 128.33, divided by 7 gives about 18.33
    // characters.
    sheet->Columns(1).SetColumnWidth(CharactersFor(100));
    sheet->Columns(2).SetColumnWidth(CharactersFor(100));
    sheet->Columns(3).SetColumnWidth(CharactersFor(100));
    sheet->Rows(1).SetRowHeight(100);
    sheet->Rows(2).SetRowHeight(100);
  }
  // Runs before the members are destroyed, so the shared state never keeps a pointer to a dead
  // app.
  void TearDown() override { qor::State().HostApplication = nullptr; }
  // Needs at least one shape on the sheet; the cast throws std::bad_cast if the newest one is not
  // a picture.
  const xl::Picture& Last() { return dynamic_cast<const xl::Picture&>(*sheet->Shapes().back()); }

  qortest::TempMachine machine;
  xl::Application app;
  xl::Workbook* book = nullptr;
  xl::Worksheet* sheet = nullptr;
};

TEST_F(PictureFittingTest, AWidePictureTakesTheAreaWidthAndASmallOneIsEnlargedIntoAMergedArea) {
  qor::FitPictureInCellArea(sheet->Range("A1"), MakePicture(machine.Root(), "wide.jpg", 200, 100).string());
  ASSERT_EQ(sheet->Shapes().size(), 1u);
  // Width limits: 98 % of 100 is 98, and the 2:1 shape makes the height 49. Centring leaves (100 -
  // 98) / 2 = 1 at the left and (100 - 49) / 2 = 25.5 at the top.
  EXPECT_NEAR(Last().width, 98, 1e-3);
  EXPECT_NEAR(Last().height, 49, 1e-3);
  EXPECT_NEAR(Last().left, 1, 1e-3);
  EXPECT_NEAR(Last().top, 25.5, 1e-3);

  // B2:C2 merged, B2 passed alone: the merge area's 200 × 100 points, from B2's corner.
  sheet->Range("B2:C2").SetMergeCells(true);
  qor::FitPictureInCellArea(sheet->Range("B2"), MakePicture(machine.Root(), "small.jpg", 50, 50).string());
  // Here the height limits, so the 50-point square grows to 98. The left edge is column A's 100
  // plus (200 - 98) / 2 = 51.
  EXPECT_NEAR(Last().width, 98, 1e-3);
  EXPECT_NEAR(Last().height, 98, 1e-3);
  EXPECT_NEAR(Last().left, 100 + 51, 1e-3);
  EXPECT_NEAR(Last().top, 100 + 1, 1e-3);

  // A missing file inserts nothing.
  qor::FitPictureInCellArea(sheet->Range("A2"), (machine.Root() / "none.jpg").string());
  EXPECT_EQ(sheet->Shapes().size(), 2u);
}

TEST_F(PictureFittingTest, ThePictureSurvivesSavingAndReopening) {
  // Two unmerged cells passed as one range count as a single 200 × 100 area, which gives 196 × 98
  // at offsets 2 and 1.
  qor::FitPictureInCellArea(sheet->Range("A1:B1"), MakePicture(machine.Root(), "p.jpg", 200, 100).string());
  const fs::path file = machine.Root() / "pictures.xlsx";
  book->SaveAs(file);

  // A second application, so the shapes come from the file and not from the workbook still open in
  // app.
  xl::Application other;
  xl::Workbook& reopened = other.Workbooks().Open(file);
  const xl::ShapeList& shapes = reopened.WorksheetAt(1).Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  const auto& picture = dynamic_cast<const xl::Picture&>(*shapes[0]);
  EXPECT_NEAR(picture.width, 196, 1);
  EXPECT_NEAR(picture.height, 98, 1);
  EXPECT_NEAR(picture.left, 2, 1);
  EXPECT_NEAR(picture.top, 1, 1);
  // Still the source's 200 pixels, not the fitted 196: fitting changes the displayed size, not the
  // image.
  EXPECT_EQ(picture.pixelWidth, 200);
  EXPECT_FALSE(picture.bytes.empty());

  // A sheet copy carries the picture along.
  reopened.WorksheetAt(1).Copy(nullptr, &reopened.WorksheetAt(1));
  EXPECT_EQ(reopened.WorksheetAt(2).Shapes().size(), 1u);

  // Placed last, so the checks above have already run when openpyxl is absent.
  if (!xltest::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  std::string out;
  ASSERT_TRUE(xltest::RunOpenpyxl("pictures", file, out));
  // Cuts the output at its second tab, so just the first two fields are compared.
  EXPECT_EQ(out.substr(0, out.find('\t', out.find('\t') + 1)), std::string("Sheet1\t0"));
}

}  // namespace
