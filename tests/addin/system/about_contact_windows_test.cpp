// The about and contact windows, driven as a person would drive them.
#include <gtest/gtest.h>

#include "addin/frame/shell_commands.h"
#include "addin/system/frm_about.h"
#include "addin/system/frm_author.h"
#include "addin/system/system_calls.h"
#include "common/maker_contact.h"
#include "platform/forms/script_driver.h"
#include "platform/system/shell.h"
#include "tests/support/temp_machine.h"

namespace {

using qor::frmAbout;
using qor::Frm_Author;

// The tests click through the about and contact windows with a scripted driver and read the result
// from its log of shown and closed forms. Shell calls are recorded, so a link can be checked by
// its target. Actions are queued before a window is shown, because they are played while it is
// open. An action that cannot be carried out turns up in Failures(), which is why the tests check
// that list as well as the log.
class AboutContactTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  // Declared after the driver it refers to, so it is destroyed first and never outlives it.
  forms::ScopedUiDriver scope{driver};

  AboutContactTest() {
    qor::InstallSystemCalls();
    sys::SetShellRecording(true);
    // The record is shared by the whole process; calls left by an earlier test would upset the
    // counts.
    sys::ClearRecordedShellCalls();
  }
  // Recording is a global switch that would otherwise stay on for tests outside this fixture.
  ~AboutContactTest() override { sys::SetShellRecording(false); }

  void Queue(const std::string& line) {
    std::string error;
    // A fatal assertion in a helper leaves only the helper, so the test itself runs on after a
    // line that could not be queued.
    ASSERT_TRUE(driver.Queue(line, &error)) << line << ": " << error;
  }
};

TEST_F(AboutContactTest, AboutShowsTheVersionAndClosesWithItsButton) {
  frmAbout about;
  std::string caption, version;
  // Load without Show fills the controls without waiting for a click, so the texts can be read
  // with nothing queued.
  about.Load();
  caption = about.Caption();
  version = about.lblVersion.Caption();
  about.Unload();
  // The blank at the end is part of the expected caption.
  EXPECT_EQ(caption, "关于 ");
  EXPECT_EQ(version, "软件版本： 4.0");

  Queue("form frmAbout click Command1");
  qor::ShowAboutBox();
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"form frmAbout shown", "form frmAbout closed"}));
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(AboutContactTest, ArticleLinkOpensThePageAndLeavesTheWindowOpen) {
  Queue("form frmAbout click Label2; click Command1");
  qor::ShowAboutBox();
  auto calls = sys::RecordedShellCalls();
  // Fatal, because the next check indexes the first call.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, "https://www.example.com/morvel/articles/");
  // The window was still there for the close button.
  EXPECT_TRUE(driver.Failures().empty());
  EXPECT_EQ(driver.Lines().back(), "form frmAbout closed");
}

TEST_F(AboutContactTest, ContactLinksCloseAboutBeforeTheContactWindowOpens) {
  for (const char* link : {"Label5", "Label9"}) {
    // The log grows over both rounds, so each round compares only the lines added since this
    // count.
    std::size_t before = driver.Lines().size();
    Queue(std::string("form frmAbout click ") + link);
    // Queued up front, because the contact window opens and closes before ShowAboutBox returns.
    Queue("form Frm_Author click Image1(1)");
    qor::ShowAboutBox();
    std::vector<std::string> lines(driver.Lines().begin() + static_cast<long>(before), driver.Lines().end());
    // The order matters: the about window must be logged as closed before the contact window is
    // shown.
    EXPECT_EQ(lines, (std::vector<std::string>{"form frmAbout shown", "form frmAbout closed",
                                               "form Frm_Author shown", "form Frm_Author closed"}))
        << link;
    EXPECT_TRUE(driver.Failures().empty()) << link;
  }
}

TEST_F(AboutContactTest, ContactWindowClosesOnAClickOnItsSurfaceAndHoldsTheMakersTexts) {
  Frm_Author author;
  // Naming the form itself as the target clicks its surface and not a control.
  Queue("form Frm_Author click Frm_Author");
  author.Show(forms::vbModal);
  EXPECT_FALSE(author.Loaded());
  EXPECT_TRUE(driver.Failures().empty());

  // Its text boxes take no clicks of their own: they are disabled, so the click reaches the window.
  EXPECT_FALSE(author.Text1(0).Enabled());
  EXPECT_EQ(author.Text1(0).Text(),
            "【Morvel工具箱】\r\n   Morvel工具箱支持数据快捷录入，超差(出错)智能提醒，\r\n"
            "快捷生成和打印报告，代替传统的纸质或Excel表格模式，\r\n"
            "将Excel变身为一个信息系统设计工具与运行平台，简洁实\r\n"
            "用，帮助用户低成本快速实现管理无纸化，智能化\r\n");
  // Built from the shared contact constants, so a changed group or address needs no change here.
  EXPECT_NE(author.Text1(1).Text().find(std::string("侧QQ群参与讨论：群号：") + qor::maker::DiscussionGroup + "\r\n"),
            std::string::npos);
  // rfind with position 0 can match only at the very start, which makes this a test for the
  // prefix.
  EXPECT_EQ(author.Text1(2).Text().rfind("【定制联系】\r\n", 0), 0u);
  EXPECT_NE(author.Text1(2).Text().find(std::string("邮箱：") + qor::maker::MailAddress), std::string::npos);
}

}  // namespace
