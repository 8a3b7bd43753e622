// The host's page setup dialog, Dialogs(xlDialogPageSetup).Show: a form "PageSetup" the person
// answers; OK writes it into the active sheet's page setup, a refused value or Cancel writes nothing.
// Each box stands after the label that names it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/script_driver.h"
#include "platform/print/printers.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/page_setup_dialog.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

// Runs the dialog without a person: a test queues the form's answers on the driver, opens the
// dialog through the application as a macro would, and then looks at the active sheet's page
// setup.
class PageSetupDialogTest : public xltest::HostTest {
 protected:
  // The answers are queued before Show, which returns when the form has closed. A bad action text
  // or a failed step is reported without ending the test; the result is Show's own, true for OK.
  bool ShowWith(const std::string& actions) {
    std::string error;
    EXPECT_TRUE(driver.QueueFormActions("PageSetup", actions, &error)) << error;
    const bool confirmed = app.Dialogs(xl::xlDialogPageSetup).Show();
    EXPECT_TRUE(driver.TakeFailures().empty()) << actions;
    return confirmed;
  }
  forms::ScriptDriver driver;
  // The scope refers to the driver, so the driver is declared first: it is built before the scope
  // and outlives it.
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
  // The box takes centimetres and the page setup holds points, 72 to the inch of 2.54 cm: 2.5 cm
  // become about 70.87 points.
  EXPECT_NEAR(setup.TopMargin(), 2.5 * 72 / 2.54, 0.01);
  EXPECT_NEAR(setup.LeftMargin(), 72 / 2.54, 0.01);
  // 54 points are 1.905 cm; a box showing 1.9 or 1.91 gives back 53.86 or 54.14, hence the wide
  // tolerance.
  EXPECT_NEAR(setup.BottomMargin(), 54, 0.2);  // shown in centimetres, written back as shown
  EXPECT_EQ(setup.CenterHeader(), "标题");
  EXPECT_EQ(setup.RightFooter(), "第 &P 页");
  EXPECT_EQ(setup.CenterFooter(), "old");
}

TEST_F(PageSetupDialogTest, CancelAndRefusedValuesLeaveThePageSetupAlone) {
  xl::PageSetup& setup = Sheet().PageSetup();
  // A copy, not a reference, since the setup is compared with its earlier state after each answer.
  const xl::PageSetup before = setup;
  // Landscape is ticked first in each answer, so a dialog that wrote the good settings before
  // refusing the bad one would be caught.
  const char* answers[] = {"tick Landscape; set Zoom 80; click Cancel",
                           "tick Landscape; set Zoom 401; click OK",
                           "tick Landscape; set Zoom 50.5; click OK",
                           "tick Landscape; set TopMargin -1; click OK",
                           "tick Landscape; set LeftMargin abc; click OK"};
  for (const char* actions : answers) {
    EXPECT_FALSE(ShowWith(actions)) << actions;
    EXPECT_TRUE(setup == before) << actions;
  }
  // The count runs over the whole loop: one message for each of the four refused values, none for
  // Cancel.
  EXPECT_EQ(driver.MessageBoxes().size(), 4u);
}

TEST_F(PageSetupDialogTest, NoDialogWithoutAWorksheetOrAPrinterThatServesAPageSetup) {
  wb->AddChartSheet();
  EXPECT_FALSE(app.Dialogs(xl::xlDialogPageSetup).Show());
  wb->Worksheets().front()->Activate();
  // The temporary stream closes at the end of this statement, so the list is complete on disk
  // before the new application is made.
  std::ofstream(print::PrinterListFile()) << "Old Plotter\tLPT1:\tdefault\tnodriver\n";
  xl::Application fresh;
  fresh.Workbooks().Add();
  EXPECT_THROW(fresh.Dialogs(xl::xlDialogPageSetup).Show(), xl::HostError);
  EXPECT_TRUE(driver.Lines().empty());
}

// The label a person reads before a box: in the box's container, on the box's line, the nearest
// one that ends left of it; with the caption of the frame the box lies in.
std::string LabelBefore(const forms::Form& form, const forms::Control& box) {
  const forms::Label* nearest = nullptr;
  for (const forms::Control* c : form.Controls()) {
    const auto* label = dynamic_cast<const forms::Label*>(c);
    if (label == nullptr || label->Container() != box.Container() || !label->Visible()) continue;
    // The two spans must overlap: a label from 10 to 22 shares a line with a box from 8 to 26, but
    // not with one that starts at 22.
    const bool onLine = label->Top() < box.Top() + box.Height() && box.Top() < label->Top() + label->Height();
    if (!onLine || label->Left() + label->Width() > box.Left()) continue;
    if (nearest == nullptr || label->Left() > nearest->Left()) nearest = label;
  }
  std::string text;
  // A box that lies directly on the form has no frame, and its label stands alone; otherwise
  // "页边距(厘米)" and "上" join with a space.
  if (const auto* frame = dynamic_cast<const forms::Frame*>(form.FindControl(box.Container()))) text = frame->Caption() + " ";
  return text + (nearest ? nearest->Caption() : "(none)");
}

TEST_F(PageSetupDialogTest, EachBoxStandsAfterTheLabelThatNamesIt) {
  // The dialog is built but not shown, so its layout can be measured with no answers queued.
  xl::PageSetupDialog dialog(Sheet().PageSetup());
  const std::pair<const forms::Control*, const char*> boxes[] = {
      {&dialog.PaperSize, "纸张大小"},          {&dialog.Zoom, "缩放比例(%)"},
      {&dialog.TopMargin, "页边距(厘米) 上"},    {&dialog.BottomMargin, "页边距(厘米) 下"},
      {&dialog.LeftMargin, "页边距(厘米) 左"},   {&dialog.RightMargin, "页边距(厘米) 右"},
      {&dialog.HeaderMargin, "页边距(厘米) 页眉"}, {&dialog.FooterMargin, "页边距(厘米) 页脚"},
      {&dialog.LeftHeader, "页眉 左"},           {&dialog.CenterHeader, "页眉 中"},
      {&dialog.RightHeader, "页眉 右"},          {&dialog.LeftFooter, "页脚 左"},
      {&dialog.CenterFooter, "页脚 中"},         {&dialog.RightFooter, "页脚 右"},
  };
  for (const auto& [box, label] : boxes) EXPECT_EQ(LabelBefore(dialog, *box), label) << box->Name();
}

}  // namespace
