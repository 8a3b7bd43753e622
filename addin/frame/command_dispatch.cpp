#include "addin/frame/command_dispatch.h"

#include <stdexcept>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "common/open_in_shell.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/shell_commands.h"
#include "common/web_addresses.h"
#include "addin/kanban/frm_sheetset.h"
#include "common/backup.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/strings.h"
#include "platform/xl/application.h"
#include "platform/xl/constants.h"
#include "platform/xl/range.h"
#include "platform/xl/sheet.h"
#include "platform/xl/workbook.h"
#include "platform/xl/worksheet.h"

namespace qor {
namespace {

using Command = bool (*)();

bool Run(pending::PlainCall call) {
  ResumeNext([call] {
    if (call != nullptr) call();
  });
  return true;
}
bool OpenPage(std::string_view name) {
  ResumeNext([name] { OpenInShell(WebAddress(name)); });
  return true;
}
xl::Application& Host() {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) throw std::runtime_error("the add-in is not connected to a host");
  return *host;
}
xl::Sheet* ActiveSheet() {
  xl::Application* host = State().HostApplication;
  return host != nullptr ? host->ActiveSheet() : nullptr;
}
xl::Worksheet* ActiveWorksheet() {
  xl::Application* host = State().HostApplication;
  return host != nullptr ? host->ActiveWorksheet() : nullptr;
}
xl::Workbook* ActiveWorkbook() {
  xl::Application* host = State().HostApplication;
  return host != nullptr ? host->ActiveWorkbook() : nullptr;
}
std::string ActiveSheetName() {
  xl::Sheet* sheet = ActiveSheet();
  return sheet != nullptr ? sheet->Name() : std::string();
}

// The dispatcher's own refusals: a notice that closes itself after 2.5 seconds, and the command
// ends without a ribbon refresh.
bool Refuse(std::string_view text, std::string_view title, int style) {
  ResumeNext([&] { TimedMsgBox(text, title, style, 2500); });
  return false;
}

// Button14: the set-up centre; when it cannot start, a notice and the program folder itself.
bool StartSetupCentre() {
  bool started = true;
  ResumeNext([&started] {
    int requestId = 0;
    started = LaunchSetupCentre(requestId);
  });
  if (!started) {
    ResumeNext([] {
      TimedMsgBox("杀毒软件禁止设置程序(QORRepair.exe)自动打开\r\r请手动打开设置程序或将程序添加到杀毒软件白名单中",
                  "打开提示", forms::vbInformation, 2500);
    });
    ResumeNext([] {
      const std::string folder = sys::ProgramFolder().string();
      if (sys::ShellExecute("Open", folder, sys::WindowStyle::MaximizedFocus) <= 32)
        sys::RunProgram({folder}, sys::WindowStyle::MaximizedFocus);
    });
  }
  return true;
}

// Button4106: selects the blank cells of the selection; none leaves the selection as it is.
bool SelectBlankCells() {
  ResumeNext([] {
    xl::Application* host = State().HostApplication;
    if (host != nullptr) host->Selection().SpecialCells(xl::xlCellTypeBlanks).Select();
  });
  return true;
}

// Button402: the sheet display settings.
bool ShowSheetDisplaySettings() {
  ResumeNext([] {
    Frm_sheetset dialog;
    dialog.Show(forms::vbModal);
  });
  return true;
}

// Button334: the host's printer set-up dialog (chosen or cancelled alike), then the printer in
// use. The host writes it as "NAME 在 PORT"; a text without "在" names no printer and shows nothing.
bool SetUpPrinter() {
  ResumeNext([] { Host().Dialogs(xl::xlDialogPrinterSetup).Show(); });
  ResumeNext([] {
    const std::string printer = Host().ActivePrinter();
    const long at = vb::InStr(printer, "在");
    if (at == 0) return;
    TimedMsgBox("活动打印机为：" + vb::Left(printer, at - 1), "Morvel工具箱", forms::vbOKOnly, 1500);
  });
  return true;
}

// Button436: the selection as a picture, from worksheets only; any other sheet ends the command
// silently.
bool ExportSelectionToPicture() {
  xl::Sheet* sheet = ActiveSheet();
  if (sheet == nullptr || sheet->TypeName() != "Worksheet") return false;
  return Run(pending::ShowCellToPictureWindow);
}

// Button437: the sheet's shapes as picture files; a sheet without shapes is refused (chart sheets
// carry none in this host).
bool ExportShapesToPictures() {
  xl::Worksheet* sheet = ActiveWorksheet();
  if (sheet == nullptr || sheet->Shapes().empty())
    return Refuse("当前工作表不包含图表/图片/形状", "导出提示", forms::vbOKOnly);
  return Run(pending::ShowShapesToPictureWindow);
}

// Button482: input restrictions, refused on a sheet whose contents are protected.
bool RestrictInput() {
  xl::Worksheet* sheet = ActiveWorksheet();
  if (sheet != nullptr && sheet->ProtectContents())
    return Refuse("工作表保护，取消本次操作", "提示", forms::vbOKOnly);
  return Run(pending::LiveInput().showInputReject);
}

// Button564: the manual merge needs a data sheet and a template sheet: at least two sheets of any
// kind in the active workbook.
bool MergeManually() {
  xl::Workbook* book = ActiveWorkbook();
  if (book == nullptr || book->SheetCount() < 2)
    return Refuse("所选工作薄必须包含一个数据源工作表和一个模板工作表", "打开提示", forms::vbInformation);
  return Run(pending::Tools().showManualMerge);
}

// Button512: the operation chosen in the record-operation drop-down.
bool RunRecordOperation() {
  AddinState& s = State();
  const std::string sheet = ActiveSheetName();
  const std::string operation = s.RecordOperation;
  if (operation == "保存") {
    ResumeNext([&] {
      auto save = pending::RecordStore().saveSheetToDatabase;
      if (save == nullptr) return;
      if (sheet == "项目明细规则") save(1, s.CurrentKey);
      else if (sheet == "录入规则设置") save(2, s.CurrentKey);
      else if (sheet == "输出规则设置") save(3, s.CurrentKey);
      else save(4, sheet);
    });
  } else if (operation == "查询") {
    ResumeNext([&] { pending::StartRecordQuery(4, sheet); });
  } else if (operation == "修改") {
    ResumeNext([&] { pending::ModifyRecords(4, sheet); });
  } else if (operation == "删除") {
    ResumeNext([&] { pending::DeleteRecords(4, sheet); });
    if (sheet == "项目明细规则") s.CurrentKey.clear();
  }
  return true;
}

// Button522: the item-detail table on its sheet; when it cannot be shown and the table does not
// exist yet, the table-structure set-up. Host events are ignored meanwhile.
bool OpenItemDetailTable() {
  AddinState& s = State();
  s.EventsSuspended = true;
  ResumeNext([] {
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

struct Row {
  std::string_view id;
  Command command;
  // False while only the command's own checks are built and its window belongs to a part still
  // to come.
  bool targetBuilt = true;
};

const Row kCommands[] = {
    {"Button12", [] { ResumeNext(RestoreDataFile); return true; }},
    {"Button13", [] { ResumeNext(BackupDataFile); return true; }},
    {"Button14", StartSetupCentre},
    {"Button334", SetUpPrinter},
    {"Button401", [] { return Run(pending::RecordStore().saveColumnWidths); }},
    {"Button402", ShowSheetDisplaySettings},
    {"Button421", [] { return Run(pending::Tools().showSheetSplit); }},
    {"Button422", [] { return Run(pending::Tools().showWorkbookSplit); }},
    {"Button425", [] { return Run(pending::Tools().showSheetMerge); }},
    {"Button426", [] { return Run(pending::Tools().showWorkbookMerge); }},
    {"Button428", [] { return Run(pending::Tools().showRangeExport); }},
    {"Button4033", [] { return Run(pending::Tools().showDuplicateValues); }},
    {"Button4035", [] { return Run(pending::Tools().showKeywordHighlight); }},
    {"Button4503", [] { return Run(pending::Tools().showDateEntry); }},
    {"Button4034", [] { return Run(pending::Tools().showBanding); }},
    {"Button4106", SelectBlankCells},
    {"Button4505", [] { return Run(pending::Tools().showCustomListFill); }},
    {"Button4508", [] { return Run(pending::Tools().showCheckTool); }},
    {"Button211", [] { return Run(pending::Mail().openAddressBook); }},
    {"Button212", [] { return Run(pending::Mail().showSenderSettings); }},
    {"Button213", [] { return Run(pending::Mail().openOutbox); }},
    {"Button222", [] { return Run(pending::Mail().pickAttachments); }},
    {"Button231", [] { return Run(pending::Mail().sendOutbox); }},
    {"Button461", [] { return Run(pending::LiveInput().showInputSettings); }},
    {"Button462", [] { return Run(pending::LiveInput().showInputAssist); }},
    {"Button463", [] { return Run(pending::LiveInput().showSimpleList); }},
    {"Button464", [] { return Run(pending::LiveInput().openDynamicListSetup); }},
    {"Button465", [] { return Run(pending::LiveInput().openSingleInputRules); }},
    {"Button466", [] { return Run(pending::LiveInput().openSingleInputBaseData); }},
    {"Button467", [] { return Run(pending::LiveInput().openMultiInputRules); }},
    {"Button481", [] { return Run(pending::LiveInput().preventDuplicateValues); }},
    {"Button483", [] { return Run(pending::LiveInput().clearDataValidation); }},
    {"Button436", ExportSelectionToPicture, false},
    {"Button437", ExportShapesToPictures, false},
    {"Button439", [] { ResumeNext(ShowCommentManager); return true; }},
    // No ribbon control bears this id; the start-up file list is opened through it all the same.
    {"Button445", [] { return Run(pending::RecordStore().openStartupFileList); }},
    {"Button482", RestrictInput, false},
    {"Button510", [] { return Run(pending::RecordStore().clearSheetData); }},
    {"Button512", RunRecordOperation},
    {"Button521", [] { return Run(pending::RecordStore().showTableStructureSetup); }},
    {"Button522", OpenItemDetailTable},
    {"Button531", [] { return Run(pending::RecordStore().saveSheetAsInputTemplate); }},
    {"Button532", [] { return Run(pending::RecordStore().openInputTemplateList); }},
    {"Button533", [] { return Run(pending::RecordStore().openInputRuleSetup); }},
    {"Button551", [] { return Run(pending::RecordStore().showToleranceAlertSettings); }},
    {"Button552", [] { return Run(pending::RecordStore().showDataOptions); }},
    {"Button553", [] { return Run(pending::RecordStore().openDirectoryList); }},
    {"Button554", [] { return Run(pending::RecordStore().validateSheetData); }},
    {"Button555", [] { return Run(pending::RecordStore().browseRecordFiles); }},
    {"Button58", [] { return Run(pending::RecordStore().showDataOptions); }},
    {"Button561", [] { return Run(pending::RecordStore().outputAllRows); }},
    {"Button562", [] { return Run(pending::RecordStore().outputSelectedRows); }},
    {"Button563", [] { return Run(pending::RecordStore().outputCurrentRow); }},
    {"Button564", MergeManually},
    {"Button5621", [] { return Run(pending::RecordStore().saveSheetAsOutputTemplate); }},
    {"Button5622", [] { return Run(pending::RecordStore().openOutputTemplateList); }},
    {"Button5623", [] { return Run(pending::RecordStore().openOutputRuleSetup); }},
    {"Button71", [] { ResumeNext(OpenLocalHelp); return true; }},
    {"Button72", [] { ResumeNext(OpenOnlineSupport); return true; }},
    {"Button73", [] { ResumeNext(ShowContactWindow); return true; }},
    {"Button75", [] { ResumeNext(ShowAboutBox); return true; }},
    {"Button91", [] { return OpenPage(web_address::DeepSeekChat); }},
    {"Button92", [] { return OpenPage(web_address::WenxinChat); }},
    {"Button93", [] { return OpenPage(web_address::KimiChat); }},
    {"Button94", [] { return OpenPage(web_address::DoubaoChat); }},
};

const Row* Find(std::string_view controlId) {
  for (const Row& row : kCommands)
    if (row.id == controlId) return &row;
  return nullptr;
}

}  // namespace

bool RunButtonCommand(std::string_view controlId) {
  try {
    const Row* row = Find(controlId);
    return row == nullptr || row->command();
  } catch (...) {
    return true;
  }
}

bool HasButtonCommand(std::string_view controlId) { return Find(controlId) != nullptr; }

bool ButtonTargetBuilt(std::string_view controlId) {
  const Row* row = Find(controlId);
  return row != nullptr && row->targetBuilt;
}

}  // namespace qor
