// qorhost starts itself again with its heap on huge pages where the kernel gives them only when
// asked, keeping its arguments, environment and standard input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/xl/files/xlsx_io.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The kilobytes of the process's memory on huge pages.
long HugePageKilobytes(pid_t pid) {
  const std::string rollup = FileText("/proc/" + std::to_string(pid) + "/smaps_rollup");
  const std::size_t at = rollup.find("AnonHugePages:");
  return at == std::string::npos ? -1 : std::stol(rollup.substr(at + 14));
}

TEST(HugePageStartTest, AHostHoldingALargeWorkbookKeepsItOnHugePages) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer keeps a heap of its own";
#endif
#endif
  if (FileText("/sys/kernel/mm/transparent_hugepage/enabled").find("[madvise]") == std::string::npos)
    GTEST_SKIP() << "this kernel gives huge pages always or never";
  qortest::TempMachine m;
  // 300,000 numbers: about 5 MB of cells.
  const std::string book = (m.Root() / "large.xlsx").string();
  {
    xl::Workbook wb;
    auto ws = std::make_shared<xl::Worksheet>(wb.StyleTablePtr());
    ws->SetNameUnchecked("Sheet1");
    wb.AppendSheet(ws);
    for (long r = 1; r <= 30000; ++r)
      for (long c = 1; c <= 10; ++c) ws->Store().SetValue(r, c, vb::Variant(static_cast<double>(r * c)));
    std::string error;
    ASSERT_TRUE(xl::WriteXlsx(wb, book, xl::xlOpenXMLWorkbook, error)) << error;
  }

  const std::string out = (m.Root() / "out.txt").string();
  std::string program = qortest::QorhostPath().string(), machineOption = "--machine",
              machine = m.Machine().string(), fromInput = "-";
  std::vector<char*> argv{program.data(), machineOption.data(), machine.data(), fromInput.data(), nullptr};
  std::string folder = "QOR_PROGRAM_DIR=" + m.Program().string();
  std::vector<char*> env{folder.data(), nullptr};
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);

  // The host opens the workbook and shows its last cell; while it waits for the next line, its
  // memory is looked at.
  const std::string script = "open \"" + book + "\"\ndump J30000\n";
  EXPECT_EQ(write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  for (int i = 0; i < 1000 && FileText(out).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const long huge = HugePageKilobytes(pid);
  close(input[1]);
  int status = 0;
  waitpid(pid, &status, 0);

  EXPECT_EQ(FileText(out), "300000\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GE(huge, 2048);
}

}  // namespace
