// The stored sheet display settings applied to the host, and the dialog that stores them.
#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_sheetset.h"
#include "addin/kanban/host_view_switches.h"
#include "addin/kanban/sheet_display_settings.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/workbook.h"
#include "tests/support/temp_machine.h"

namespace {

std::string Stored(const char* key) {
  return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "sheetset", key, ""));
}
void Store(const char* key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), "sheetset", key, value);
}

class SheetDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetUiDriver(&driver);
    app.Workbooks().Add();
    qor::State().HostApplication = &app;
  }
  void TearDown() override {
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  // The twelve switches as the host has them, in the order of the stored flags.
  std::string Shown() {
    std::string s;
    for (const qor::HostViewSwitch& view : qor::HostViewSwitches()) s += view.get(app) ? "1" : "0";
    return s;
  }
  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  xl::Application app;
};

TEST_F(SheetDisplayTest, AppliesThirteenCharactersAndIgnoresAnyOtherLength) {
  ASSERT_EQ(Shown(), "111100111111");
  Store("checkvalue", "010100001001");  // twelve characters: the comment digit is missing
  qor::ApplySheetDisplaySettings();
  EXPECT_EQ(Shown(), "111100111111");
  Store("checkvalue", "0101000x10002");  // sheet tabs "x" is skipped; comments hidden
  qor::ApplySheetDisplaySettings();
  EXPECT_EQ(Shown(), "010100011000");
  EXPECT_EQ(app.ActiveWorkbook()->DisplayDrawingObjects(), xl::xlPlaceholders);
  EXPECT_FALSE(app.ShowWindowsInTaskbar());
  EXPECT_EQ(app.DisplayCommentIndicator(), 0);
  EXPECT_TRUE(app.ScreenUpdating());
  Store("checkvalue", "1111111111113");  // comment digit 3 leaves the mode as it is
  qor::ApplySheetDisplaySettings();
  EXPECT_EQ(Shown(), "111111111111");
  EXPECT_EQ(app.ActiveWorkbook()->DisplayDrawingObjects(), xl::xlDisplayShapes);
  EXPECT_EQ(app.DisplayCommentIndicator(), 0);
  Store("checkvalue", "111111111111x");  // a digit that is no number: indicator only
  qor::ApplySheetDisplaySettings();
  EXPECT_EQ(app.DisplayCommentIndicator(), -1);
}

TEST_F(SheetDisplayTest, DialogOpensFromTheHostAndStoresEveryClick) {
  app.ActiveWindow().SetDisplayGridlines(false);
  driver.QueueFormActions("Frm_sheetset", "untick Check1(3); tick Check2; click Command1");
  qor::Frm_sheetset dialog;
  dialog.Show(forms::vbModal);
  EXPECT_FALSE(app.ActiveWindow().DisplayHeadings());
  // Opening stored the boxes as filled from the host (gridlines off); the click on the headings
  // box stored them again with the headings off.
  std::string flags = Stored("checkvalue");
  ASSERT_EQ(flags.size(), 13u) << flags;
  EXPECT_EQ(flags.substr(0, 4), "0110");
  EXPECT_EQ(flags[11], '0');  // "隐藏对象" opens clear
  EXPECT_EQ(flags[12], '0');  // the host's comment mode: indicator only
  EXPECT_EQ(Stored("allsheetset"), "1");
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
}

// The place of a control in the dialog's client area: its own Left and Top plus those of every
// container it lies in.
std::pair<long, long> PlaceInDialog(const forms::Form& dialog, const forms::Control& control) {
  long left = control.Left(), top = control.Top();
  for (std::string in = control.Container(); !in.empty();) {
    const forms::Control* container = dialog.FindControl(in);
    if (container == nullptr) break;
    left += container->Left();
    top += container->Top();
    in = container->Container();
  }
  return {left, top};
}

TEST_F(SheetDisplayTest, TheOtherSettingsPanelHoldsItsControlsAtTheirDesignedPlaces) {
  qor::Frm_sheetset dialog;
  struct Case {
    const forms::Control* control;
    long left, top;
  };
  const Case cases[] = {{&dialog.Picture1, 240, 3000},   {&dialog.Check1(8), 360, 3120},  {&dialog.Check1(10), 2640, 3120},
                        {&dialog.Check1(9), 360, 3640},  {&dialog.Label2, 2640, 3615},    {&dialog.Check1(11), 360, 4160},
                        {&dialog.Combo1, 2640, 4160}};
  for (const Case& c : cases)
    EXPECT_EQ(PlaceInDialog(dialog, *c.control), std::make_pair(c.left, c.top)) << c.control->Name();
  EXPECT_EQ(dialog.Picture1.Width(), 4335);
  EXPECT_EQ(dialog.Picture1.Height(), 1620);
  EXPECT_EQ(dialog.Combo1.Width(), 1680);
  // The panel lies inside its frame, below the heading above it.
  EXPECT_GE(dialog.Frame1(1).Top(), dialog.Label1(1).Top() + dialog.Label1(1).Height());
  EXPECT_LE(dialog.Frame1(1).Top() + dialog.Picture1.Top() + dialog.Picture1.Height(),
            dialog.Frame1(1).Top() + dialog.Frame1(1).Height());
}

}  // namespace
