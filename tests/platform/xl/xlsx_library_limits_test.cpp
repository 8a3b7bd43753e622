// Texts the writer library refuses or cuts short are saved whole: a comment of more characters than
// it takes (with characters a part cannot hold), number format codes and a font name past its
// fields, two codes alike in all the library keeps of them, a picture's description past its
// attributes' length.
#include <gtest/gtest.h>

#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/addin/pictures/picture_files.h"
#include "tests/support/saved_workbooks.h"

namespace xl {
namespace {

using XlsxLibraryLimitsTest = xltest::HostTest;

TEST_F(XlsxLibraryLimitsTest, TextsPastTheWritersLimitsAreSavedWhole) {
  Worksheet& sheet = Sheet();
  std::string comment;
  for (int i = 0; i < 10000; ++i) comment += "注释\x01_x";
  const std::string unit = std::string(70, 'u');
  const std::string first = "0.00\" " + unit + "米\"", second = "0.00\" " + unit + "克\"";
  const std::string font = std::string(140, 'F') + "宋体";
  CommentData data;
  data.text = comment;
  data.author = std::string(300, 'a');
  sheet.SetComment(1, 2, data);
  sheet.Range("A1").SetValue(vb::Variant(2.5));
  sheet.Range("A1").SetNumberFormat(first);
  sheet.Range("A2").SetValue(vb::Variant(3.5));
  sheet.Range("A2").SetNumberFormat(second);
  sheet.Range("A3").SetValue(vb::Variant("字"));
  sheet.Range("A3").Font().SetName(font);
  // A text the library holds whole, and a picture's description past its attributes' length.
  sheet.Range("C5").AddComment(std::string(3000, 'c') + "尾");
  const auto png = machine.Root() / "a.png";
  qortest::DrawPicture(png, 30, 20);
  Picture& picture = AddPicture(sheet, png.string(), 0, -1, 10, 10, -1, -1);
  for (int i = 0; i < 1000; ++i) picture.alternativeText += "图说明";
  const auto file = machine.Root() / "long.xlsx";
  wb->SaveAs(file);

  Workbook& back = app.Workbooks().Open(file);
  Worksheet& read = back.WorksheetAt(1);
  ASSERT_NE(read.CommentAt(1, 2), nullptr);
  EXPECT_EQ(read.CommentAt(1, 2)->text, comment);
  EXPECT_EQ(read.CommentAt(1, 2)->author, data.author);
  EXPECT_EQ(read.Range("A1").NumberFormat(), first);
  EXPECT_EQ(read.Range("A2").NumberFormat(), second);
  EXPECT_EQ(read.Range("A1").Text(), "2.50 " + unit + "米");
  EXPECT_EQ(read.Range("A3").Font().Name(), font);
  EXPECT_EQ(read.CommentAt(5, 3)->text, std::string(3000, 'c') + "尾");
  const auto* shown = dynamic_cast<const Picture*>(read.Shapes().front().get());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->alternativeText, picture.alternativeText);
  qortest::ExpectSavedWorkbooksWellFormed(machine.Root());
}

}  // namespace
}  // namespace xl
