/*
 * Maps ribbon control ids to functions and runs the one that matches. RunButtonCommand finds the
 * row in kCommands and calls its command, which either does its work here or passes on to a
 * routine that another part of the add-in has stored in a pending call record. Those records hold
 * function pointers that may still be null, so they are tested at the press and not when the table
 * is built. The bool answer travels back to the caller and decides the ribbon refresh. Commands
 * wrap their steps in ResumeNext so that a failing one does not stop the next, and whatever
 * escapes is caught in RunButtonCommand.
 */
#include "addin/frame/command_dispatch.h"

#include <stdexcept>
#include <string>

#include "addin/frame/addin_state.h"
#include "common/open_in_shell.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/shell_commands.h"
#include "addin/frame/system_calls.h"
#include "common/web_addresses.h"
#include "common/backup.h"
#include "common/data_paths.h"
#include "common/data_files_reach.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

using Command = bool (*)();

// A routine that has not been handed over is null and does nothing. The answer is true in every
// case, so the ribbon is refreshed even when the call was skipped or failed.
bool Run(pending::PlainCall call) {
  ResumeNext([call] {
    if (call != nullptr) call();
  });
  return true;
}
// The address is looked up inside the guard too, so a name that WebAddress cannot resolve ends the
// step just as a failing start of the browser does.
bool OpenPage(std::string_view name) {
  ResumeNext([name] { OpenInShell(WebAddress(name)); });
  return true;
}
// Throws instead of returning null, so call it only inside ResumeNext, where a missing host simply
// skips the step. The helpers below return null or an empty text instead, because commands use
// them for checks outside the guard.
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
// Without an active sheet the name is empty. It then matches none of the sheet names that
// RunRecordOperation compares and is passed on as it is.
std::string ActiveSheetName() {
  xl::Sheet* sheet = ActiveSheet();
  return sheet != nullptr ? sheet->Name() : std::string();
}

// The dispatcher's own refusals: a notice that closes itself after 2.5 seconds, and the command
// ends without a ribbon refresh.
bool Refuse(std::string_view text, std::string_view title, int style) {
  // The lambda captures by reference, which is sound because ResumeNext runs it before Refuse
  // returns. The false below is returned even if the notice cannot be shown.
  ResumeNext([&] { TimedMsgBox(text, title, style, 2500); });
  return false;
}

