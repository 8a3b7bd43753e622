// The single-column rule set-up: rows appended to the protected rules sheet, the refusals, the
// stored options and the saved place.
#include "addin/input/frm_input_single_set.h"

#include "platform/forms/constants.h"
#include "platform/system/screen.h"
#include "platform/xl/model/range.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;
using FrmInputSingleSetTest = InputTest;

// Drives the single-column rule dialog with scripted actions and checks what it leaves in the
// rules sheet and the settings file. Actions are queued before ShowSingleInputSetup, because the
// modal dialog uses them up before that call returns. Tests that inspect loaded controls call Load
// and Unload themselves, as the default instance is shared.
qor::Frm_input_single_set& Dialog() { return forms::DefaultInstance<qor::Frm_input_single_set>(); }

TEST_F(FrmInputSingleSetTest, RuleRowLandsOnTheProtectedHeadingOnlySheetWhichStaysProtected) {
  ListItems("颜色", {"红"});
  xl::Worksheet& rules = Book().AddWorksheet();
  rules.SetName("单列录入规则设置");
  rules.Range("A1:D1").SetValue(vb::Variant("x"));
  rules.Protect();
  const xl::SheetProtection before = rules.Protection();
  driver.QueueInput("Sheet1!$B$2:$B$40");
  // The first Command1 has neither area nor source, the second has the area Text2 asked for but
  // still no source. Both are refused, and only the third writes a row.
  Act("Frm_input_single_set", "click Command1; click Text2; click Command1; choose List1 颜色; click Command1");
  qor::ShowSingleInputSetup();
  ExpectNoFailures();
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  for (const auto& box : driver.MessageBoxes()) EXPECT_EQ(box.request.prompt, "请选择数据来源名称");
  std::string row;
  for (const char* c : {"A2", "B2", "C2", "D2"}) row += rules.Range(c).Text() + "|";
  EXPECT_EQ(row, "1|Sheet1|$B$2:$B$40|颜色|");
  EXPECT_TRUE(rules.ProtectContents());
  EXPECT_TRUE(rules.Protection().options == before.options);
  EXPECT_EQ(rules.Protection().passwordHash, before.passwordHash);
}

TEST_F(FrmInputSingleSetTest, StoredSingleModeLoadsHorizontalAndUntickedAndClosesWithZeros) {
  // With a leading 0 the two flags after it are written back as 0 on closing, so 011/、 becomes
  // 000/、 and the text behind the slash survives.
  Ini("InputsingleSet", "inputset", "011/、");
  Act("Frm_input_single_set", "click Command2");
  qor::ShowSingleInputSetup();
  EXPECT_EQ(IniRead("InputsingleSet", "inputset"), "000/、");
  qor::Frm_input_single_set& f = Dialog();
  Ini("InputsingleSet", "inputset", "111/;;");
  f.Load();
  EXPECT_EQ(f.Combo2.Text(), "垂直");
  EXPECT_EQ(f.Check1.Value(), 1);
  EXPECT_EQ(f.Text1.Text(), ";;");
  f.Unload();
}

TEST_F(FrmInputSingleSetTest, SavedPlaceIsUsedOnlyOnTheScreen) {
  const long width = sys::Screen().fullScreenClientWidth * 15L, height = sys::Screen().fullScreenClientHeight * 15L;
  const long centredLeft = (width - 4365) / 2, centredTop = (height - 4425) / 2;
  EXPECT_EQ(qor::SavedOrCentredLeft(0, 500, 4365), centredLeft);
  EXPECT_EQ(qor::SavedOrCentredTop(500, 0, 4425), 500);
  // Left plus width ends 100 short of the right edge here and is still centred, so merely fitting
  // is not enough.
  EXPECT_EQ(qor::SavedOrCentredLeft(width - 4365 - 100, 500, 4365), centredLeft);
  EXPECT_EQ(qor::SavedOrCentredLeft(-100, 500, 4365), centredLeft);
  // A negative left also discards a usable top of 500, while the left of 0 above did not.
  EXPECT_EQ(qor::SavedOrCentredTop(500, -100, 4425), centredTop);
  Ini("InputsingleSet", "inputleft", "0");
  Ini("InputsingleSet", "inputtop", "600");
  qor::Frm_input_single_set& f = Dialog();
  f.Load();
  EXPECT_EQ(f.Left(), (width - f.Width()) / 2);  // centred by its whole window
  EXPECT_EQ(f.Top(), 600);
  f.Unload();
}

}  // namespace
