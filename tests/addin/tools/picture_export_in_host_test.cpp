// The range exported as a picture with the add-in loaded by qorhost, in either host: the file is
// written on the desktop, and the workbooks and shapes the person had are as before.
#include <gtest/gtest.h>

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

}  // namespace
