// The host's page setup dialog, Dialogs(xlDialogPageSetup).Show: a form "PageSetup" the person
// answers; OK writes it into the active sheet's page setup, a refused value or Cancel writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/forms/script_driver.h"
#include "platform/print/printers.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/page_setup_dialog.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

class PageSetupDialogTest : public xltest::HostTest {
 protected:
  bool ShowWith(const std::string& actions) {
    std::string error;
    EXPECT_TRUE(driver.QueueFormActions("PageSetup", actions, &error)) << error;
    const bool confirmed = app.Dialogs(xl::xlDialogPageSetup).Show();
    EXPECT_TRUE(driver.TakeFailures().empty()) << actions;
    return confirmed;
  }
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
};

TEST_F(PageSetupDialogTest, OkWritesWhatTheDialogShowsIntoTheActiveSheet) {
  xl::PageSetup& setup = Sheet().PageSetup();
  setup.SetCenterFooter("old");
  ASSERT_TRUE(ShowWith(
      "tick Landscape; choose PaperSize A3; set Zoom 80; set TopMargin 2.5; set LeftMargin 1; "
      "set CenterHeader 标题; set RightFooter 第 &P 页; click OK"));
  EXPECT_EQ(setup.Orientation(), xl::xlLandscape);
  EXPECT_EQ(setup.PaperSize(), 8);
  EXPECT_EQ(setup.Zoom(), 80);
  EXPECT_NEAR(setup.TopMargin(), 2.5 * 72 / 2.54, 0.01);
  EXPECT_NEAR(setup.LeftMargin(), 72 / 2.54, 0.01);
  EXPECT_NEAR(setup.BottomMargin(), 54, 0.2);  // shown in centimetres, written back as shown
  EXPECT_EQ(setup.CenterHeader(), "标题");
  EXPECT_EQ(setup.RightFooter(), "第 &P 页");
  EXPECT_EQ(setup.CenterFooter(), "old");
}

TEST_F(PageSetupDialogTest, CancelAndRefusedValuesLeaveThePageSetupAlone) {
  xl::PageSetup& setup = Sheet().PageSetup();
  const xl::PageSetup before = setup;
  const char* answers[] = {"tick Landscape; set Zoom 80; click Cancel",
                           "tick Landscape; set Zoom 401; click OK",
                           "tick Landscape; set Zoom 50.5; click OK",
                           "tick Landscape; set TopMargin -1; click OK",
                           "tick Landscape; set LeftMargin abc; click OK"};
  for (const char* actions : answers) {
    EXPECT_FALSE(ShowWith(actions)) << actions;
    EXPECT_TRUE(setup == before) << actions;
  }
  EXPECT_EQ(driver.MessageBoxes().size(), 4u);
}

TEST_F(PageSetupDialogTest, NoDialogWithoutAWorksheetOrAPrinterThatServesAPageSetup) {
  wb->AddChartSheet();
  EXPECT_FALSE(app.Dialogs(xl::xlDialogPageSetup).Show());
  wb->Worksheets().front()->Activate();
  std::ofstream(print::PrinterListFile()) << "Old Plotter\tLPT1:\tdefault\tnodriver\n";
  xl::Application fresh;
  fresh.Workbooks().Add();
  EXPECT_THROW(fresh.Dialogs(xl::xlDialogPageSetup).Show(), xl::HostError);
  EXPECT_TRUE(driver.Lines().empty());
}

}  // namespace
