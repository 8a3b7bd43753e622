// A picture placed from a file keeps its bytes in a private copy on disk, not in memory: the workbook
// saves the picture as it was placed whatever happened to its file since, equal pictures share one
// copy, and the copy goes with the last picture that holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/png_pixels.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// A PNG of one colour; its bytes.
std::string WritePng(const fs::path& file, int width, int height, unsigned colour) {
  qortest::WriteOneColourPng(file, width, height, colour);
  std::string bytes;
  sys::ReadRegularFile(file, bytes);
  return bytes;
}

class KeptPictureTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  xl::Application app;
};

TEST_F(KeptPictureTest, APictureSavesAsPlacedWhenItsFileChangedOrWentBeforeTheSave) {
  const fs::path a = machine.Root() / "a.png", b = machine.Root() / "b.png";
  const std::string aBytes = WritePng(a, 30, 20, 0xE68033), bBytes = WritePng(b, 20, 30, 0x198033);
  xl::Workbook& wb = app.Workbooks().Add();
  xl::Worksheet& sheet = wb.WorksheetAt(1);
  xl::Picture& first = xl::AddPicture(sheet, a.string(), xl::msoFalse, xl::msoTrue, 0, 0, -1, -1);
  xl::Picture& second = xl::AddPicture(sheet, b.string(), xl::msoFalse, xl::msoTrue, 100, 0, -1, -1);
  // The bytes lie in the machine's temporary folder, not in memory.
  const fs::path kept = first.bytes.KeptFile();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.parent_path().parent_path(), sys::SpecialFolder("Temp"));
  EXPECT_EQ(first.bytes.size(), aBytes.size());
  EXPECT_EQ(second.bytes.Hold()->size(), bBytes.size());

  WritePng(a, 50, 50, 0x808033);
  fs::remove(b);
  const fs::path saved = machine.Root() / "book.xlsx";
  wb.SaveAs(saved.string());
  EXPECT_EQ(xltest::Part(saved, "xl/media/image1.png"), aBytes);
  EXPECT_EQ(xltest::Part(saved, "xl/media/image2.png"), bBytes);
  xl::Workbook& again = app.Workbooks().Open(saved.string());
  ASSERT_EQ(again.WorksheetAt(1).Shapes().size(), 2u);
  EXPECT_EQ(dynamic_cast<const xl::Picture&>(*again.WorksheetAt(1).Shapes()[1]).pixelHeight, 30);
}

TEST_F(KeptPictureTest, EqualPicturesShareOneCopyThatGoesWithTheLastOfThem) {
  const fs::path a = machine.Root() / "a.png", copy = machine.Root() / "copy of a.png";
  WritePng(a, 30, 20, 0xE68033);
  fs::copy_file(a, copy);
  xl::Workbook& wb = app.Workbooks().Add();
  xl::Worksheet& sheet = wb.WorksheetAt(1);
  const xl::Picture& one = xl::AddPicture(sheet, a.string(), xl::msoFalse, xl::msoTrue, 0, 0, -1, -1);
  const xl::Picture& two = xl::AddPicture(sheet, copy.string(), xl::msoFalse, xl::msoTrue, 0, 50, -1, -1);
  const fs::path kept = one.bytes.KeptFile();
  EXPECT_EQ(two.bytes.KeptFile(), kept);
  EXPECT_TRUE(one.bytes.SameAs(two.bytes));
  const fs::path saved = machine.Root() / "book.xlsx";
  wb.SaveAs(saved.string());
  EXPECT_EQ(xltest::PartCount(saved, "xl/media/"), 1);
  sheet.Shapes().erase(sheet.Shapes().begin());
  EXPECT_TRUE(fs::exists(kept));
  sheet.Shapes().clear();
  EXPECT_FALSE(fs::exists(kept));
}

// A private copy cut short from outside is refused when read, never handed on as the picture.
TEST_F(KeptPictureTest, ACopyCutShortIsRefusedNotTakenForThePicture) {
  const fs::path a = machine.Root() / "a.png";
  const std::string aBytes = WritePng(a, 30, 20, 0xE68033);
  xl::Workbook& wb = app.Workbooks().Add();
  const xl::Picture& picture = xl::AddPicture(wb.WorksheetAt(1), a.string(), xl::msoFalse, xl::msoTrue, 0, 0, -1, -1);
  fs::resize_file(picture.bytes.KeptFile(), aBytes.size() / 2);
  EXPECT_THROW(picture.bytes.Hold(), xl::HostError);
}

}  // namespace
