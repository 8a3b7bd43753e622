// The add-in class in process for tests of its callbacks, with the kanban display and the system
// windows handed over: a fresh machine with the program files, a scripted UI, a host and a counting
// ribbon handed to the add-in state, and the add-in state cleared before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/frame/qor_tool.h"
#include "addin/kanban/kanban_calls.h"
#include "addin/system/system_calls.h"
#include "common/runtime_state.h"
#include "platform/forms/script_driver.h"
#include "platform/system/keys.h"
#include "platform/system/shell.h"
#include "platform/xl/model/application.h"
#include "tests/addin/frame/counting_ribbon.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() {
    qor::RuntimeState() = {};
    qor::State().LoginPassed.clear();
    qor::State().HostApplication = &host;
    qor::State().RibbonUi = &ribbon;
    // As the library's class factory does before it makes the class.
    qor::InstallKanbanCalls();
    qor::InstallSystemCalls();
    tool = new qor::QORTool();
  }
  ~ToolTest() override {
    tool->Release();
    qor::State().HostApplication = nullptr;
    qor::State().RibbonUi = nullptr;
    qor::State().LoginPassed.clear();
    qor::RuntimeState() = {};
  }

  TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  CountingRibbon ribbon;
  qor::QORTool* tool = nullptr;
};

// The same over one blank workbook, with the shell's calls recorded and Ctrl released.
class ToolOnWorkbookTest : public ToolTest {
 protected:
  ToolOnWorkbookTest() {
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    sys::SetCtrlHeld(false);
    host.Workbooks().Add();
  }
  ~ToolOnWorkbookTest() override {
    sys::SetCtrlHeld(false);
    sys::ClearRecordedShellCalls();
  }
};

}  // namespace qortest
