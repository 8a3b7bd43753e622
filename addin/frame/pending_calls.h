// Calls of the ribbon and its small commands into parts of the add-in that are not built yet. Each
// is one named call point that the owning part replaces with its own routine; until then it
// answers so that the caller goes on as with a passing step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace xl {
class Application;
class Range;
class Worksheet;
}

namespace qor::pending {

// The record store: opens or reloads the sheet of the chosen key, and creates the key's record
// table when it is missing. The record store is linked after the frame, so it hands its routines
// over when the add-in starts (SetRecordStoreCalls); until then they do nothing.
void LoadChosenKey(const std::string& key);
void GenerateRecordTable(const std::string& key);
using KeyCall = void (*)(const std::string& key);
void SetRecordStoreCalls(KeyCall loadChosenKey, KeyCall generateRecordTable);
// The record query ("查询") on the named sheet: the routine the record system hands over in
// RecordStoreCommands; nothing until then.
void StartRecordQuery(int mode, const std::string& sheetName);
// Changing and deleting the records of the named sheet (record operations "修改" and "删除"):
// the routines the record system hands over in RecordStoreCommands; nothing until then.
void ModifyRecords(int mode, const std::string& sheetName);
void DeleteRecords(int mode, const std::string& sheetName);
// Unloads the pop-up input lists (single-column, and multi-column when loaded), through the live
// input lists' routine once they have handed it over (SetLiveInputCalls).
void UnloadInputPopups();
// The batch print of the print list (returns when it is done or BatchPrintOn has been cleared, and
// clears it): the printing library's routine (PrintCommands::runBatchPrint). The hiding of empty
// rows of the active sheet: the record system's routine (RecordStoreCommands::hideEmptyRows).
void RunBatchPrint();
void HideEmptyRows(bool hide);
// The comment manager window Frm_Comment_set, modal: the routine the picture tools hand over in
// ToolCommands::showCommentManager; nothing until then.
void ShowCommentManagerWindow();

}  // namespace qor::pending

namespace qor::pending {

// The record store's commands and event steps that the ribbon and the event sink run; the record
// store hands them over with SetRecordStoreCommands when the add-in starts. A missing one does
// nothing (a query gives nothing back).
using PlainCall = void (*)();
// Runs a handed-over routine; one not handed over does nothing.
inline void CallIfSet(PlainCall call) {
  if (call != nullptr) call();
}
struct RecordStoreCommands {
  PlainCall saveColumnWidths = nullptr;           // Button401
  PlainCall showTableStructureSetup = nullptr;    // Button521
  PlainCall saveSheetAsInputTemplate = nullptr;   // Button531
  PlainCall openInputTemplateList = nullptr;      // Button532
  PlainCall openInputRuleSetup = nullptr;         // Button533
  PlainCall openDirectoryList = nullptr;          // Button553
  PlainCall browseRecordFiles = nullptr;          // Button555
  PlainCall saveSheetAsOutputTemplate = nullptr;  // Button5621
  PlainCall openOutputTemplateList = nullptr;     // Button5622
  PlainCall openOutputRuleSetup = nullptr;        // Button5623
  PlainCall outputAllRows = nullptr;              // Button561
  PlainCall outputSelectedRows = nullptr;         // Button562
  PlainCall outputCurrentRow = nullptr;           // Button563
  // The record operation "保存" (mode 1 to 4, key or sheet name).
  void (*saveSheetToDatabase)(std::int16_t mode, const std::string& key) = nullptr;
  // Shows a system table on its sheet; False when it could not.
  bool (*openTableOnSheet)(const std::string& tableName) = nullptr;
  // The saved column widths of a sheet of a workbook, and applying them to a worksheet.
  vb::Variant (*getSavedColumnWidths)(const std::string& workbookName, const std::string& sheetName) = nullptr;
  void (*applySavedColumnWidths)(xl::Worksheet& sheet, const vb::Variant& widths) = nullptr;
  // The record check and tolerance colouring of one typed, non-empty cell of the active sheet.
  void (*checkChangedCell)(xl::Worksheet& sheet, long row, int column, const std::string& value) = nullptr;
  // The record operation "查询" (operation code, name of the active sheet).
  void (*startRecordQuery)(std::int16_t& operationCode, std::string& sheetName) = nullptr;
  // The record operations "修改" and "删除" (operation code, name of the active sheet).
  void (*modifyRecords)(std::int16_t& operationCode, std::string& sheetName) = nullptr;
  void (*deleteRecords)(std::int16_t& operationCode, std::string& sheetName) = nullptr;
  PlainCall clearSheetData = nullptr;  // Button510
  PlainCall showToleranceAlertSettings = nullptr;  // Button551: Frm_colour, modal
  PlainCall showDataOptions = nullptr;             // Button552 and Button58: Frm_data_all_set, modal
  PlainCall validateSheetData = nullptr;           // Button554
  PlainCall openStartupFileList = nullptr;         // Button445
  void (*hideEmptyRows)(bool& pressed) = nullptr;  // the toggle Button511
  // Whether the active workbook has a sheet, or an open workbook has a name, exactly so.
  bool (*sheetExists)(const std::string& sheetName) = nullptr;
  bool (*workbookIsOpen)(const std::string& workbookName) = nullptr;
};
void SetRecordStoreCommands(const RecordStoreCommands& commands);
const RecordStoreCommands& RecordStore();

}  // namespace qor::pending

