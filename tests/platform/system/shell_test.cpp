/*
 * Tests opening targets and running programs through the shell layer. With recording on, as the
 * fixture sets it, each call's verb, target and result are kept for comparison; with recording
 * off, a real program runs and the file it writes shows which arguments reached it. Recording, the
 * recorded calls and the observer are shared by the process, so tests must put them back.
 */
#include "platform/system/shell.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "tests/support/temp_machine.h"

namespace {

// Waits until the started process has ended, at most ten seconds. The shell layer reaps its
// children itself, so the process is watched through a pidfd: it reports the end whether or not
// the child has been reaped yet, and a pid that is gone already has ended.
bool WaitForExit(int pid) {
  // Called by number because older C libraries have no wrapper for it.
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // ESRCH means that no such process is left, so it has ended; any other error leaves the end
  // unknown and counts as a failure.
  if (fd < 0) return errno == ESRCH;
  pollfd watch{fd, POLLIN, 0};
  // A pidfd becomes readable when its process ends. Poll then returns 1, against 0 at the timeout
  // and -1 on an error.
  const bool ended = poll(&watch, 1, 10000) == 1;
  close(fd);
  return ended;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::SetShellRecording(true);
    // Cleared before and after, so no test counts the calls of another.
    sys::ClearRecordedShellCalls();
  }
  void TearDown() override {
    sys::ClearRecordedShellCalls();
    sys::SetShellRecording(false);
  }
  qortest::TempMachine machine;
};

TEST_F(ShellTest, OpenSucceedsForAddressesAndExistingPathsOnly) {
  auto file = machine.Program() / "help.chm";
  std::ofstream(file) << "x";
  struct Case { std::string verb, target; int expected; };
  // Addresses start whatever characters they hold, while a path must exist. The verb ignores case,
  // a drive letter with a colon does not make an address, and "print" is refused even for an
  // existing file.
  const Case cases[] = {
      {"", "https://example.com/a?b=1&c=$(rm -rf ~)", sys::kShellStarted},
      {"open", "mailto:someone@example.com", sys::kShellStarted},
      {"Open", file.string(), sys::kShellStarted},
      {"", machine.Program().string(), sys::kShellStarted},
      {"open", (machine.Program() / "QORRepair").string(), sys::kShellFileNotFound},
      {"", "C:relative-drive-path", sys::kShellFileNotFound},
      {"", "", sys::kShellFileNotFound},
      {"print", file.string(), sys::kShellNoAssociation},
  };
  std::size_t observed = 0;
  sys::SetShellObserver([&](const sys::ShellCall&) { ++observed; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verb + " " + c.target);
    EXPECT_EQ(sys::ShellExecute(c.verb, c.target), c.expected);
  }
  auto calls = sys::RecordedShellCalls();
  // Failed calls are observed and recorded as well, so both counts equal the number of cases.
  EXPECT_EQ(observed, std::size(cases));
  ASSERT_EQ(calls.size(), std::size(cases));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].verb, cases[i].verb);
    EXPECT_EQ(calls[i].target, cases[i].target);
    EXPECT_EQ(calls[i].result, cases[i].expected);
  }
  // The observer refers to the local counter and must be taken off before that goes out of scope.
  sys::SetShellObserver(nullptr);
}

TEST_F(ShellTest, RunRecordsTheArgumentListAndFailsForAMissingProgram) {
  std::vector<std::string> argv = {"sh", "-c", "echo; touch /tmp/should-not-exist"};
  int task = sys::RunProgram(argv, sys::WindowStyle::MaximizedFocus);
  EXPECT_GT(task, 0);
  // A missing program and an empty list both give 0 but are still recorded, which makes three
  // calls.
  EXPECT_EQ(sys::RunProgram({(machine.Program() / "QORRepair").string()}), 0);
  EXPECT_EQ(sys::RunProgram({}), 0);
  auto calls = sys::RecordedShellCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].verb, "run");
  EXPECT_EQ(calls[0].target, "sh");
  EXPECT_EQ(calls[0].argv, argv);
  EXPECT_EQ(calls[0].style, sys::WindowStyle::MaximizedFocus);
  EXPECT_EQ(calls[1].result, 0);
}

TEST(ShellRun, StartsTheProgramWithItsArgumentsUnparsed) {
  qortest::TempMachine machine;
  sys::SetShellRecording(false);
  auto out = machine.Root() / "out.txt";
  // The argument holds shell syntax; it must arrive as one literal argument.
  std::string arg = "a b; echo injected";
  // After the script, the second "sh" becomes $0, so arg is $1 and the output path $2.
  int task = sys::RunProgram({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", arg, out.string()});
  ASSERT_GT(task, 0);
  // Reading before the program has ended could find the file missing or half written.
  ASSERT_TRUE(WaitForExit(task));
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, arg);
  EXPECT_TRUE(sys::RecordedShellCalls().empty());
}

}  // namespace
