// Pictures pasted with Link after Range.Copy: they keep the copied cells' reference and size, become
// the selection, and a printed page shows the cells as they are when it is drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/command_output.h"

namespace {

namespace fs = std::filesystem;

class LinkedPictureTest : public xltest::HostTest {
 protected:
  // The text of the sheet's pages as a PDF reader finds it.
  std::string PrintedText(xl::Worksheet& sheet) {
    const fs::path pdf = machine.Root() / "linked.pdf";
    xl::ExportAsFixedFormat(sheet, xl::xlTypePDF, pdf);
    return qortest::CommandOutput("pdftotext '" + pdf.string() + "' -");
  }
};

TEST_F(LinkedPictureTest, KeepsTheCopiedCellsAndTheirSizeAndBecomesTheSelection) {
  xl::Worksheet& source = Sheet();
  const xl::Range cells = source.Range("B2:D6");
  cells.Copy();
  xl::Worksheet& target = wb->AddWorksheet();
  target.Range("C3").Select();
  xl::Picture& picture = xl::PastePicture(app, target, true);
  EXPECT_TRUE(picture.LinkedToCells());
  EXPECT_EQ(picture.linkSheet.lock().get(), &source);
  EXPECT_EQ(picture.linkArea, cells.FirstArea());
  EXPECT_DOUBLE_EQ(picture.width, cells.Width());
  EXPECT_DOUBLE_EQ(picture.height, cells.Height());
  EXPECT_EQ(picture.topLeftRow, 3);
  EXPECT_EQ(app.SelectionTypeName(), "Picture");
  EXPECT_EQ(app.SelectedShape().get(), &picture);

  // A picture on the clipboard is no cells to link to.
  xl::CopyPicture(cells);
  EXPECT_THROW(xl::PastePicture(app, target, true), xl::HostError);
  app.SetCutCopyMode(false);
  EXPECT_THROW(xl::PastePicture(app, target, true), xl::HostError);
}

TEST_F(LinkedPictureTest, APageShowsTheLinkedCellsAsTheyAreWhenPrinted) {
  xl::Worksheet& source = Sheet();
  source.Range("A1").SetValue(vb::Variant(std::string("before")));
  source.Range("A1:B2").Copy();
  xl::Worksheet& target = wb->AddWorksheet();
  xl::PastePicture(app, target, true);
  source.Range("A1").SetValue(vb::Variant(std::string("afterwards")));
  const std::string printed = PrintedText(target);
  EXPECT_NE(printed.find("afterwards"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("before"), std::string::npos) << printed;

  // Once the cells' sheet is gone the picture prints as it was pasted.
  app.SetDisplayAlerts(false);
  ASSERT_TRUE(source.Delete());
  EXPECT_FALSE(dynamic_cast<xl::Picture&>(*target.Shapes().front()).LinkedToCells());
  EXPECT_NO_THROW(PrintedText(target));
}

TEST_F(LinkedPictureTest, APictureOverTheCellsItShowsPrintsWithoutEndlessNesting) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("A1").SetValue(vb::Variant(std::string("self")));
  sheet.Range("A1:C6").Copy();
  sheet.Range("B2").Select();
  xl::PastePicture(app, sheet, true);
  EXPECT_NE(PrintedText(sheet).find("self"), std::string::npos);
}

}  // namespace
