// Texts the writer library refuses or cuts short are saved whole: a comment of more characters than
// it takes (with characters a part cannot hold), number format codes and a font name past its
// fields, two codes alike in all the library keeps of them.
#include <gtest/gtest.h>

#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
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
  qortest::ExpectSavedWorkbooksWellFormed(machine.Root());
}

}  // namespace
}  // namespace xl
