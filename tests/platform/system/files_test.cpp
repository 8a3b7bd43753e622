#include "platform/system/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/system/file_beside.h"
#include "platform/system/temporary_file.h"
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

namespace {

mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Sets the process's umask while it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : before_(::umask(mask)) {}
  ~Umask() { ::umask(before_); }

 private:
  mode_t before_;
};

}  // namespace

// A new file takes the mode the umask gives (as the shell makes one); a replaced file keeps its
// mode, owner and group whatever the umask.
TEST(WriteFileAtomically, NewFilesTakeTheUmaskAndReplacedOnesKeepModeAndOwner) {
  qortest::TempMachine machine;
  std::error_code ec;
  for (const mode_t mask : {mode_t{077}, mode_t{027}, mode_t{002}}) {
    const Umask umask(mask);
    const fs::path file = machine.Root() / ("new-" + std::to_string(mask));
    ASSERT_TRUE(sys::WriteFileAtomically(file, "x", ec)) << ec.message();
    EXPECT_EQ(ModeOf(file), 0666 & ~mask) << std::oct << mask;
  }
  const Umask umask(077);
  const fs::path kept = machine.Root() / "kept";
  std::ofstream(kept) << "old";
  ASSERT_EQ(::chmod(kept.c_str(), 0664), 0);
  // Root gives the file to another owner to see it kept; anyone else keeps their own.
  const bool root = ::geteuid() == 0;
  if (root) ASSERT_EQ(::chown(kept.c_str(), 4321, 4322), 0);
  ASSERT_TRUE(sys::WriteFileAtomically(kept, "new", ec)) << ec.message();
  EXPECT_EQ(FileBytes(kept), "new");
  EXPECT_EQ(ModeOf(kept), 0664u);
  struct stat st {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, root ? 4321u : ::geteuid());
  if (root) EXPECT_EQ(st.st_gid, 4322u);
}

// The file beside a name of the longest length a folder takes keeps within it, and a link in the
// place of the file is replaced, never written through.
TEST(WriteFileAtomically, TakesTheLongestNameAndReplacesALinkWithoutWritingThroughIt) {
  qortest::TempMachine machine;
  std::error_code ec;
  const fs::path longest = machine.Root() / (std::string(250, 'n') + ".xlsx");
  ASSERT_EQ(longest.filename().string().size(), 255u);
  ASSERT_TRUE(sys::WriteFileAtomically(longest, "x", ec)) << ec.message();
  EXPECT_EQ(FileBytes(longest), "x");

  const fs::path outside = machine.Root() / "outside", link = machine.Root() / "link";
  std::ofstream(outside) << "mine";
  fs::create_symlink(outside, link);
  ASSERT_TRUE(sys::WriteFileAtomically(link, "new", ec)) << ec.message();
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(FileBytes(link), "new");
  EXPECT_EQ(FileBytes(outside), "mine");
}

// A file whose mode withholds writing from its owner is marked read-only whoever runs the program,
// root included, and is not replaced; its folder's own mode does not count.
TEST(IsMarkedReadOnly, ReadsTheModeNotWhetherAWriteWouldSucceed) {
  qortest::TempMachine machine;
  const fs::path file = machine.Root() / "master.xlsx", link = machine.Root() / "link.xlsx";
  std::ofstream(file) << "old";
  fs::create_symlink(file, link);
  EXPECT_FALSE(sys::IsMarkedReadOnly(file));
  EXPECT_FALSE(sys::IsMarkedReadOnly(machine.Root() / "missing"));
  for (const mode_t mode : {0444, 0466, 0400, 0000}) {
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    EXPECT_TRUE(sys::IsMarkedReadOnly(file)) << std::oct << mode;
    EXPECT_TRUE(sys::IsMarkedReadOnly(link)) << std::oct << mode;
    std::error_code ec;
    EXPECT_FALSE(sys::WriteFileAtomically(file, "new", ec)) << std::oct << mode;
    EXPECT_EQ(ec, std::errc::permission_denied);
    const fs::path finished = machine.Root() / "finished.xlsx";
    std::ofstream(finished) << "new";
    EXPECT_FALSE(sys::ReplaceWithFinishedFile(finished, file, ec)) << std::oct << mode;
    EXPECT_EQ(ec, std::errc::permission_denied);
    EXPECT_EQ(ModeOf(file), mode);
  }
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(FileBytes(file), "old");
  EXPECT_FALSE(sys::IsMarkedReadOnly(file));
}

// Only a regular file of the size asked for is read: a named pipe is not waited on, a device not
// read to its end.
TEST(ReadRegularFile, ReadsOnlyARegularFileOfBoundedSize) {
  qortest::TempMachine machine;
  const fs::path file = machine.Root() / "p.png", pipe = machine.Root() / "pipe.png",
                 device = machine.Root() / "zero.png";
  std::ofstream(file) << "12345";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", device);
  std::string bytes;
  EXPECT_TRUE(sys::ReadRegularFile(file, bytes, 5));
  EXPECT_EQ(bytes, "12345");
  EXPECT_FALSE(sys::ReadRegularFile(file, bytes, 4));
  EXPECT_EQ(errno, EFBIG);
  for (const fs::path& other : {pipe, device, machine.Root()}) {
    EXPECT_FALSE(sys::ReadRegularFile(other, bytes)) << other;
    EXPECT_EQ(errno, EINVAL) << other;
  }
  EXPECT_FALSE(sys::ReadRegularFile(machine.Root() / "missing", bytes));
}

