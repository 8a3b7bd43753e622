#include "addin/tools/tool_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/tools/frm_sheet_split.h"
#include "addin/tools/tool_dialogs.h"

namespace qor {

void InstallToolCalls() {
  pending::ToolCommands commands;
  commands.showSheetSplit = [] { tools::OpenToolDialog<Frm_sheet_split>(); };
  pending::SetToolCommands(commands);
}

}  // namespace qor
