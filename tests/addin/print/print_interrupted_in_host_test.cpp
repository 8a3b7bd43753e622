// Printing that a person interrupts or the printer refuses, with the add-in loaded by qorhost: the
// batch print list's workbook closed while the run lets messages through, a spool that refuses the
// picture's job, and the workbook closed during 当前页面's wait for the page breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/addin/pictures/picture_files.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;

class PrintInterruptedInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    // Pictures print on a temporary sheet (position 8), all copies at once (position 7).
    Ini("printset", "checkvalue", "011111010");
    qortest::DrawPicture(picture, 80, 60);
  }
  // A new workbook whose sheet 批量打印 lists the picture (添加文件).
  std::string ListLines() const { return "new\npick " + picture.string() + "\nclick Button331\n"; }
  // The number of print jobs the run printed.
  static long Jobs(const std::string& out) {
    long jobs = 0;
    for (std::size_t at = out.find("\nprint "); at != std::string::npos; at = out.find("\nprint ", at + 1)) ++jobs;
    return jobs;
  }

  fs::path picture = m.Root() / "files" / "p.png";
};

// The list's workbook closed while the run lets messages through: the host goes on. Closed before
// the picture row, the picture is not printed (through no other open workbook either) and counts for
// nothing; closed during the printer's own pause after the job, the picture counts.
TEST_F(PrintInterruptedInHostTest, TheListWorkbookClosedDuringTheRunEndsItCleanly) {
  const struct {
    int yield;
    bool another;  // a workbook opened before the list's
    long jobs;
  } cases[] = {{1, false, 0}, {1, true, 0}, {2, false, 1}};
  for (const auto& c : cases) {
    const qortest::HostRun run = RunScript(std::string(c.another ? "new\n" : "") + ListLines() + "atyield " +
                                           std::to_string(c.yield) + " close\nclick Button333\n");
    const std::string what = "yield " + std::to_string(c.yield) + (c.another ? " with another workbook" : "");
    ASSERT_EQ(run.status, 0) << what << run.err << run.out;
    EXPECT_EQ(Jobs(run.out), c.jobs) << what << run.out;
    EXPECT_NE(run.out.find("notice   打印完毕，共成功打印文件" + std::to_string(c.jobs) + "份\n"), std::string::npos)
        << what << run.out;
  }
}

// A spool that cannot take the picture's job: the row fails and is not counted.
TEST_F(PrintInterruptedInHostTest, APictureWhosePrintJobIsRefusedIsMarkedFailed) {
  std::ofstream(m.Machine() / "spool") << "not a folder";
  const qortest::HostRun run = RunScript(ListLines() + "click Button333\ndump B2\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(Jobs(run.out), 0) << run.out;
  EXPECT_NE(run.out.find("notice   打印完毕，共成功打印文件0份\n打印失败\n"), std::string::npos) << run.out;
}

// 当前页面 with the workbook closed while the host lays out the page breaks, plain and as an overlay
// print, with and without another workbook open: the host goes on and nothing is printed.
TEST_F(PrintInterruptedInHostTest, TheWorkbookClosedDuringTheCurrentPageWaitPrintsNothing) {
  for (const char* another : {"", "new\npaste A1 x|y|z\nselect A2\n"})
    for (const char* overlay : {"", "tick Check3(0); "}) {
      const std::string what = std::string(*another ? "another workbook, " : "") + (*overlay ? "overlay" : "plain");
      const qortest::HostRun run = RunScript(
          std::string(another) + "new\npaste A1 1|2|3\nselect A2\natyield 1 close\n"
          "form Frm_print_both click Check2(3); " + overlay + "click Command1(0); click Command1(1)\n"
          "click Button31\nnew\ndump A1\n");
      ASSERT_EQ(run.status, 0) << what << run.err << run.out;
      EXPECT_EQ(Jobs(run.out), 0) << what << run.out;
      EXPECT_EQ(run.out.find("打印的页码为"), std::string::npos) << what << run.out;
    }
}

}  // namespace
