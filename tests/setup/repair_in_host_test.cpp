// The set-up program and the host together, as processes on one machine: the repair makes the
// add-in's tab appear in WPS, and the toolbox box of the general page hides and shows it in Excel.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTab = "tab QORTab \"Morvel工具箱\"";

class RepairInHostTest : public ::testing::Test {
 protected:
  RepairInHostTest() : machine_(true) {
    // The set-up program looks for the add-in library beside itself.
    fs::copy_file(qortest::AddinLibraryPath(), machine_.Program() / "libQORTools.so");
    workbook_ = (machine_.Root() / "book.xlsx").string();
  }
  bool TabShown(const char* host) {
    qortest::HostRun run = qortest::RunHostScript("open \"" + workbook_ + "\"\nribbon\n", machine_.Machine(),
                                                  machine_.Program(), {"--host", host});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.find(kTab) != std::string::npos;
  }
  void Prepare(const std::string& script) {
    qortest::HostRun run = qortest::RunSetupScript(script, machine_.Machine(), machine_.Program());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
  }

  qortest::TempMachine machine_;
  std::string workbook_;
};

TEST_F(RepairInHostTest, TheRepairAndTheToolboxBoxDecideTheTab) {
  qortest::HostRun made = qortest::RunHostScript("new\nsaveas \"" + workbook_ + "\"\n", machine_.Machine(), machine_.Program());
  ASSERT_EQ(made.status, 0) << made.err;
  qortest::HostRun reg = qortest::RunQorhost(
      {"--machine", machine_.Machine().string(), "--register", (machine_.Program() / "libQORTools.so").string()},
      machine_.Program(), machine_.Root() / "work");
  ASSERT_EQ(reg.status, 0) << reg.err;
  EXPECT_FALSE(TabShown("wps"));
  // The Excel host recorded where it is installed, for the set-up program's manifest writer.
  qortest::HostRun installed = qortest::RunHostScript(
      "reg get \"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\EXCEL.EXE\\Path\"\n",
      machine_.Machine(), machine_.Program());
  EXPECT_NE(installed.out.find((machine_.Machine() / "host" / "Excel").string() + "/\n"), std::string::npos)
      << installed.out << installed.err;

  Prepare("form Frm_set_center click Image1(5)\n");
  EXPECT_TRUE(TabShown("wps"));
  EXPECT_TRUE(TabShown("excel"));

  Prepare("form Frm_system_set untick Check1(0)\n");
  EXPECT_FALSE(TabShown("excel"));
  Prepare("form Frm_system_set tick Check1(0)\n");
  EXPECT_TRUE(TabShown("excel"));
}

}  // namespace
}  // namespace setuptest
