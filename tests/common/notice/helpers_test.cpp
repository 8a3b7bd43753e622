// The file dialog, the file tests, path helpers, window helpers, the random code and the
// reachability test.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "common/file_helpers.h"
#include "common/random_code.h"
#include "common/reachability.h"
#include "common/window_helpers.h"
#include "platform/forms/script_driver.h"
#include "platform/system/filelock.h"
#include "tests/support/temp_machine.h"

namespace qor {
namespace {

// The member order matters: scope refers to driver, and members are destroyed in reverse, so the
// driver outlives its registration.
class FileDialogTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
};

TEST_F(FileDialogTest, OneFileGivesItsPathSeveralGiveFolderAndNames) {
  // Queued answers are used up in order, one per dialog. The three answers serve the first three
  // calls, and the fourth call finds the queue empty.
  ASSERT_TRUE(driver.Queue("pick /data/QORBase.db"));
  ASSERT_TRUE(driver.Queue("pick /data/a.db /data/b.db"));
  ASSERT_TRUE(driver.Queue("pick cancel"));
  EXPECT_EQ(ShowFileDialog(false, "选择", "文件(*.db)|*.db", "", "", "/data"), "/data/QORBase.db");
  // The explicit length keeps the NULs, which would otherwise end the literal at "/data". It
  // counts 5 + 1 + 4 + 1 + 4 = 15 bytes: the folder and two names with a NUL between them.
  EXPECT_EQ(ShowFileDialog(false, "选择", "文件(*.db)|*.db", "", "", ""),
            std::string("/data\0a.db\0b.db", 15));
  EXPECT_EQ(ShowFileDialog(true, "保存", "", "备份.db", "", ""), "");
  EXPECT_EQ(ShowFileDialog(false, "选择", "", "", "", ""), "");  // nothing queued: cancelled
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(FileDialogTest, OverlongInitialNameIsRefusedWithoutADialog) {
  // The refused call must leave this answer in the queue. The last call of the test picks it up,
  // which proves that no dialog was opened in between.
  ASSERT_TRUE(driver.Queue("pick /data/x.db"));
  std::string longName;
  // The limit counts characters, not bytes: 名 takes 3 bytes in UTF-8, so 951 of them are 2853
  // bytes. Cutting 3 bytes later leaves 950 characters.
  for (int i = 0; i < 951; ++i) longName += "名";
  EXPECT_EQ(ShowFileDialog(false, "选择", "", longName, "", ""), "");
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "Filename Length Overflow");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱 - FileDialog Function");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbExclamation);
  // 950 characters still fit.
  longName.resize(longName.size() - 3);
  EXPECT_EQ(ShowFileDialog(false, "选择", "", longName, "", ""), "/data/x.db");
}

TEST(PathHelpers, FileNameAndExtension) {
  struct Case {
    const char* path;
    const char* name;
    const char* extension;
  };
  // The name is what follows the last slash, and the extension is what follows the last dot of
  // that name. The dot in the folder "/a.b" therefore doesn't count, a closing dot gives no
  // extension, and 数据.备份.db gives "db". Upper and lower case are kept.
  const Case cases[] = {
      {"/a.b/file", "file", ""},
      {"/dir/report.XLSX", "report.XLSX", "XLSX"},
      {"name.", "name.", ""},
      {"noextension", "noextension", ""},
      {"/dir/", "", ""},
      {"file.txt", "file.txt", "txt"},
      {"/dir/数据.备份.db", "数据.备份.db", "db"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileNameOfPath(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
  }
}

TEST(FileTests, OnlyAFileExists) {
  qortest::TempMachine machine;
  const auto file = machine.Root() / "数据.db";
  std::ofstream(file) << "x";
  EXPECT_TRUE(qor::FileExists(file));
  EXPECT_TRUE(qor::FileExists(file.string()));
  // A folder exists on disk but is not a file, so it gives false.
  EXPECT_FALSE(qor::FileExists(machine.Root()));
  EXPECT_FALSE(qor::FileExists(machine.Root() / "missing.db"));
  // Going below a regular file is an error for the file system; the helper has to turn it into
  // false and not throw.
  EXPECT_FALSE(qor::FileExists(file / "below a file"));
  EXPECT_FALSE(qor::FileExists(""));
}

TEST(FileTests, LockedAndInUse) {
  qortest::TempMachine machine;
  auto file = machine.Root() / "data.db";
  auto missing = machine.Root() / "missing.db";
  std::ofstream(file) << "x";
  // The two tests differ for a missing file: it counts as locked but not as in use. A true from
  // IsFileLocked alone therefore doesn't prove that somebody holds the file.
  EXPECT_TRUE(IsFileLocked(missing.string()));
  EXPECT_FALSE(IsFileInUse(missing.string()));
  EXPECT_FALSE(IsFileLocked(file.string()));
  EXPECT_FALSE(IsFileInUse(file.string()));
  {
    // The lock lasts until the end of this block; the check after it shows that both the lock and
    // its effect are gone.
    sys::FileLock held(file);
    ASSERT_TRUE(held.Held());
    EXPECT_TRUE(IsFileLocked(file.string()));
    EXPECT_TRUE(IsFileInUse(file.string()));
  }
  EXPECT_FALSE(IsFileLocked(file.string()));
}

TEST(WindowHelpers, FocusFrameStandsOneBorderRoundTheControl) {
  forms::Form f("Frm_x");
  forms::TextBox text{&f, "Text1"};
  forms::Shape frame{&f, "Shape1"};
  // The frame stands 15 twips outside on every side: 720 - 15 = 705 and 1196 - 15 = 1181. The
  // sizes grow by both borders: 4975 + 30 = 5005 and 400 + 30 = 430.
  text.Move(720, 1196, 4975, 400);
  PlaceFocusFrame(frame, text);
  EXPECT_EQ(frame.Left, 705);
  EXPECT_EQ(frame.Top, 1181);
  EXPECT_EQ(frame.Width, 5005);
  EXPECT_EQ(frame.Height, 430);
}

TEST(RandomCode, StaysWithinSixDigitsAndVaries) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int code = MakeRandomCode();
    ASSERT_GE(code, 100000);
    ASSERT_LE(code, 999999);
    seen.insert(code);
  }
  // Some repeats are normal: 2000 draws from 900,000 codes give about two on average. The bound of
  // 1900 leaves ample room for chance and still catches a generator that repeats itself.
  EXPECT_GT(seen.size(), 1900u);
}

TEST(Reachability, LastHostDecides) {
  struct Case {
    const char* hosts;
    bool reachable;
  };
  // Hosts are separated by semicolons. A failing host before a good one does no harm, while a good
  // one before a failing one doesn't help. The .invalid ending is reserved and doesn't resolve, so
  // these cases need no outside network.
  const Case cases[] = {
      {"127.0.0.1", true},
      {"localhost", true},
      {"no-such-host.invalid", false},
      {"no-such-host.invalid;127.0.0.1", true},
      {"127.0.0.1;no-such-host.invalid", false},
      {"", false},
      {"-c 1 127.0.0.1", false},  // taken as a name, never as options of a program
  };
  for (const auto& c : cases) EXPECT_EQ(IsHostReachable(c.hosts), c.reachable) << c.hosts;
}

}  // namespace
}  // namespace qor