namespace qor::pending {

// The live input lists, linked after the frame, hand their routines over when the add-in starts.
// A missing one does nothing (the live-input step goes on to the next stage).
struct LiveInputCalls {
  PlainCall unloadInputPopups = nullptr;  // both pop-ups
  PlainCall showInputSettings = nullptr;  // Button461: Frm_input_set, modal
  PlainCall showInputAssist = nullptr;    // Button462: frm_input_singlemany_set, modal
  PlainCall showSimpleList = nullptr;     // Button463: Frm_input_simplelist, modal
  PlainCall openDynamicListSetup = nullptr;  // Button464: the sheet 动态下拉列表, then Frm_input_movelist
  PlainCall showInputReject = nullptr;    // Button482: Frm_input_reject, modal
  PlainCall openSingleInputRules = nullptr;     // Button465
  PlainCall openSingleInputBaseData = nullptr;  // Button466
  PlainCall openMultiInputRules = nullptr;      // Button467
  PlainCall preventDuplicateValues = nullptr;   // Button481
  PlainCall clearDataValidation = nullptr;      // Button483
  // The live-input stage of the selection change; false ends the handler there.
  bool (*liveInputStep)(xl::Worksheet& sheet, const xl::Range& target) = nullptr;
  // The dynamic-list stage (DynamicListStep below).
  bool (*dynamicListStep)(xl::Worksheet& sheet, const xl::Range& target) = nullptr;
};
void SetLiveInputCalls(const LiveInputCalls& calls);
const LiveInputCalls& LiveInput();

// The dynamic-list stage of the selection change for one selected cell while movelistcheck is 1:
// builds the drop-down lists the sheet's definitions give; false ends the handler. The live input
// lists hand it over with SetLiveInputCalls; until then it does nothing.
bool DynamicListStep(xl::Worksheet& sheet, const xl::Range& target);

// The dialogs of the workbook, sheet and cell tools that the ribbon opens; the tools library hands
// its openers over with SetToolCommands when the add-in starts. A missing one does nothing.
struct ToolCommands {
  PlainCall showSheetSplit = nullptr;       // Button421
  PlainCall showWorkbookSplit = nullptr;    // Button422
  PlainCall showSheetMerge = nullptr;       // Button425
  PlainCall showWorkbookMerge = nullptr;    // Button426
  PlainCall showRangeExport = nullptr;      // Button428
  PlainCall showDuplicateValues = nullptr;  // Button4033
  PlainCall showKeywordHighlight = nullptr;  // Button4035
  PlainCall showBanding = nullptr;          // Button4034
  PlainCall showManualMerge = nullptr;      // Button564
  PlainCall showDateEntry = nullptr;        // Button4503
  PlainCall showCustomListFill = nullptr;   // Button4505
  PlainCall showCheckTool = nullptr;        // Button4508: modeless
  PlainCall showLookupFill = nullptr;       // Button4507
  PlainCall showColourStatistics = nullptr;  // Button573
  PlainCall showSameCells = nullptr;        // Button4031
  PlainCall showUniqueValues = nullptr;     // Button4032
  PlainCall showPictureImport = nullptr;    // Button431
  PlainCall showCommentManager = nullptr;   // Button439, after the entry's checks
  PlainCall convertToValues = nullptr;      // Button4101
  PlainCall convertNumbersToText = nullptr;  // Button4102
  PlainCall setAllBorders = nullptr;        // Button4104
  PlainCall scrollActiveCellToTopLeft = nullptr;  // Button4108
  PlainCall deleteAllShapes = nullptr;      // Button438
  PlainCall fillSequenceNumbers = nullptr;  // Button4501
  PlainCall fillBlankCells = nullptr;       // Button4504
  PlainCall showSplitFill = nullptr;        // Button4506
  PlainCall showCellToPicture = nullptr;    // Button436: Frm_CelltoPicture, after the sheet check
  PlainCall showShapesToPicture = nullptr;  // Button437: Frm_PicturetoPicture, after the shape check
};
void SetToolCommands(const ToolCommands& commands);
const ToolCommands& Tools();

// The print commands; the printing library hands them over with SetPrintCommands when the add-in
// starts. A missing one does nothing.
struct PrintCommands {
  PlainCall showPrintChosenPages = nullptr;    // Button31: Frm_print_both, modal
  PlainCall showMultiAreaPrint = nullptr;      // Button32: Frm_print_selectArea, modal
  PlainCall showBatchPrintSettings = nullptr;  // Button330: Frm_printset, modal
  PlainCall addFilesToPrintList = nullptr;     // Button331
  PlainCall addFolderToPrintList = nullptr;    // Button332
  PlainCall runBatchPrint = nullptr;           // Button333 pressed
  // Button34: the printer check, then Frm_print_title, modal; false when the check refused (the
  // ribbon is not refreshed then).
  bool (*showPrintTitle)() = nullptr;
};
void SetPrintCommands(const PrintCommands& commands);
const PrintCommands& Printing();

}  // namespace qor::pending

