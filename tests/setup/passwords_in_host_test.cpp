// A start-up password with characters code page 936 lacks, set on QORRepair's data-safety page and
// asked by both programs' logins, QORRepair and qorhost run as processes: only the password that was
// set opens either login, where "Ösa-Äre-Stra?e" opened one set as "Åsa-Øre-Straße".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/text_cipher.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "Åsa-Øre-Straße";
constexpr const char* kTwin = "Ösa-Äre-Stra?e";

class PasswordsInHostTest : public ::testing::Test {
 protected:
  PasswordsInHostTest() : machine_(true) {}
  qortest::HostRun Setup(const std::string& script) {
    return qortest::RunSetupScript(script, machine_.Machine(), machine_.Program());
  }
  // The settings row 4 of the mail sender, which the data-safety page requires before it stores a
  // password (it mails the reset code through it).
  static std::string SenderRow() {
    auto enc = [](const std::string& text) { return "'" + qor::CipherText(text, "write") + "'"; };
    return "sql QORBase.db \"UPDATE colourset SET 值1 = " + enc("sender@example.com") + ", 值2 = " + enc("pw") +
           ", 值3 = " + enc("127.0.0.1") + ", 值4 = " + enc("25") + " WHERE 序号 = 4\"\n";
  }
  static std::string Login(const std::string& password) {
    return "form frm_start_login set txtPassword \"" + password + "\"; click PushButton_Login\n";
  }

  qortest::TempMachine machine_;
};

TEST_F(PasswordsInHostTest, OnlyThePasswordThatWasSetOpensEitherLogin) {
  const qortest::HostRun set =
      Setup(SenderRow() + "form Frm_DataSafe set Text1(3) \"" + kPassword + "\"; set Text1(4) \"" + kPassword +
            "\"; set Text1(5) safe@example.com; click cmdQDXG\nform Frm_system_set tick Check1(3)\n");
  ASSERT_NE(set.out.find("timedbox [提示] 密码修改成功"), std::string::npos) << set.out;

  // QORRepair: the twin is a wrong password; the password set opens the general page.
  const qortest::HostRun twin = Setup(Login(kTwin));
  EXPECT_NE(twin.out.find("msgbox [登陆提醒] 密码错误！"), std::string::npos) << twin.out;
  EXPECT_EQ(twin.out.find("form Frm_system_set shown"), std::string::npos) << twin.out;
  const qortest::HostRun right = Setup(Login(kPassword));
  EXPECT_EQ(right.out.find("密码错误"), std::string::npos) << right.out;
  EXPECT_NE(right.out.find("form Frm_system_set shown"), std::string::npos) << right.out;

  // The add-in, registered on the same machine: the twin is refused, the password set passes.
  fs::copy_file(qortest::AddinLibraryPath(), machine_.Program() / "libQORTools.so");
  const qortest::HostRun reg = qortest::RunQorhost(
      {"--machine", machine_.Machine().string(), "--register", (machine_.Program() / "libQORTools.so").string()},
      machine_.Program(), machine_.Root() / "work");
  ASSERT_EQ(reg.status, 0) << reg.err;
  const qortest::HostRun host = qortest::RunHostScript(
      "new\n" + Login(kTwin) + "click Button10\n" + Login(kPassword) + "click Button10\n", machine_.Machine(),
      machine_.Program());
  ASSERT_EQ(host.status, 0) << host.err;
  const std::size_t refused = host.out.find("msgbox [登陆提醒] 请输入正确密码，忘记可登录安全邮箱找回");
  EXPECT_NE(refused, std::string::npos) << host.out;
  EXPECT_NE(host.out.find("form Frm_system shown", refused), std::string::npos) << host.out;
}

// A password set before passwords outside code page 936 were digested whole is stored as the digest
// of its code page form ("?sa-?re-Stra?e"). Typed as it was set, it opens QORRepair's login and the
// add-in's, each of which stores its own digest in its place at once.
TEST_F(PasswordsInHostTest, APasswordStoredInTheFormOfBeforeOpensBothLoginsAndIsStoredWhole) {
  const qortest::HostRun set =
      Setup(SenderRow() + "form Frm_DataSafe set Text1(3) \"" + kPassword + "\"; set Text1(4) \"" + kPassword +
            "\"; set Text1(5) safe@example.com; click cmdQDXG\nform Frm_system_set tick Check1(3)\n");
  ASSERT_NE(set.out.find("timedbox [提示] 密码修改成功"), std::string::npos) << set.out;
  const std::string before = qor::HashPasswordText("?sa-?re-Stra?e"), whole = qor::HashPasswordText(kPassword);
  ASSERT_NE(before, whole);
  const std::string plantBefore = "sql QORBase.db \"UPDATE colourset SET 值2 = '" + before + "' WHERE 序号 = 2\"\n";
  const std::string stored = "sql QORBase.db \"SELECT 值2 FROM colourset WHERE 序号 = 2\"\n";

  // QORRepair's login.
  ASSERT_EQ(Setup(plantBefore).status, 0);
  const qortest::HostRun login = Setup(Login(kPassword) + stored);
  EXPECT_EQ(login.out.find("密码错误"), std::string::npos) << login.out;
  EXPECT_NE(login.out.find("form Frm_system_set shown"), std::string::npos) << login.out;
  EXPECT_NE(login.out.find(whole), std::string::npos) << login.out;
  EXPECT_EQ(login.out.find(before), std::string::npos) << login.out;

  // The add-in's login, registered on the same machine.
  ASSERT_EQ(Setup(plantBefore).status, 0);
  fs::copy_file(qortest::AddinLibraryPath(), machine_.Program() / "libQORTools.so");
  const qortest::HostRun reg = qortest::RunQorhost(
      {"--machine", machine_.Machine().string(), "--register", (machine_.Program() / "libQORTools.so").string()},
      machine_.Program(), machine_.Root() / "work");
  ASSERT_EQ(reg.status, 0) << reg.err;
  const qortest::HostRun host =
      qortest::RunHostScript("new\n" + Login(kPassword) + "click Button10\n", machine_.Machine(), machine_.Program());
  ASSERT_EQ(host.status, 0) << host.err;
  EXPECT_EQ(host.out.find("请输入正确密码"), std::string::npos) << host.out;
  EXPECT_NE(host.out.find("form Frm_system shown"), std::string::npos) << host.out;
  const qortest::HostRun after = Setup(stored);
  EXPECT_NE(after.out.find(whole), std::string::npos) << after.out;
}

}  // namespace
}  // namespace setuptest
