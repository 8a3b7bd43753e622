#include "addin/frame/command_dispatch.h"

#include <string>
#include <utility>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "addin/frame/open_in_shell.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/shell_commands.h"
#include "addin/frame/web_addresses.h"
#include "common/backup.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/xl/application.h"
#include "platform/xl/constants.h"
#include "platform/xl/range.h"
#include "platform/xl/sheet.h"

namespace qor {
namespace {

using Command = bool (*)();

// Runs one step; a failing step is skipped.
template <typename F>
void Step(F&& step) {
  try {
    step();
  } catch (...) {
  }
}
bool Run(pending::PlainCall call) {
  Step([call] {
    if (call != nullptr) call();
  });
  return true;
}
bool OpenPage(std::string_view name) {
  Step([name] { OpenInShell(WebAddress(name)); });
  return true;
}
std::string ActiveSheetName() {
  xl::Application* host = State().HostApplication;
  xl::Sheet* sheet = host != nullptr ? host->ActiveSheet() : nullptr;
  return sheet != nullptr ? sheet->Name() : std::string();
}

// Button14: the set-up centre; when it cannot start, a notice and the program folder itself.
bool StartSetupCentre() {
  bool started = true;
  Step([&started] {
    int requestId = 0;
    started = LaunchSetupCentre(requestId);
  });
  if (!started) {
    Step([] {
      TimedMsgBox("杀毒软件禁止设置程序(QORRepair.exe)自动打开\r\r请手动打开设置程序或将程序添加到杀毒软件白名单中",
                  "打开提示", forms::vbInformation, 2500);
    });
    Step([] {
      const std::string folder = sys::ProgramFolder().string();
      if (sys::ShellExecute("Open", folder, sys::WindowStyle::MaximizedFocus) <= 32)
        sys::RunProgram({folder}, sys::WindowStyle::MaximizedFocus);
    });
  }
  return true;
}

// Button4106: selects the blank cells of the selection; none leaves the selection as it is.
bool SelectBlankCells() {
  Step([] {
    xl::Application* host = State().HostApplication;
    if (host != nullptr) host->Selection().SpecialCells(xl::xlCellTypeBlanks).Select();
  });
  return true;
}

// Button512: the operation chosen in the record-operation drop-down.
bool RunRecordOperation() {
  AddinState& s = State();
  const std::string sheet = ActiveSheetName();
  const std::string operation = s.RecordOperation;
  if (operation == "保存") {
    Step([&] {
      auto save = pending::RecordStore().saveSheetToDatabase;
      if (save == nullptr) return;
      if (sheet == "项目明细规则") save(1, s.CurrentKey);
      else if (sheet == "录入规则设置") save(2, s.CurrentKey);
      else if (sheet == "输出规则设置") save(3, s.CurrentKey);
      else save(4, sheet);
    });
  } else if (operation == "查询") {
    Step([&] { pending::StartRecordQuery(4, sheet); });
  } else if (operation == "修改") {
    Step([&] { pending::ModifyRecords(4, sheet); });
  } else if (operation == "删除") {
    Step([&] { pending::DeleteRecords(4, sheet); });
    if (sheet == "项目明细规则") s.CurrentKey.clear();
  }
  return true;
}

// Button522: the item-detail table on its sheet; when it cannot be shown and the table does not
// exist yet, the table-structure set-up. Host events are ignored meanwhile.
bool OpenItemDetailTable() {
  AddinState& s = State();
  s.EventsSuspended = true;
  Step([] {
    auto open = pending::RecordStore().openTableOnSheet;
    if (open == nullptr || open("项目明细规则")) return;
    vb::Variant columns = GetQueryColumns(GetSystemDatabasePath(), "", "项目明细规则");
    if (columns.IsEmpty() || columns.IsNull()) {
      auto setup = pending::RecordStore().showTableStructureSetup;
      if (setup != nullptr) setup();
    }
  });
  s.EventsSuspended = false;
  return true;
}

const std::pair<std::string_view, Command> kCommands[] = {
    {"Button12", [] { Step(RestoreDataFile); return true; }},
    {"Button13", [] { Step(BackupDataFile); return true; }},
    {"Button14", StartSetupCentre},
    {"Button401", [] { return Run(pending::RecordStore().saveColumnWidths); }},
    {"Button4106", SelectBlankCells},
    {"Button439", [] { Step(ShowCommentManager); return true; }},
    {"Button512", RunRecordOperation},
    {"Button521", [] { return Run(pending::RecordStore().showTableStructureSetup); }},
    {"Button522", OpenItemDetailTable},
    {"Button531", [] { return Run(pending::RecordStore().saveSheetAsInputTemplate); }},
    {"Button532", [] { return Run(pending::RecordStore().openInputTemplateList); }},
    {"Button533", [] { return Run(pending::RecordStore().openInputRuleSetup); }},
    {"Button553", [] { return Run(pending::RecordStore().openDirectoryList); }},
    {"Button555", [] { return Run(pending::RecordStore().browseRecordFiles); }},
    {"Button5621", [] { return Run(pending::RecordStore().saveSheetAsOutputTemplate); }},
    {"Button5622", [] { return Run(pending::RecordStore().openOutputTemplateList); }},
    {"Button5623", [] { return Run(pending::RecordStore().openOutputRuleSetup); }},
    {"Button71", [] { Step(OpenLocalHelp); return true; }},
    {"Button72", [] { Step(OpenOnlineSupport); return true; }},
    {"Button73", [] { Step(ShowContactWindow); return true; }},
    {"Button75", [] { Step(ShowAboutBox); return true; }},
    {"Button91", [] { return OpenPage(web_address::DeepSeekChat); }},
    {"Button92", [] { return OpenPage(web_address::WenxinChat); }},
    {"Button93", [] { return OpenPage(web_address::KimiChat); }},
    {"Button94", [] { return OpenPage(web_address::DoubaoChat); }},
};

Command Find(std::string_view controlId) {
  for (const auto& [id, command] : kCommands)
    if (id == controlId) return command;
  return nullptr;
}

}  // namespace

bool RunButtonCommand(std::string_view controlId) {
  try {
    Command command = Find(controlId);
    return command == nullptr || command();
  } catch (...) {
    return true;
  }
}

bool HasButtonCommand(std::string_view controlId) { return Find(controlId) != nullptr; }

}  // namespace qor