namespace qor::pending {

// The kanban display's windows and the sheet display settings, which the ribbon load, the
// disconnection, the kanban toggle, Button402 and the event sink reach; the kanban library hands
// them over with SetKanbanCalls when the add-in starts. A missing one does nothing.
struct KanbanCalls {
  PlainCall showWorkArea = nullptr;       // Frm_workarea modeless off screen, its start-up timer on
  PlainCall unloadWorkArea = nullptr;     // unloads Frm_workarea (and its tray icon)
  PlainCall startDisplaySwitch = nullptr;  // the kanban toggle: Frm_workarea's mode-switch timer
  PlainCall showSheetDisplaySettings = nullptr;   // Button402: Frm_sheetset, modal
  PlainCall applySheetDisplaySettings = nullptr;  // the stored [sheetset] checkvalue to the host
  PlainCall openKanbanSettings = nullptr;         // Button161: table 看板, then the settings dialog
  PlainCall showKanbanSettingsDialog = nullptr;   // Frm_workarea_set, modal
};
void SetKanbanCalls(const KanbanCalls& calls);
const KanbanCalls& Kanban();
// The kanban settings dialog Frm_workarea_set, modal: the routine its window hands over in
// KanbanCalls; nothing until then.
void ShowKanbanSettingsDialog();

// The mail group's commands; the mail library hands them over with SetMailCommands when the add-in
// starts. A missing one does nothing.
struct MailCommands {
  PlainCall openAddressBook = nullptr;     // Button211
  PlainCall showSenderSettings = nullptr;  // Button212
  PlainCall openOutbox = nullptr;          // Button213
  PlainCall pickRecipients = nullptr;      // Button221: the outbox, then Frm_mail_man modeless
  PlainCall pickAttachments = nullptr;     // Button222
  PlainCall sendOutbox = nullptr;          // Button231
};
void SetMailCommands(const MailCommands& commands);
const MailCommands& Mail();

}  // namespace qor::pending
