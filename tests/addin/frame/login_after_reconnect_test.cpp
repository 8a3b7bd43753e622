// The start-up login belongs to one load of the add-in: once passed, no further command asks for it;
// after the add-in is switched off and on again within the same host session, the next command shows
// the login window again, and a login not passed keeps the command from running.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/qor_tool.h"
#include "addin/kanban/kanban_calls.h"
#include "addin/system/system_calls.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbooks.h"
#include "tests/addin/frame/counting_ribbon.h"
#include "tests/support/temp_machine.h"

namespace {

class LoginAfterReconnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::InstallKanbanCalls();
    qor::InstallSystemCalls();
    ASSERT_TRUE(qor::SetSettingsValue(2, 0, 1, qor::CipherText("1", "write")));
    ASSERT_TRUE(qor::SetSettingsValue(2, 0, 2, qor::HashPasswordText("secret")));
    host.Workbooks().Add();
  }
  void TearDown() override { Disconnect(); }

  void Connect() {
    tool = new qor::QORTool();
    tool->AddinInstance_OnConnection(&host);
    tool->rxiRibbonUI_onLoad(&ribbon);
  }
  void Disconnect() {
    if (tool == nullptr) return;
    tool->AddinInstance_OnDisconnection();
    tool->Release();
    tool = nullptr;
  }
  // 初始设置 clicked, the login window (when it comes) answered with the password or closed; how
  // many login windows and system pages were shown since.
  std::string Click(const char* password) {
    if (password != nullptr) {
      std::string error;
      EXPECT_TRUE(driver.Queue(std::string("form frm_start_login set txtPassword ") + password +
                                   "; click PushButton_Login",
                               &error))
          << error;
    }
    const std::size_t seen = driver.Lines().size();
    tool->mybuttons(xl::RibbonControl("Button10", ""));
    int logins = 0, pages = 0;
    for (std::size_t i = seen; i < driver.Lines().size(); ++i) {
      logins += driver.Lines()[i] == "form frm_start_login shown";
      pages += driver.Lines()[i] == "form Frm_system shown";
    }
    return std::to_string(logins) + " login, " + std::to_string(pages) + " page";
  }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  qortest::CountingRibbon ribbon;
  qor::QORTool* tool = nullptr;
};

TEST_F(LoginAfterReconnectTest, TheLoginIsAskedForAgainAfterTheAddinIsSwitchedOffAndOn) {
  Connect();
  EXPECT_EQ(Click("secret"), "1 login, 1 page");
  EXPECT_EQ(Click(nullptr), "0 login, 1 page");
  Disconnect();
  Connect();
  EXPECT_EQ(Click(nullptr), "1 login, 0 page");
  EXPECT_EQ(Click("secret"), "1 login, 1 page");
  EXPECT_EQ(Click(nullptr), "0 login, 1 page");
}

}  // namespace
