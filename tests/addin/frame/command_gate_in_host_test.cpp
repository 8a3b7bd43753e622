// The command gate in front of the ribbon commands, with the add-in loaded by qorhost: the
// preconditions, the help articles on a Ctrl-click and the start-up login.
#include <gtest/gtest.h>

#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/vb/convert.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/addin_in_host.h"

namespace {

const std::string kNoWorkbook = "msgbox [Morvel工具箱] 请先打开一个工作簿，再执行本命令 -> ok (default)\n";
const std::string kEditing = "msgbox [Morvel工具箱] 请先退出单元格编辑状态，再执行本命令 -> ok (default)\n";
// The system page of Button10, closed as its close box closes it.
const std::string kSystemPage = "form Frm_system shown\nform Frm_system closed\n";
// The backup command when its file picker is cancelled.
const std::string kBackupCancelled = "picker [选择备份文件] -> cancel\ntimedbox [提示] 没有选择文件\n";
const std::string kArticle = "shell open https://www.example.com/morvel/help/article";
const std::string kToggleShownPressed = "toggleButton Button09 \"登录网络\" pressed\n";

class CommandGateInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    qor::RuntimeState() = {};  // the paths of this test's program folder
    AddinInHostFixture::SetUp();
  }
  // What the person saw, less the lines of the hidden work-area window and of the ribbon (but for
  // the network toggle's).
  std::string Run(const std::string& script) { return qortest::SeenInHost(m, script, "Button09"); }
  static std::string Toggle(bool pressed) {
    return pressed ? "    " + kToggleShownPressed : "    toggleButton Button09 \"登录网络\"\n";
  }
};

TEST_F(CommandGateInHostTest, RefusedGateRunsNothingAndLeavesTheRibbonAsItWas) {
  // A toggle the gate refuses stays drawn flipped: nothing asks the add-in for its state again.
  const std::string seen = Run(
      "click Button10\n"
      "key ctrl down\nclick Button13\nkey ctrl up\n"
      "click Button09\nribbon\n"
      "new\nedit on\nclick Button10\nribbon\n"
      "edit off\nclick Button10\nribbon\n");
  EXPECT_EQ(seen, kNoWorkbook + kNoWorkbook + kNoWorkbook + Toggle(true) + kEditing + Toggle(true) + kSystemPage +
                      Toggle(false));
  // The refusals stopped before the version stamps; the passed command stamped them.
  EXPECT_EQ(qor::DecryptSettingText(qor::ReadSettingsValue(qor::MailSecurityRow, 4)), "4");
  EXPECT_EQ(vb::CStr(qor::ReadSettingsRegistryValue(qor::settings_value::qorvision)), "4");
}

TEST_F(CommandGateInHostTest, CtrlClickOpensTheHelpArticleAfterTheGate) {
  const std::string seen = Run(
      "new\nkey ctrl down\n"
      "click Button09\n"      // its article; the toggle is released and the ribbon refreshed
      "click Button161\nribbon\n"  // its article ends the command without a refresh
      "click Button13\nribbon\n"   // this article is followed by the refresh
      "click Button14\n"           // no article: the command runs
      "key ctrl up\nclick Button13\n");
  // Button14 then starts the set-up program (its notice and the program folder when it cannot),
  // and the plain Button13 asks for the backup file.
  const std::string program = m.Program().string();
  EXPECT_EQ(seen, kArticle + "20.html\n" + kArticle + "2.html\n" + Toggle(false) + kArticle + "1.html\n" + Toggle(false) +
                      "timedbox [打开提示] 杀毒软件禁止设置程序(QORRepair.exe)自动打开\\n\\n"
                      "请手动打开设置程序或将程序添加到杀毒软件白名单中\n"
                      "shell run " + program + "/QORRepair " + program + "/QORRepair\n"
                      "shell Open " + program + "\n" + kBackupCancelled);
}

TEST_F(CommandGateInHostTest, StartUpLoginIsAskedOncePerSession) {
  ASSERT_TRUE(qor::SetSettingsValue(qor::LoginRow, 0, 1, qor::CipherText("1", "write")));
  ASSERT_TRUE(qor::SetSettingsValue(qor::LoginRow, 0, 2, qor::HashPasswordText("secret")));
  const std::string seen = Run(
      "new\n"
      "form frm_start_login set txtPassword wrong; click PushButton_Login\nclick Button10\n"
      "form frm_start_login set txtPassword secret; click PushButton_Login\nclick Button10\n"
      "click Button13\n");
  EXPECT_EQ(seen,
            "form frm_start_login shown\nform frm_start_login closed\n"
            "msgbox [登陆提醒] 请输入正确密码，忘记可登录安全邮箱找回 -> ok (default)\n"
            "form frm_start_login shown\nform frm_start_login closed\n" + kSystemPage + kBackupCancelled);
  // The next load of the add-in asks again.
  EXPECT_EQ(Run("new\nclick Button13\n"), "form frm_start_login shown\nform frm_start_login closed\n");
}

}  // namespace
