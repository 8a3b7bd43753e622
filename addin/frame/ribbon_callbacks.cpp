// The command callbacks of the ribbon: the plain-button dispatcher, the favourite entries, the
// record-operation drop-down and the toggle buttons. The callbacks that answer the ribbon's face
// are in ribbon_state_callbacks.cpp.
#include "addin/frame/qor_tool.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_dispatch.h"
#include "addin/frame/command_gate.h"
#include "addin/frame/help_articles.h"
#include "addin/frame/open_target.h"
#include "common/open_in_shell.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/system_calls.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/notice.h"
#include "common/resume_next.h"
#include "common/runtime_state.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/addin_host.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/sheet.h"

namespace qor {

// Command dispatch of the plain buttons: the gate, then with Ctrl held the command's help article
// instead of the command, then the command and the ribbon refresh (skipped after the command's
// own refusals).
void QORTool::mybuttons(const xl::IRibbonControl& control) {
  try {
    if (!RunCommandGate()) return;
    const std::string id = control.Id();
    const ButtonHelp help = HelpArticleOfButton(id);
    if (OpenHelpArticleIfCtrlHeld(help.article)) {
      if (!help.endsWithoutRefresh) InvalidateRibbon();
      return;
    }
    if (RunButtonCommand(id)) InvalidateRibbon();
  } catch (...) {
  }
}
// Favourite entries: the gate, then with Ctrl held the favourites' help article; otherwise the
// entry's target (its tag) is opened: a workbook in the host, anything else in the shell. A folder
// or file that does not exist is reported instead; a web address ("http" anywhere) is not checked.
// The ribbon is not refreshed.
void QORTool::scjbtn_Click(const xl::IRibbonControl& control) {
  try {
    if (!RunCommandGate()) return;
    if (OpenHelpArticleIfCtrlHeld(kFavoritesArticle)) return;
    const std::string target = control.Tag();
    const std::string fileName = GetFileNameOfPath(target);
    const std::string extension = vb::UCase(GetFileExtension(fileName));
    std::error_code error;
    if (!target.empty() && target.find("http") != std::string::npos) {
    } else if (extension.empty()) {
      if (!std::filesystem::is_directory(std::filesystem::path(target), error)) {
        TimedMsgBox("【" + target + "】不存在", "提示", forms::vbOKOnly, 3000);
        return;
      }
    } else if (target.empty() || !std::filesystem::is_regular_file(std::filesystem::path(target), error)) {
      TimedMsgBox("文件【" + target + "】不存在", "提示", forms::vbOKOnly, 3000);
      return;
    }
    OpenTargetByKind(target, false);
  } catch (...) {
  }
}
// The record-operation drop-down: the chosen operation becomes the record button's; "查询" also
// starts the record query on the active sheet. Only the record button is refreshed.
void QORTool::dropDown1_click(const xl::IRibbonControl&, const std::string&, int Index) {
  if (!RunCommandGate()) return;
  AddinState& s = State();
  static const char* const operations[] = {"保存", "查询", "修改", "删除"};
  if (Index >= 0 && Index < 4) s.RecordOperation = operations[Index];
  if (Index == 1) {
    try {
      xl::Application* host = s.HostApplication;
      xl::Sheet* sheet = host != nullptr ? host->ActiveSheet() : nullptr;
      pending::StartRecordQuery(4, sheet != nullptr ? sheet->Name() : std::string());
    } catch (...) {
    }
  }
  if (s.RibbonUi != nullptr) s.RibbonUi->InvalidateControl("Button512");
}
namespace {

void ClearCachedPaths() {
  auto& s = RuntimeState();
  s.LocalSystemDatabasePath.clear();
  s.SystemDatabasePath.clear();
  s.RecordDatabasePath.clear();
  s.DataFolderPath.clear();
}

// The whole ribbon and the two combo boxes, whose lists belong to the data of the mode in force.
void RefreshAfterModeSwitch() {
  AddinState& s = State();
  ResumeNext(InvalidateRibbon);
  ResumeNext([&s] {
    if (s.RibbonUi != nullptr) s.RibbonUi->InvalidateControl("Combo510");
  });
  ResumeNext([&s] {
    if (s.RibbonUi != nullptr) s.RibbonUi->InvalidateControl("Combo511");
  });
}

void SwitchNetworkMode(bool pressed) {
  AddinState& s = State();
  if (OpenHelpArticleIfCtrlHeld(kNetworkModeArticle)) {
    s.NetworkModeOn = false;
    RefreshAfterModeSwitch();
    return;
  }
  s.NetworkModeOn = pressed;
  ClearCachedPaths();
  if (pressed) ResumeNext(pending::ConnectNetworkDatabase);
  else ResumeNext([] { ShowNotice("   停止连接，可进行本机操作", 20, true); });
  s.CurrentGroup.clear();
  s.CurrentKey.clear();
  ClearCachedPaths();
  ResumeNext([] { GetLocalSystemDatabasePath(); });
  ResumeNext([] { GetSystemDatabasePath(); });
  ResumeNext([] { GetRecordDatabasePath(); });
  ResumeNext([] { GetDataFolder(); });
  RefreshAfterModeSwitch();
}

void SwitchKanban(bool pressed) {
  AddinState& s = State();
  if (OpenHelpArticleIfCtrlHeld(kKanbanArticle)) {
    s.KanbanOn = false;
    ResumeNext(InvalidateRibbon);
    return;
  }
  s.KanbanOn = pressed;
  ResumeNext([] { pending::CallIfSet(pending::Kanban().startDisplaySwitch); });
  ResumeNext(InvalidateRibbon);
}

void SwitchBatchPrint(bool pressed) {
  AddinState& s = State();
  s.BatchPrintOn = pressed;
  if (pressed && !OpenHelpArticleIfCtrlHeld(kBatchPrintArticle)) ResumeNext(pending::RunBatchPrint);
  ResumeNext(InvalidateRibbon);
}

// The eye-care colour of the system's window background: a soft green, white when switched off.
constexpr long kEyeCareWindowColor = 13625803;  // RGB(203, 233, 207)
constexpr long kWhite = 16777215;

void SwitchLiveInput(bool pressed) {
  AddinState& s = State();
  s.LiveInputOn = pressed;
  ResumeNext([&s] {
    ShowNotice(s.LiveInputOn ? "     已开启数据录入功能" : "     已停止数据录入功能", 20, true);
  });
  if (!s.LiveInputOn) ResumeNext(pending::UnloadInputPopups);
  ResumeNext(InvalidateRibbon);
}

}  // namespace

// The toggle buttons: network mode, kanban display, batch print, eye care, live input and hiding
// empty rows. After a refused gate nothing changes.
void QORTool::toggleButtons(const xl::IRibbonControl& control, bool pressed) {
  try {
    if (!RunCommandGate()) return;
    const std::string id = control.Id();
    if (id == "Button09") {
      SwitchNetworkMode(pressed);
    } else if (id == "Button15") {
      SwitchKanban(pressed);
    } else if (id == "Button333") {
      SwitchBatchPrint(pressed);
    } else if (id == "Button4107") {
      togetege_Pressed = pressed;
      ResumeNext([pressed] { forms::SetSysColor(forms::COLOR_WINDOW, pressed ? kEyeCareWindowColor : kWhite); });
    } else if (id == "Button460") {
      SwitchLiveInput(pressed);
    } else if (id == "Button511") {
      if (OpenHelpArticleIfCtrlHeld(kHideEmptyRowsArticle)) return;
      hiderow_Pressed = pressed;
      ResumeNext([this] { pending::HideEmptyRows(hiderow_Pressed); });
    }
  } catch (...) {
  }
}

}  // namespace qor
