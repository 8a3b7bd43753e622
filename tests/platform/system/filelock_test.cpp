/*
 * Exercises FileLock, which tries once and answers through Held, and WaitingLock, which blocks
 * until the lock is free. ProbeFileAccess looks on from outside the lock. A lock ends with its
 * object or its process, so the inner scopes and the child process decide when each one is
 * released.
 */
#include "platform/system/filelock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/temp_machine.h"

namespace {

TEST(FileLock, ProbeTellsFreeInUseMissingAndDenied) {
  qortest::TempMachine machine;
  auto file = machine.Program() / "QORRepair";
  std::ofstream(file) << "program";
  auto readOnly = machine.Program() / "readonly.txt";
  std::ofstream(readOnly) << "x";
  chmod(readOnly.c_str(), 0444);

  EXPECT_EQ(sys::ProbeFileAccess(file), sys::FileAccess::Free);
  EXPECT_EQ(sys::ProbeFileAccess(machine.Program() / "missing"), sys::FileAccess::Missing);
  EXPECT_EQ(sys::ProbeFileAccess(machine.Program()), sys::FileAccess::Denied);
  // Root passes over the permission bits, so the mode 0444 denies writing only to other users.
  if (geteuid() != 0) {
    EXPECT_EQ(sys::ProbeFileAccess(readOnly), sys::FileAccess::Denied);
  }
  {
    sys::FileLock reader(file, false);
    ASSERT_TRUE(reader.Held());
    EXPECT_EQ(sys::ProbeFileAccess(file), sys::FileAccess::InUse);
    // The second lock is refused at once although both belong to the same process.
    sys::FileLock writer(file, true);
    EXPECT_FALSE(writer.Held());
  }
  EXPECT_EQ(sys::ProbeFileAccess(file), sys::FileAccess::Free);
}

TEST(FileLock, ALockHeldByAnotherProcessIsSeen) {
  qortest::TempMachine machine;
  auto file = machine.Program() / "book.xlsx";
  std::ofstream(file) << "data";
  int toChild[2], toParent[2];
  // The two pipes fix the order without sleeping: the child reports once it has tried to lock,
  // then blocks until the parent has probed.
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    sys::FileLock lock(file);
    char c = lock.Held() ? 'y' : 'n';
    (void)!write(toParent[1], &c, 1);
    (void)!read(toChild[0], &c, 1);  // hold the lock until the parent has looked
    // Leaves without running the destructors and exit handlers copied by fork, so the temporary
    // machine is cleaned up by the parent alone.
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(sys::ProbeFileAccess(file), sys::FileAccess::InUse);
  (void)!write(toChild[1], &c, 1);
  // Only after this wait is the child surely gone, and its lock with it.
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(sys::ProbeFileAccess(file), sys::FileAccess::Free);
}

TEST(WaitingLock, ASecondWriterWaitsForTheFirst) {
  qortest::TempMachine machine;
  for (const auto& [path, target] : {std::pair{machine.Program() / "hive.lock", sys::LockTarget::LockFile},
                                     std::pair{machine.Program(), sys::LockTarget::Folder}}) {
    std::atomic<bool> second = false;
    std::thread waiter;
    {
      const sys::WaitingLock first(path, target);
      EXPECT_TRUE(std::filesystem::exists(path));  // a missing lock file is made
      // C++17 lets no lambda capture structured bindings directly, so path and target are copied
      // under their own names.
      waiter = std::thread([&, path = path, target = target] {
        const sys::WaitingLock lock(path, target);
        second = true;
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_FALSE(second) << path;
    }
    // The join must come after the scope of the first lock, or this thread would wait for a waiter
    // that waits for it.
    waiter.join();
    EXPECT_TRUE(second) << path;
  }
}

TEST(WaitingLock, AFolderThatCannotBeOpenedHoldsNothing) {
  qortest::TempMachine machine;
  const sys::WaitingLock missing(machine.Program() / "no such folder", sys::LockTarget::Folder);
  // If the first object held anything, this second one would block forever.
  const sys::WaitingLock again(machine.Program() / "no such folder", sys::LockTarget::Folder);
  EXPECT_FALSE(std::filesystem::exists(machine.Program() / "no such folder"));
}

}  // namespace
