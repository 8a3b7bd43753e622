// The ribbon callbacks that answer labels, pictures, pressed states and lists, and the command
// callbacks. Their work comes with the ribbon's groups and commands; until then each answers its
// neutral value and does nothing.
#include "addin/frame/qor_tool.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "addin/frame/help_articles.h"

namespace qor {

// Picture of a control: the bitmap numbered after the control's id (comes with the ribbon pictures).
vb::Variant QORTool::GetImage(const xl::IRibbonControl&) { return {}; }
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
// Labels of the tool and record groups and the separator title (come with the ribbon state callbacks).
std::string QORTool::SampleGroup4_getLabel(const xl::IRibbonControl&) { return {}; }
std::string QORTool::SampleGroup5_getLabel(const xl::IRibbonControl&) { return {}; }
std::string QORTool::rxmSepAuthors71(const xl::IRibbonControl&) { return {}; }
// Group visibility from the group properties (comes with the ribbon state callbacks).
bool QORTool::groupGetVisible(const xl::IRibbonControl&) { return false; }
// Label of the record-operation button (comes with the ribbon state callbacks).
std::string QORTool::button_change(const xl::IRibbonControl&) { return {}; }
// The group and key combo boxes (come with the ribbon state callbacks).
std::string QORTool::Combo510_getText(const xl::IRibbonControl&) { return {}; }
std::string QORTool::Combo510_Change(const xl::IRibbonControl&, const std::string& text) {
  if (text.empty() || !RunCommandGate()) return {};
  return {};  // the choice itself comes with the ribbon state callbacks
}
vb::Variant QORTool::Combo510GetItemLabel(const xl::IRibbonControl&, int) { return {}; }
vb::Variant QORTool::Combo510GetItemCount(const xl::IRibbonControl&) { return vb::Variant(0); }
std::string QORTool::Combo511_getText(const xl::IRibbonControl&) { return {}; }
std::string QORTool::Combo511GetLabel(const xl::IRibbonControl&) { return {}; }
vb::Variant QORTool::Combo511GetItemLabel(const xl::IRibbonControl&, int) { return {}; }
vb::Variant QORTool::Combo511GetItemCount(const xl::IRibbonControl&) { return vb::Variant(0); }
std::string QORTool::Combo511_Change(const xl::IRibbonControl&, const std::string& text) {
  if (text.empty() || !RunCommandGate()) return {};
  return {};  // the choice itself comes with the ribbon state callbacks
}
// Pressed state and action of the group check boxes (come with the ribbon state callbacks).
bool QORTool::getPressed(const xl::IRibbonControl&) { return false; }
void QORTool::mychecks(const xl::IRibbonControl&, bool) {}
// The record-operation drop-down (comes with the toggle and drop-down commands).
int QORTool::dropDown1_Index(const xl::IRibbonControl&) { return 0; }
void QORTool::dropDown1_click(const xl::IRibbonControl&, const std::string&, int) {
  if (!RunCommandGate()) return;
  // The chosen operation comes with the drop-down command.
}
// The toggle buttons (come with the toggle and drop-down commands).
void QORTool::toggleButtons(const xl::IRibbonControl&, bool) {
  if (!RunCommandGate()) return;
  // The toggles' commands and their help articles come with the toggle commands.
}
bool QORTool::toggleget_Pressed(const xl::IRibbonControl&) { return false; }

}  // namespace qor
