// The toggle buttons of the ribbon, in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/qor_tool.h"
#include "common/runtime_state.h"
#include "platform/forms/desktop.h"
#include "platform/forms/script_driver.h"
#include "platform/system/keys.h"
#include "platform/system/shell.h"
#include "platform/xl/model/application.h"
#include "tests/addin/frame/tool_fixture.h"

namespace {

class ToggleButtonsTest : public qortest::ToolOnWorkbookTest {
 protected:
  ~ToggleButtonsTest() override {
    forms::ResetSysColors();
    qor::State().LiveInputOn = false;
    qor::State().KanbanOn = false;
  }
  void Toggle(const std::string& id, bool pressed) { tool->toggleButtons(xl::RibbonControl(id, ""), pressed); }
  std::string LastShellTarget() {
    std::vector<sys::ShellCall> calls = sys::RecordedShellCalls();
    return calls.empty() ? std::string() : calls.back().target;
  }
};

TEST_F(ToggleButtonsTest, NetworkModeSwitchClearsTheChoiceAndRefreshesBothCombos) {
  qor::State().CurrentGroup = "分组1";
  qor::State().CurrentKey = "键A";
  qor::State().NetworkModeOn = true;
  Toggle("Button09", false);
  EXPECT_FALSE(qor::State().NetworkModeOn);
  EXPECT_EQ(qor::State().CurrentGroup, "");
  EXPECT_EQ(qor::State().CurrentKey, "");
  EXPECT_EQ(ribbon.all, 1);
  EXPECT_EQ(ribbon.controls, (std::vector<std::string>{"Combo510", "Combo511"}));
  EXPECT_FALSE(qor::RuntimeState().SystemDatabasePath.empty());  // filled anew for local mode
}

TEST_F(ToggleButtonsTest, CtrlOpensTheArticleInsteadOfTheToggle) {
  struct Case {
    const char* id;
    bool pressed;
    const char* article;
    int refreshes;
  };
  const Case cases[] = {
      {"Button09", true, "article20.html", 1},
      {"Button15", true, "article2.html", 1},
      {"Button333", true, "article6.html", 1},
      {"Button511", true, "article12.html", 0},
  };
  sys::SetCtrlHeld(true);
  for (const Case& c : cases) {
    ribbon.all = 0;
    sys::ClearRecordedShellCalls();
    Toggle(c.id, c.pressed);
    EXPECT_NE(LastShellTarget().find(c.article), std::string::npos) << c.id;
    EXPECT_EQ(ribbon.all, c.refreshes) << c.id;
  }
  EXPECT_FALSE(qor::State().NetworkModeOn);
  EXPECT_FALSE(qor::State().KanbanOn);
  EXPECT_TRUE(qor::State().BatchPrintOn);  // pressed, with no print running
  EXPECT_FALSE(tool->hiderow_Pressed);
}

TEST_F(ToggleButtonsTest, EyeCareSetsTheWindowColourWithoutRefresh) {
  Toggle("Button4107", true);
  EXPECT_TRUE(tool->togetege_Pressed);
  EXPECT_EQ(forms::GetSysColor(forms::COLOR_WINDOW), 13625803);
  Toggle("Button4107", false);
  EXPECT_FALSE(tool->togetege_Pressed);
  EXPECT_EQ(forms::GetSysColor(forms::COLOR_WINDOW), 16777215);
  EXPECT_EQ(ribbon.all, 0);
}

TEST_F(ToggleButtonsTest, LiveInputAndHideEmptyRowsKeepTheirState) {
  Toggle("Button460", true);
  EXPECT_TRUE(qor::State().LiveInputOn);
  Toggle("Button460", false);
  EXPECT_FALSE(qor::State().LiveInputOn);
  EXPECT_EQ(ribbon.all, 2);
  Toggle("Button511", true);
  EXPECT_TRUE(tool->hiderow_Pressed);
  EXPECT_EQ(ribbon.all, 2);
  Toggle("Button9999", true);
  EXPECT_EQ(ribbon.all, 2);
}

}  // namespace
