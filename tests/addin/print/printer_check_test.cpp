// The printer check: no printer, a printer whose driver cannot serve the page setup, and a ready one.
#include "addin/print/printer_check.h"

#include "addin/print/chosen_pages.h"
#include "addin/print/frm_print_title.h"
#include "addin/print/multi_area_print.h"
#include "platform/forms/constants.h"
#include "platform/system/machine.h"
#include "platform/xl/model/workbook.h"
#include "tests/addin/print/print_fixture.h"

namespace {

class PrinterCheckTest : public qortest::PrintTest {
 protected:
  // Replaces the whole list on each call: one printer per line, fields split by tabs, and an empty
  // string leaves a file that names no printer. The temporary stream closes at the end of the
  // statement, so the text is on disk before the check runs.
  void Printers(const std::string& lines) { std::ofstream(sys::MachineFolder() / "printers.txt") << lines; }
};

TEST_F(PrinterCheckTest, SaysWhyNothingCanBePrinted) {
  struct Case {
    const char* printers;
    bool ready;
    const char* text;
  };
  // The second and third rows differ only in the third field, nodriver, so that field alone turns
  // a ready printer into a refused one.
  const Case cases[] = {
      {"", false, "不能运行打印程序\r\n你的系统没有安装打印机"},
      {"Office\tLPT1:\tnodriver\n", false, "不能运行打印程序\r\n不能取得页面设置对象。你的系统可能没有安装打印机。"},
      {"Office\tLPT1:\n", true, nullptr},
  };
  for (const Case& c : cases) {
    Printers(c.printers);
    xl::Application fresh;
    qor::State().HostApplication = &fresh;
    // The workbook supplies an active sheet; without one the check returns false whatever the
    // printers are, and the ready case would fail.
    fresh.Workbooks().Add();
    // The driver is shared by the cases and keeps its boxes, so each case compares with the count
    // before it: the ready case adds none to the two already shown.
    const std::size_t before = driver.MessageBoxes().size();
    EXPECT_EQ(qor::CheckPrinterReady(), c.ready) << c.printers;
    if (c.text == nullptr) {
      EXPECT_EQ(driver.MessageBoxes().size(), before);
    } else {
      ASSERT_EQ(driver.MessageBoxes().size(), before + 1) << c.printers;
      EXPECT_EQ(driver.MessageBoxes().back().request.prompt, c.text);
      EXPECT_EQ(driver.MessageBoxes().back().request.title, "打印提示");
      EXPECT_EQ(driver.MessageBoxes().back().request.buttons, forms::vbOKOnly + forms::vbCritical) << c.printers;
    }
    // fresh is destroyed at the end of this pass, so the global pointer must leave it first.
    qor::State().HostApplication = &host;
  }
}

TEST_F(PrinterCheckTest, NoActiveSheetCannotBeChecked) {
  xl::Application empty;
  qor::State().HostApplication = &empty;
  EXPECT_FALSE(qor::CheckPrinterReady());
  qor::State().HostApplication = &host;
}

// A chart sheet has a page setup too: the print commands show no printer box for it, and the
// dialogs that open work on no worksheet without harm.
TEST_F(PrinterCheckTest, AChartSheetActivePassesTheCheckAndTheCommandsShowNoPrinterBox) {
  Printers("Office\tLPT1:\n");
  xl::ChartSheet& chart = book->AddChartSheet();
  chart.Activate();
  // The precondition of the test: a sheet is active but it is no worksheet, so a command that
  // takes one for granted would meet a null pointer here.
  ASSERT_EQ(host.ActiveWorksheet(), nullptr);
  EXPECT_TRUE(qor::CheckPrinterReady());
  std::string error;
  ASSERT_TRUE(driver.Queue("form Frm_print_title click Command1(0)", &error)) << error;
  EXPECT_TRUE(qor::ShowPrintTitle());
  qor::ShowPrintChosenPages();
  qor::ShowMultiAreaPrint();
  for (const auto& box : driver.MessageBoxes()) EXPECT_NE(box.request.title, "打印提示") << box.request.prompt;
  ASSERT_FALSE(driver.TimedBoxes().empty());
  EXPECT_EQ(driver.TimedBoxes().back().text, "未发现可以打印的内容");
  EXPECT_EQ(host.ActiveSheet(), &chart);
}

}  // namespace
