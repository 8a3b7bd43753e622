// The machine's printer list, read from the list file of the machine folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/print/printers.h"
#include "tests/support/temp_machine.h"

namespace {

using print::Printer;

class PrintersTest : public ::testing::Test {
 protected:
  void WriteList(const std::string& text) { std::ofstream(print::PrinterListFile(), std::ios::binary) << text; }
  qortest::TempMachine machine;
};

TEST_F(PrintersTest, MachineWithoutListHasOneDefaultPrinter) {
  const std::vector<Printer> expected{{print::kFallbackPrinter, print::kFallbackPort, true}};
  EXPECT_EQ(print::InstalledPrinters(), expected);
  EXPECT_EQ(print::DefaultPrinter(), expected.front());
}

TEST_F(PrintersTest, ListGivesNamesPortsAndOneDefault) {
  struct Case {
    const char* list;
    std::vector<Printer> printers;
  };
  const Case cases[] = {
      // the marked one is the default; comments, blank lines and CR line ends are skipped
      {"# printers\r\nOffice Laser\tUSB001:\r\n\r\n财务 打印机\tNe02:\tdefault\r\n",
       {{"Office Laser", "USB001:", false}, {"财务 打印机", "Ne02:", true}}},
      // no mark: the first one; a line without a tab has no port
      {"PDF Writer\tFILE:\nLabel Printer\n", {{"PDF Writer", "FILE:", true}, {"Label Printer", "", false}}},
      // two marks: the first mark wins; a line without a name is no printer
      {"A\tP1\tdefault\n\tP9\nB\tP2\tdefault\n", {{"A", "P1", true}, {"B", "P2", false}}},
      // a list without printers: a machine without printers
      {"# none installed\n", {}},
  };
  for (const Case& c : cases) {
    WriteList(c.list);
    EXPECT_EQ(print::InstalledPrinters(), c.printers) << c.list;
  }
  EXPECT_EQ(print::DefaultPrinter(), std::nullopt);
}

TEST_F(PrintersTest, FindPrinterMatchesTheWholeName) {
  WriteList("Office Laser\tUSB001:\nOffice\tLPT2:\n");
  EXPECT_EQ(print::FindPrinter("Office")->port, "LPT2:");
  EXPECT_EQ(print::FindPrinter("Office Laser")->port, "USB001:");
  EXPECT_EQ(print::FindPrinter("office"), std::nullopt);
  EXPECT_EQ(print::FindPrinter(""), std::nullopt);
}

}  // namespace
