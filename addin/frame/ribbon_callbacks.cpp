// The command callbacks of the ribbon: the plain-button dispatcher, the favourite entries, the
// record-operation drop-down and the toggle buttons. The callbacks that answer the ribbon's face
// are in ribbon_state_callbacks.cpp.
#include "addin/frame/qor_tool.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "addin/frame/help_articles.h"
#include "addin/frame/pending_calls.h"
#include "platform/xl/addin_host.h"
#include "platform/xl/application.h"
#include "platform/xl/sheet.h"

namespace qor {

// Command dispatch of the plain buttons: the gate, then with Ctrl held the command's help article
// instead of the command, then the ribbon refresh (the commands come with the command dispatch).
void QORTool::mybuttons(const xl::IRibbonControl& control) {
  if (!RunCommandGate()) return;
  const ButtonHelp help = HelpArticleOfButton(control.Id());
  if (OpenHelpArticleIfCtrlHeld(help.article)) {
    if (!help.endsWithoutRefresh) InvalidateRibbon();
    return;
  }
  InvalidateRibbon();
}
// Favourite entries: the gate, then with Ctrl held the favourites' help article (the opening of the
// entry comes with the favourites).
void QORTool::scjbtn_Click(const xl::IRibbonControl&) {
  if (!RunCommandGate()) return;
  if (OpenHelpArticleIfCtrlHeld(kFavoritesArticle)) return;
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
