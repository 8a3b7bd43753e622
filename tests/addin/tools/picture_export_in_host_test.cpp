// The range exported as a picture with the add-in loaded by qorhost, in either host: the file is
// written on the desktop, and the workbooks and shapes the person had are as before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/platform/hostapp/host_process.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/file_bytes.h"

namespace {

class PictureExportInHostTest : public qortest::AddinInHostFixture {};

TEST_F(PictureExportInHostTest, TheSelectedBlockIsWrittenAsAJpegInEitherHost) {
  // WPS lists the add-in under its own key, which the set-up program writes.
  RunScript("reg set HKEY_CURRENT_USER\\Software\\Kingsoft\\Office\\ET\\Addins\\QORTools.QORTool\\LoadBehavior"
            " 3 REG_DWORD\n");
  for (const char* hostName : {"excel", "wps"}) {
    const std::string out = RunLines(
        "new\npaste B2 a\tb\tc|1\t2\t3|x\ty\tz|4\t5\t6|p\tq\tr\nselect B2:D6\n"
        "form Frm_CelltoPicture click Command1\nclick Button436\nshapes\n",
        {"file written", "shape", "msgbox"}, {"--host", hostName});
    const std::string written = "file written ";
    ASSERT_EQ(out.rfind(written, 0), 0u) << hostName << "\n" << out;
    const std::string path = out.substr(written.size(), out.find('\n') - written.size());
    EXPECT_EQ(path.substr(path.size() - 9), "MyPic.JPG") << hostName;
    EXPECT_EQ(qortest::FileBytes(path).substr(0, 3), "\xFF\xD8\xFF") << hostName;
    EXPECT_EQ(out.find("shape "), std::string::npos) << hostName << "\n" << out;
    EXPECT_EQ(out.find("msgbox"), std::string::npos) << hostName << "\n" << out;
    std::filesystem::remove(path);
  }
}

// Under umask 077 the picture is the person's own (0600); a MyPic.PNG the person marked read-only is
// kept and named without the replace question; a link left at the name (dangling) is asked about and
// replaced, never written through.
TEST_F(PictureExportInHostTest, AReadOnlyTargetIsKeptAndALinkAtTheNameIsReplacedNotWrittenThrough) {
  const mode_t before = ::umask(077);
  const std::filesystem::path desktop = m.Machine() / "Desktop", picture = desktop / "MyPic.PNG";
  const std::filesystem::path pointed = m.Root() / "elsewhere.png";
  std::filesystem::create_directories(desktop);
  // The dialog comes back after a refusal: the person closes it then.
  const auto exportPng = [](const char* then) {
    return std::string("new\npaste B2 a\tb|1\t2\nselect B2:C3\nform Frm_CelltoPicture choose Combo1 PNG; click Command1") +
           then + "\nclick Button436\n";
  };
  std::filesystem::create_symlink(pointed, picture);
  std::string out = RunLines("answer yes 这个文件已经存在\n" + exportPng(""), {"file written", "msgbox"});
  EXPECT_EQ(out, "msgbox [Morvel工具箱] " + picture.string() + "\\n\\n这个文件已经存在是否覆盖? -> yes\n"
                 "file written " + picture.string() + "\n");
  EXPECT_FALSE(std::filesystem::is_symlink(picture));
  EXPECT_FALSE(std::filesystem::exists(pointed));
  EXPECT_EQ(qortest::FileBytes(picture).substr(0, 4), "\x89PNG");
  struct stat st {};
  ASSERT_EQ(::stat(picture.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_EQ(::chmod(picture.c_str(), 0444), 0);
  const std::string kept = qortest::FileBytes(picture);
  out = RunLines(exportPng("; click Command2"), {"file written", "msgbox"});
  EXPECT_EQ(out, "msgbox [Morvel工具箱] 以下文件是只读文件，已保留原文件，未导出：\\nMyPic.PNG -> ok (default)\n");
  EXPECT_TRUE(qortest::FileBytes(picture) == kept);
  ::umask(before);
}

}  // namespace