// Button14: the set-up centre; when it cannot start, a notice and the program folder itself.
bool StartSetupCentre() {
  // Begins as true, so only a false returned by LaunchSetupCentre leads to the notice and the
  // folder; an exception leaves the value as it is.
  bool started = true;
  ResumeNext([&started] {
    int requestId = 0;
    started = LaunchSetupCentre(requestId);
  });
  if (!started) {
    // The notice and the folder have a guard each, so a notice that fails does not keep the folder
    // from opening.
    ResumeNext([] {
      TimedMsgBox("杀毒软件禁止设置程序(QORRepair.exe)自动打开\r\r请手动打开设置程序或将程序添加到杀毒软件白名单中",
                  "打开提示", forms::vbInformation, 2500);
    });
    ResumeNext([] {
      const std::string folder = sys::ProgramFolder().string();
      // ShellExecute reports success with a value above 32. For 32 and below the folder path is
      // handed to RunProgram as a second attempt.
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
    // Anything thrown by SpecialCells ends the step before Select is reached, which keeps the
    // user's selection.
    if (host != nullptr) host->Selection().SpecialCells(xl::xlCellTypeBlanks).Select();
  });
  return true;
}

// Button334: the host's printer set-up dialog (chosen or cancelled alike), then the printer in
// use. The host writes it as "NAME 在 PORT"; a text without "在" names no printer and shows nothing.
bool SetUpPrinter() {
  // Guarded apart from the report below, so the printer in use is still named when the dialog
  // fails.
  ResumeNext([] { Host().Dialogs(xl::xlDialogPrinterSetup).Show(); });
  ResumeNext([] {
    const std::string printer = Host().ActivePrinter();
    // InStr counts from 1 and gives 0 when nothing is found. For "P1 在 Ne01:" it gives 4, and Left
    // keeps the 3 characters before it, "P1 " with its trailing space.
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
  // No active sheet is treated like a sheet of another kind. The null test has to come first,
  // since TypeName is called through the pointer.
  if (sheet == nullptr || sheet->TypeName() != "Worksheet") return false;
  return Run(pending::Tools().showCellToPicture);
}

// Button437: the sheet's shapes as picture files; a sheet without shapes is refused (chart sheets
// carry none in this host).
bool ExportShapesToPictures() {
  xl::Worksheet* sheet = ActiveWorksheet();
  // A missing worksheet gets the same notice as a worksheet without shapes, so the routine below
  // is reached only when there is something to export.
  if (sheet == nullptr || sheet->Shapes().empty())
    return Refuse("当前工作表不包含图表/图片/形状", "导出提示", forms::vbOKOnly);
  return Run(pending::Tools().showShapesToPicture);
}

// Button482: input restrictions, refused on a sheet whose contents are protected.
bool RestrictInput() {
  xl::Worksheet* sheet = ActiveWorksheet();
  // Only a protected worksheet is refused. When there is no active worksheet the test is passed
  // over and showInputReject still runs.
  if (sheet != nullptr && sheet->ProtectContents())
    return Refuse("工作表保护，取消本次操作", "提示", forms::vbOKOnly);
  return Run(pending::LiveInput().showInputReject);
}

// Button564: the manual merge needs a data sheet and a template sheet: at least two sheets of any
// kind in the active workbook.
bool MergeManually() {
  xl::Workbook* book = ActiveWorkbook();
  // One sheet is refused and two are enough. Only the number is tested here, not whether the
  // sheets really are a data source and a template.
  if (book == nullptr || book->SheetCount() < 2)
    return Refuse("所选工作薄必须包含一个数据源工作表和一个模板工作表", "打开提示", forms::vbInformation);
  return Run(pending::Tools().showManualMerge);
}

// Button512: the operation chosen in the record-operation drop-down.
bool RunRecordOperation() {
  AddinState& s = State();
  // The sheet name and the operation are copied before any step runs. A routine that activates
  // another sheet or changes RecordOperation therefore cannot alter the branch taken, or the name
  // compared after a deletion.
  const std::string sheet = ActiveSheetName();
  const std::string operation = s.RecordOperation;
  if (operation == "保存") {
    ResumeNext([&] {
      auto save = pending::RecordStore().saveSheetToDatabase;
      // Leaves only the lambda, so the command still ends with true and a ribbon refresh.
      if (save == nullptr) return;
      // The three set-up sheets are saved with codes 1 to 3 and the key chosen in Combo511. Any
      // other sheet is saved with code 4 and its own name.
      if (sheet == "项目明细规则") save(1, s.CurrentKey);
      else if (sheet == "录入规则设置") save(2, s.CurrentKey);
      else if (sheet == "输出规则设置") save(3, s.CurrentKey);
      else save(4, sheet);
    });
  } else if (operation == "查询") {
    // Unlike saving, the query, change and delete branches pass 4 and the sheet name for every
    // sheet, the three set-up sheets included.
    ResumeNext([&] { pending::StartRecordQuery(4, sheet); });
  } else if (operation == "修改") {
    ResumeNext([&] { pending::ModifyRecords(4, sheet); });
  } else if (operation == "删除") {
    ResumeNext([&] { pending::DeleteRecords(4, sheet); });
    // Stands outside the guard, so the chosen key is emptied after the deletion step whether or
    // not that step failed.
    if (sheet == "项目明细规则") s.CurrentKey.clear();
  }
  // An empty or unknown operation matches no branch, does nothing and still refreshes the ribbon.
  return true;
}

// Button522: the item-detail table on its sheet; when it cannot be shown and the table does not
// exist yet, the table-structure set-up. Host events are ignored meanwhile.
bool OpenItemDetailTable() {
  AddinState& s = State();
  // The table-structure set-up is for a table that is not there, not for one that cannot be reached.
  if (!DataFilesReachable()) return true;
  // Set only after the reachability check, so the early return above leaves the flag untouched.
  // From here on each way out must pass the line that clears it.
  s.EventsSuspended = true;
  ResumeNext([] {
    auto open = pending::RecordStore().openTableOnSheet;
    // Two cases end the step here: no routine has been handed over, or the routine has shown the
    // table. Only a returned false goes on to look for the table; an exception ends the step in
    // the guard.
    if (open == nullptr || open("项目明细规则")) return;
    vb::Variant columns = GetQueryColumns(GetSystemDatabasePath(), "", "项目明细规则");
    // No column list, Empty or Null, is taken to mean that the table does not exist. A table that
    // has columns but could not be shown gets no set-up window.
    if (columns.IsEmpty() || columns.IsNull()) {
      auto setup = pending::RecordStore().showTableStructureSetup;
      if (setup != nullptr) setup();
    }
  });
  // Reached in every case after the flag was set, because the returns above leave only the lambda
  // and ResumeNext holds back its exceptions. The flag is cleared, not put back to an earlier
  // value.
  s.EventsSuspended = false;
  return true;
}

// Whether the routine a command hands over to is installed.
using Installed = bool (*)();

// Button6103: the file, folder or web address named in the active cell.
bool OpenActiveCellTarget() {
  ResumeNext([] {
    xl::Application* host = State().HostApplication;
    if (host == nullptr) return;
    const vb::Variant value = host->ActiveCell().Value();
    // Empty and Null become an empty text before CStr is called, because converting Null to a
    // string is an error in VB. OpenListedFile is thus called for a blank cell too, with an empty
    // text.
    pending::OpenListedFile(value.IsEmpty() || value.IsNull() ? std::string() : vb::CStr(value));
  });
  return true;
}

// One entry of the command table. The id is a view that owns no text, so it must point to
// something that lives as long as the table, as the string literals do.
struct Row {
  std::string_view id;
  Command command;
  // Null for a command that does its whole work here; otherwise whether the window or routine it
  // reaches has been handed over, so that the answer follows what the add-in installed.
  Installed installed = nullptr;
};

// A command that only runs one handed-over routine of a part of the add-in.
template <auto Calls, auto Member>
bool RunCall() {
  // Calls is the function that gives a call record and Member the pointer to one of its fields. As
  // both are template arguments, each pair becomes a plain function that fits Command without
  // captured data. The field is read at each press, so a routine handed over later is found.
  return Run(Calls().*Member);
}
template <auto Calls, auto Member>
bool CallInstalled() {
  // Reads the same field as RunCall but only compares it with null, so asking never starts the
  // routine.
  return Calls().*Member != nullptr;
}
// Builds the command and its installed test from the same two arguments, so the two cannot refer
// to different routines. Use it for rows without checks of their own; a command with checks names
// its function and its test separately.
template <auto Calls, auto Member>
constexpr Row CallRow(std::string_view id) {
  return {id, RunCall<Calls, Member>, CallInstalled<Calls, Member>};
}

// Find takes the first row with a matching id, so a second row with the same id would never run.
// Two ids may share a routine, as Button552 and Button58 do with showDataOptions. Button34 returns
// the answer of showPrintTitle itself, so there the routine decides on the ribbon refresh. The
// lambdas capture nothing, which is what lets them convert to plain function pointers.
const Row kCommands[] = {
    CallRow<pending::System, &pending::SystemCalls::showSystemPage>("Button10"),
    {"Button12", [] { ResumeNext(RestoreDataFile); return true; }},
    {"Button13", [] { ResumeNext(BackupDataFile); return true; }},
    {"Button14", StartSetupCentre},
    {"Button31", [] { return Run(pending::Printing().showPrintChosenPages); }},
    {"Button32", [] { return Run(pending::Printing().showMultiAreaPrint); }},
    {"Button330", [] { return Run(pending::Printing().showBatchPrintSettings); }},
    {"Button331", [] { return Run(pending::Printing().addFilesToPrintList); }},
    {"Button332", [] { return Run(pending::Printing().addFolderToPrintList); }},
    {"Button334", SetUpPrinter},
    {"Button34", [] { return pending::Printing().showPrintTitle == nullptr || pending::Printing().showPrintTitle(); },
     [] { return pending::Printing().showPrintTitle != nullptr; }},
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::saveColumnWidths>("Button401"),
    CallRow<pending::Kanban, &pending::KanbanCalls::openKanbanSettings>("Button161"),
    CallRow<pending::Kanban, &pending::KanbanCalls::showSheetDisplaySettings>("Button402"),
    CallRow<pending::Tools, &pending::ToolCommands::showSheetSplit>("Button421"),
    CallRow<pending::Tools, &pending::ToolCommands::showWorkbookSplit>("Button422"),
    CallRow<pending::Tools, &pending::ToolCommands::showSheetMerge>("Button425"),
    CallRow<pending::Tools, &pending::ToolCommands::showWorkbookMerge>("Button426"),
    CallRow<pending::Tools, &pending::ToolCommands::showRangeExport>("Button428"),
    CallRow<pending::Tools, &pending::ToolCommands::showSameCells>("Button4031"),
    CallRow<pending::Tools, &pending::ToolCommands::showUniqueValues>("Button4032"),
    CallRow<pending::Tools, &pending::ToolCommands::showDuplicateValues>("Button4033"),
    CallRow<pending::Tools, &pending::ToolCommands::showKeywordHighlight>("Button4035"),
    CallRow<pending::Tools, &pending::ToolCommands::showDateEntry>("Button4503"),
    CallRow<pending::Tools, &pending::ToolCommands::showBanding>("Button4034"),
    {"Button4106", SelectBlankCells},
    CallRow<pending::Tools, &pending::ToolCommands::convertToValues>("Button4101"),
    CallRow<pending::Tools, &pending::ToolCommands::convertNumbersToText>("Button4102"),
    CallRow<pending::Tools, &pending::ToolCommands::setAllBorders>("Button4104"),
    CallRow<pending::Tools, &pending::ToolCommands::scrollActiveCellToTopLeft>("Button4108"),
    CallRow<pending::Tools, &pending::ToolCommands::deleteAllShapes>("Button438"),
    CallRow<pending::Tools, &pending::ToolCommands::fillSequenceNumbers>("Button4501"),
    CallRow<pending::Tools, &pending::ToolCommands::fillBlankCells>("Button4504"),
    CallRow<pending::Tools, &pending::ToolCommands::showSplitFill>("Button4506"),
    CallRow<pending::Tools, &pending::ToolCommands::showCustomListFill>("Button4505"),
    CallRow<pending::Tools, &pending::ToolCommands::showLookupFill>("Button4507"),
    CallRow<pending::Tools, &pending::ToolCommands::showCheckTool>("Button4508"),
    CallRow<pending::Tools, &pending::ToolCommands::showColourStatistics>("Button573"),
    CallRow<pending::Mail, &pending::MailCommands::openAddressBook>("Button211"),
    CallRow<pending::Mail, &pending::MailCommands::showSenderSettings>("Button212"),
    CallRow<pending::Mail, &pending::MailCommands::openOutbox>("Button213"),
    CallRow<pending::Mail, &pending::MailCommands::pickRecipients>("Button221"),
    CallRow<pending::Mail, &pending::MailCommands::pickAttachments>("Button222"),
    CallRow<pending::Mail, &pending::MailCommands::sendOutbox>("Button231"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::showInputSettings>("Button461"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::showInputAssist>("Button462"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::showSimpleList>("Button463"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::openDynamicListSetup>("Button464"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::openSingleInputRules>("Button465"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::openSingleInputBaseData>("Button466"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::openMultiInputRules>("Button467"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::preventDuplicateValues>("Button481"),
    CallRow<pending::LiveInput, &pending::LiveInputCalls::clearDataValidation>("Button483"),
    CallRow<pending::Tools, &pending::ToolCommands::showPictureImport>("Button431"),
    {"Button436", ExportSelectionToPicture, CallInstalled<pending::Tools, &pending::ToolCommands::showCellToPicture>},
    {"Button437", ExportShapesToPictures, CallInstalled<pending::Tools, &pending::ToolCommands::showShapesToPicture>},
    {"Button439", [] { ResumeNext(ShowCommentManager); return true; },
     CallInstalled<pending::Tools, &pending::ToolCommands::showCommentManager>},
    // No ribbon control bears this id; the start-up file list is opened through it all the same.
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::openStartupFileList>("Button445"),
    {"Button482", RestrictInput, CallInstalled<pending::LiveInput, &pending::LiveInputCalls::showInputReject>},
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::clearSheetData>("Button510"),
    {"Button512", RunRecordOperation},
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::showTableStructureSetup>("Button521"),
    {"Button522", OpenItemDetailTable, CallInstalled<pending::RecordStore, &pending::RecordStoreCommands::openTableOnSheet>},
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::saveSheetAsInputTemplate>("Button531"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::openInputTemplateList>("Button532"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::openInputRuleSetup>("Button533"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::showToleranceAlertSettings>("Button551"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::showDataOptions>("Button552"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::openDirectoryList>("Button553"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::validateSheetData>("Button554"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::browseRecordFiles>("Button555"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::showDataOptions>("Button58"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::outputAllRows>("Button561"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::outputSelectedRows>("Button562"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::outputCurrentRow>("Button563"),
    {"Button564", MergeManually, CallInstalled<pending::Tools, &pending::ToolCommands::showManualMerge>},
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::saveSheetAsOutputTemplate>("Button5621"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::openOutputTemplateList>("Button5622"),
    CallRow<pending::RecordStore, &pending::RecordStoreCommands::openOutputRuleSetup>("Button5623"),
    CallRow<pending::System, &pending::SystemCalls::showAddToFavorites>("Button6101"),
    CallRow<pending::System, &pending::SystemCalls::chooseTemporaryFolder>("Button6102"),
    {"Button6103", OpenActiveCellTarget, CallInstalled<pending::System, &pending::SystemCalls::openListedFile>},
    {"Button71", [] { ResumeNext(OpenLocalHelp); return true; }},
    {"Button72", [] { ResumeNext(OpenOnlineSupport); return true; }},
    CallRow<pending::System, &pending::SystemCalls::showContactWindow>("Button73"),
    CallRow<pending::System, &pending::SystemCalls::showAboutWindow>("Button75"),
    {"Button91", [] { return OpenPage(web_address::DeepSeekChat); }},
    {"Button92", [] { return OpenPage(web_address::WenxinChat); }},
    {"Button93", [] { return OpenPage(web_address::KimiChat); }},
    {"Button94", [] { return OpenPage(web_address::DoubaoChat); }},
};

// Compares from the top, row by row. The pointer refers into the constant table and stays valid
// after the call; null means that no row has this id.
const Row* Find(std::string_view controlId) {
  for (const Row& row : kCommands)
    if (row.id == controlId) return &row;
  return nullptr;
}

}  // namespace

bool RunButtonCommand(std::string_view controlId) {
  try {
    const Row* row = Find(controlId);
    // The null test short-circuits, so an unknown id answers true without calling anything.
    return row == nullptr || row->command();
  } catch (...) {
    // Catches what is thrown outside a ResumeNext, such as a host call in the sheet checks of
    // MergeManually or RestrictInput. The answer is true, so the ribbon is refreshed as after a
    // command that ran.
    return true;
  }
}

// Says only that a row exists; its routine may still be null, which is what ButtonTargetBuilt asks
// about.
bool HasButtonCommand(std::string_view controlId) { return Find(controlId) != nullptr; }

bool ButtonTargetBuilt(std::string_view controlId) {
  const Row* row = Find(controlId);
  // A row without a test counts as built, as for Button14. Otherwise the test runs now, so the
  // answer for Button10 changes from false to true once showSystemPage has been set.
  return row != nullptr && (row->installed == nullptr || row->installed());
}

}  // namespace qor
