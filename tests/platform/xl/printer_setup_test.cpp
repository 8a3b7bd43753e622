// The host's active printer and its printer set-up dialog, over the machine's printer list.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/printers.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "tests/support/temp_machine.h"

namespace {

// Checks how a host picks, changes and reports its active printer, both directly and through the
// set-up dialog. The fixture's machine and host are built before the constructor's body writes the
// printer list, so the tests rely on the host reading that list afterwards. The dialog is answered
// by a hook, and each request the hook receives is kept in a shared vector, which shows whether
// and with what it was called.
class PrinterSetupTest : public ::testing::Test {
 protected:
  PrinterSetupTest() {
    std::ofstream(print::PrinterListFile()) << "Office Laser\tUSB001:\nPDF Writer\tFILE:\tdefault\n";
  }
  // Answers the dialog with answer and notes what it was asked.
  void AnswerWith(std::optional<std::string> answer) {
    app.SetPrinterSetupHook([this, answer](const xl::PrinterSetupRequest& r) {
      asked.push_back(r);
      return answer;
    });
  }
  qortest::TempMachine machine;
  xl::Application app;
  std::vector<xl::PrinterSetupRequest> asked;
};

TEST_F(PrinterSetupTest, NewHostUsesTheDefaultPrinterAndTakesInstalledOnesOnly) {
  EXPECT_EQ(app.ActivePrinter(), "PDF Writer 在 FILE:");
  app.SetActivePrinter("Office Laser 在 USB001:");
  EXPECT_EQ(app.ActivePrinter(), "Office Laser 在 USB001:");
  // A name alone is enough: the port is filled in from the list, as the last check shows.
  app.SetActivePrinter("PDF Writer");
  EXPECT_EQ(app.ActivePrinterName(), "PDF Writer");
  // An installed name with another port is refused, and a refused setting leaves the active
  // printer as it was.
  EXPECT_THROW(app.SetActivePrinter("Office Laser 在 LPT1:"), xl::HostError);
  EXPECT_THROW(app.SetActivePrinter(""), xl::HostError);
  EXPECT_EQ(app.ActivePrinter(), "PDF Writer 在 FILE:");
}

TEST_F(PrinterSetupTest, DialogListsThePrintersAndMakesTheChosenOneActive) {
  AnswerWith("Office Laser");
  EXPECT_TRUE(app.Dialogs(xl::xlDialogPrinterSetup).Show());
  EXPECT_EQ(app.ActivePrinter(), "Office Laser 在 USB001:");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].printers, (std::vector<std::string>{"Office Laser", "PDF Writer"}));
  // The request carries the printer active before the answer was applied.
  EXPECT_EQ(asked[0].current, "PDF Writer");
  // Cancelled, or answered with a printer that is not installed: nothing changes.
  for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("Fax")}) {
    AnswerWith(answer);
    EXPECT_FALSE(app.Dialogs(xl::xlDialogPrinterSetup).Show());
    EXPECT_EQ(app.ActivePrinter(), "Office Laser 在 USB001:");
  }
}

TEST_F(PrinterSetupTest, DialogIsCancelledWithoutAnAnswerOrAPrinterAndOtherDialogsDoNothing) {
  EXPECT_FALSE(app.Dialogs(xl::xlDialogPrinterSetup).Show());  // no hook
  AnswerWith("Office Laser");
  EXPECT_FALSE(app.Dialogs(8).Show());
  EXPECT_TRUE(asked.empty());
  // Opening the stream truncates the file, so the list is now empty.
  std::ofstream(print::PrinterListFile()) << "";
  xl::Application bare;
  EXPECT_EQ(bare.ActivePrinter(), "");
  // AnswerWith sets the hook of app only, so this second host needs its own.
  bare.SetPrinterSetupHook([this](const xl::PrinterSetupRequest& r) {
    asked.push_back(r);
    return std::optional<std::string>("Office Laser");
  });
  EXPECT_FALSE(bare.Dialogs(xl::xlDialogPrinterSetup).Show());
  EXPECT_TRUE(asked.empty());
}

}  // namespace
