// The command gate of the add-in class's action callbacks, in process.
#include <gtest/gtest.h>

#include <memory>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "addin/frame/help_articles.h"
#include "addin/frame/qor_tool.h"
#include "common/runtime_state.h"
#include "platform/forms/script_driver.h"
#include "common/settings_file.h"
#include "platform/system/machine.h"
#include "platform/xl/model/application.h"
#include "tests/addin/frame/tool_fixture.h"

namespace {

class CommandGateTest : public qortest::ToolTest {
 protected:
  // The count runs from the start of the test, so a later check includes the boxes of earlier
  // steps.
  std::size_t Boxes() const { return driver.MessageBoxes().size(); }
};

// An empty text ends the change handler before the gate: no workbook is open, yet no box appears.
// A group name does reach the gate, whose refusal shows one box and leaves the ribbon unrefreshed.
TEST_F(CommandGateTest, EmptyComboTextRunsNoGate) {
  const xl::RibbonControl combo("Combo510", "");
  tool->Combo510_Change(combo, "");
  tool->Combo511_Change(xl::RibbonControl("Combo511", ""), "");
  EXPECT_EQ(Boxes(), 0u);
  tool->Combo510_Change(combo, "分组1");
  EXPECT_EQ(Boxes(), 1u);  // no workbook
  EXPECT_EQ(ribbon.all, 0);
}

TEST_F(CommandGateTest, PassedGateSetsLoginPassedAndIsNotAskedAgain) {
  // Without an open workbook the gate would refuse, as in the test above.
  host.Workbooks().Add();
  EXPECT_TRUE(qor::RunCommandGate());  // the seed database has the login switched off
  EXPECT_EQ(qor::State().LoginPassed, "1");
  tool->mybuttons(xl::RibbonControl("Button10", ""));
  EXPECT_EQ(ribbon.all, 1);
  EXPECT_EQ(Boxes(), 0u);
}

// Numbers 1 and 20 yield an address, while 0 and 21 yield an empty string. An Article20 entry in
// the ini file replaces the default.
TEST_F(CommandGateTest, HelpArticlesAreSettingsWithTheProgramsAddressesAsDefaults) {
  EXPECT_EQ(qor::HelpArticles(1), "https://www.example.com/morvel/help/article1.html");
  EXPECT_EQ(qor::HelpArticles(0), "");
  EXPECT_EQ(qor::HelpArticles(21), "");
  qor::AccessIniFile("write", sys::MachineFolder() / "QORTools.ini", "help", "Article20", "https://help.example.org/net");
  EXPECT_EQ(qor::HelpArticles(20), "https://help.example.org/net");
}

}  // namespace
