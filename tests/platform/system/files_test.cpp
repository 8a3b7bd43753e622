#include "platform/system/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;

using qortest::FileBytes;

TEST(WriteFileAtomically, ReplacesTheWholeFileKeepingItsPermissionsOrLeavesItAlone) {
  qortest::TempMachine machine;
  fs::path file = machine.Program() / "TimeData.db";
  std::error_code ec;
  ASSERT_TRUE(sys::WriteFileAtomically(file, std::string("a\0b", 3), ec)) << ec.message();
  EXPECT_EQ(FileBytes(file), std::string("a\0b", 3));
  chmod(file.c_str(), 0600);
  ASSERT_TRUE(sys::WriteFileAtomically(file, "new", ec));
  EXPECT_EQ(FileBytes(file), "new");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_FALSE(sys::WriteFileAtomically(machine.Program() / "no" / "file", "x", ec));
  EXPECT_TRUE(ec);
  // A folder in the way cannot be replaced: the folder stays, no temporary file is left.
  fs::create_directory(machine.Program() / "dir");
  EXPECT_FALSE(sys::WriteFileAtomically(machine.Program() / "dir", "x", ec));
  EXPECT_TRUE(fs::is_directory(machine.Program() / "dir"));
  std::size_t entries = std::distance(fs::directory_iterator(machine.Program()), fs::directory_iterator());
  EXPECT_EQ(entries, 2u);
}

// Only files put in place in the covered folder wait for the flush (files elsewhere, such as the
// settings, are flushed at once); they are whole and in place at once, nothing is left beside them,
// and the scopes nest.
TEST(DeferredFlush, FilesOfTheCoveredFolderWaitAndAreInPlaceAtOnce) {
  qortest::TempMachine machine;
  const fs::path out = machine.Root() / "out";
  fs::create_directories(out);
  const fs::path a = out / "a.xlsx", b = out / "b.xlsx";
  std::error_code ec;
  ASSERT_TRUE(sys::WriteFileAtomically(a, "old", ec));
  EXPECT_FALSE(sys::DeferredFlush::Defers(a));
  {
    sys::DeferredFlush run;
    EXPECT_FALSE(sys::DeferredFlush::Defers(a));
    run.Cover(machine.Root() / "out" / "." );
    EXPECT_TRUE(sys::DeferredFlush::Defers(a));
    EXPECT_FALSE(sys::DeferredFlush::Defers(machine.Program() / "TimeData.db"));
    ASSERT_TRUE(sys::WriteFileAtomically(a, "new", ec)) << ec.message();
    EXPECT_EQ(FileBytes(a), "new");
    {
      sys::DeferredFlush inner;
      EXPECT_TRUE(sys::DeferredFlush::Defers(b));
      const fs::path finished = out / ".b.tmp";
      std::ofstream(finished) << "bee";
      ASSERT_TRUE(sys::ReplaceWithFinishedFile(finished, b, ec)) << ec.message();
    }
    EXPECT_EQ(FileBytes(b), "bee");
    run.Flush();
    EXPECT_FALSE(sys::WriteFileAtomically(out / "no" / "file", "x", ec));
  }
  EXPECT_FALSE(sys::DeferredFlush::Defers(a));
  std::size_t entries = std::distance(fs::directory_iterator(out), fs::directory_iterator());
  EXPECT_EQ(entries, 2u);
}

}  // namespace
