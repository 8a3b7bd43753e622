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
#include "addin/frame/open_in_shell.h"
#include "addin/frame/pending_calls.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/vb/strings.h"
#include "platform/xl/window.h"
#include "platform/xl/workbooks.h"
#include "platform/xl/addin_host.h"
#include "platform/xl/application.h"
#include "platform/xl/sheet.h"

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
    if (extension == "XLS" || extension == "XLSM" || extension == "XLSX" || extension == "XLTX") {
      xl::Application* host = State().HostApplication;
      if (host == nullptr) return;
      try {
        if (!IsFileInUse(target)) host->Workbooks().Open(std::filesystem::path(target));
      } catch (...) {
      }
      try {
        host->Windows(fileName).Activate();
      } catch (...) {
      }
      return;
    }
    OpenInShell(target);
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
// The toggle buttons (come with the toggle and drop-down commands).
void QORTool::toggleButtons(const xl::IRibbonControl&, bool) {
  if (!RunCommandGate()) return;
  // The toggles' commands and their help articles come with the toggle commands.
}

}  // namespace qor