// A name from a stored list is joined to its folder only when it names a file of that folder.
TEST(NamesFileInFolder, RefusesSeparatorsClimbsAndAbsoluteNames) {
  const std::pair<const char*, bool> cases[] = {
      {"p.png", true},         {"模板 1.xltx", true}, {"", false},          {"..", false},
      {"../outside.png", false}, {"a/b.png", false},  {"a\\b.png", false}, {"/etc/passwd", false},
      {"..\\x.png", false},
  };
  for (const auto& [name, names] : cases) EXPECT_EQ(sys::NamesFileInFolder(name), names) << name;
}

namespace {

// A copy of a template takes the umask's mode whatever the template's, or the mode of the file it
// replaces; a link at its name is replaced, never written through; a file marked read-only stays, and
// so does the name of one whose copy failed.
TEST(CopyFileBeside, TakesThePersonsPermissionsReplacesLinksAndKeepsReadOnlyFiles) {
  qortest::TempMachine machine;
  const fs::path dir = machine.Root() / "out";
  fs::create_directories(dir);
  const fs::path from = dir / "template.docx";
  std::ofstream(from) << "template";
  ASSERT_EQ(::chmod(from.c_str(), 0644), 0);
  std::error_code ec;
  const Umask umask(077);
  const fs::path fresh = dir / "甲班.docx";
  ASSERT_TRUE(sys::CopyFileBeside(from, fresh, ec)) << ec.message();
  EXPECT_EQ(FileBytes(fresh), "template");
  EXPECT_EQ(ModeOf(fresh), 0600u);

  const fs::path shared = dir / "乙班.docx";
  std::ofstream(shared) << "old";
  ASSERT_EQ(::chmod(shared.c_str(), 0640), 0);
  ASSERT_TRUE(sys::CopyFileBeside(from, shared, ec)) << ec.message();
  EXPECT_EQ(ModeOf(shared), 0640u);

  const fs::path link = dir / "丙班.docx", pointed = machine.Root() / "elsewhere.docx";
  fs::create_symlink(pointed, link);
  ASSERT_TRUE(sys::CopyFileBeside(from, link, ec)) << ec.message();
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(pointed));

  ASSERT_EQ(::chmod(fresh.c_str(), 0444), 0);
  std::ofstream(from) << "again";
  EXPECT_FALSE(sys::CopyFileBeside(from, fresh, ec));
  EXPECT_EQ(ec, std::errc::permission_denied);
  EXPECT_EQ(FileBytes(fresh), "template");
  EXPECT_FALSE(sys::CopyFileBeside(machine.Root() / "missing", shared, ec));
  EXPECT_EQ(FileBytes(shared), "template");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 4u) << "a file left beside";  // the template and the three copies, nothing beside
}

// A file beside that is not put in place goes again.
TEST(FileBeside, LeavesNothingWhenNotCommitted) {
  qortest::TempMachine machine;
  const fs::path dir = machine.Root() / "out";
  fs::create_directories(dir);
  const fs::path target = dir / "MyPic.PNG";
  {
    sys::FileBeside aside(target, ".PNG");
    ASSERT_TRUE(aside.Ok());
    ASSERT_TRUE(aside.Write("half"));
    EXPECT_EQ(aside.Path().parent_path(), dir);
    EXPECT_EQ(aside.Path().extension(), ".PNG");
  }
  EXPECT_TRUE(fs::is_empty(dir));
  sys::FileBeside nowhere(machine.Root() / "no folder" / "x.png");
  EXPECT_FALSE(nowhere.Ok());
  EXPECT_FALSE(nowhere.Commit());
}

// A folder whose mode lets no one write into it takes no new file and keeps the files it holds,
// root running the program included; given the write back, it takes them again.
TEST(FileBeside, AFolderMarkedReadOnlyTakesNoFile) {
  qortest::TempMachine machine;
  const fs::path dir = machine.Root() / "out";
  fs::create_directories(dir);
  std::ofstream(dir / "kept.xlsx") << "mine";
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  std::error_code ec;
  EXPECT_FALSE(sys::WriteFileAtomically(dir / "new.xlsx", "x", ec));
  EXPECT_EQ(ec, std::errc::permission_denied);
  EXPECT_FALSE(sys::WriteFileAtomically(dir / "kept.xlsx", "x", ec));
  sys::FileBeside aside(dir / "MyPic.PNG", ".PNG");
  EXPECT_FALSE(aside.Ok());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_EQ(FileBytes(dir / "kept.xlsx"), "mine");
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  EXPECT_TRUE(sys::WriteFileAtomically(dir / "new.xlsx", "x", ec)) << ec.message();
}

// A temporary file of the program's own lies alone in a new folder only its process may enter, two
// of one name never meet, and the folder goes with whatever is in it, the file moved away or not.
TEST(TemporaryFile, LiesAloneInAPrivateFolderThatGoesWithIt) {
  const qortest::TempMachine machine;
  fs::path folder, moved = machine.Root() / "moved.pdf";
  {
    sys::TemporaryFile one("pages.pdf", machine.Root()), two("pages.pdf", machine.Root());
    ASSERT_TRUE(one.Ok()) << one.Error().message();
    ASSERT_TRUE(two.Ok()) << two.Error().message();
    folder = one.Path().parent_path();
    EXPECT_NE(folder, two.Path().parent_path());
    EXPECT_EQ(folder.parent_path(), machine.Root());
    EXPECT_EQ(one.Path().filename(), "pages.pdf");
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat(one.Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_TRUE(one.Write("drawn"));
    one.Close();
    EXPECT_FALSE(one.Write("more"));
    EXPECT_EQ(qortest::FileBytes(one.Path()), "drawn");
    fs::rename(two.Path(), moved);
  }
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(moved));
  for (const auto& entry : fs::directory_iterator(machine.Root()))
    EXPECT_NE(entry.path().filename().string().rfind("qor-", 0), 0u) << entry.path();
}

}  // namespace
