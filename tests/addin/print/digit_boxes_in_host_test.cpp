// Digit boxes of the dialogs with the add-in loaded by qorhost: a number of any length typed into one
// is answered as any number out of its range, and the host goes on.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/addin_in_host.h"

namespace {

class DigitBoxesInHostTest : public qortest::AddinInHostFixture {};

TEST_F(DigitBoxesInHostTest, ANumberOfAnyLengthIsOutOfRangeAndTheHostGoesOn) {
  Ini("menuset", "optvalue", "111111111");
  const auto book = MakeWorkbook("digits.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).Range("A1:C3").SetValue(vb::Variant(std::string("x")));
  });
  const std::string digits(400, '9');
  struct Case {
    const char* dialog;
    std::string actions;  // the form's actions, ending with a look at the box
    const char* button;
    std::string notice;  // the range notice of the box
    std::string shown;   // what the box shows afterwards
  } cases[] = {
      {"打印指定页 copies", "form Frm_print_both set Text2 " + digits + "; look Text2; click Command1(1)", "Button31",
       "取值范围1-999", "1"},
      {"打印指定页 copies, negative", "form Frm_print_both set Text2 -" + digits + "; look Text2; click Command1(1)",
       "Button31", "取值范围1-999", "1"},
      {"sender interval", "form Frm_mail_set set Text1(3) " + digits + "; click Check3; look Text1(3)", "Button212",
       "时间间隔需大于0", "5"},
      {"board marquee rows", "form Frm_workarea_set set Text4(11) " + digits + "; look Text4(11); click Command3",
       "Button161", "取值范围1-50之间", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    const qortest::HostRun run =
        RunScript("open \"" + book.string() + "\"\n" + c.actions + "\nclick " + c.button + "\ndump Sheet1!A1\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(c.notice), std::string::npos) << run.out;
    // The box looked at shows the value it was given back, and the host went on to the next line.
    const std::size_t look = run.out.find("look ");
    ASSERT_NE(look, std::string::npos) << run.out;
    const std::string line = run.out.substr(look, run.out.find('\n', look) - look);
    EXPECT_EQ(line.substr(line.rfind(' ') + 1), c.shown) << run.out;
    EXPECT_NE(run.out.find("x\n"), std::string::npos) << run.out;
  }
}

}  // namespace
