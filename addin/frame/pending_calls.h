// Calls of the ribbon and its small commands into parts of the add-in that are not built yet. Each
// is one named call point that the owning part replaces with its own routine; until then it
// answers so that the caller goes on as with a passing step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace xl {
class Application;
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
// The record query started by the record-operation drop-down ("查询") on the named sheet. Does
// nothing for now.
void StartRecordQuery(int mode, const std::string& sheetName);
// Changing and deleting the records of the named sheet (record operations "修改" and "删除").
// Do nothing for now.
void ModifyRecords(int mode, const std::string& sheetName);
void DeleteRecords(int mode, const std::string& sheetName);
// Unloads the pop-up input lists (single-column, and multi-column when loaded). Does nothing for
// now.
void UnloadInputPopups();
// The network data connection (clears NetworkModeOn again when it fails), the batch print of the
// print list (returns when it is done or BatchPrintOn has been cleared, and clears it) and the
// hiding of empty rows of the active sheet. Do nothing for now.
void ConnectNetworkDatabase();
void RunBatchPrint();
void HideEmptyRows(bool hide);
// The comment manager window Frm_Comment_set, modal. Does nothing for now.
void ShowCommentManagerWindow();
// The picture tools' windows, modal: Frm_CelltoPicture (the selection as a picture) and
// Frm_PicturetoPicture (the sheet's shapes as picture files). Do nothing for now.
void ShowCellToPictureWindow();
void ShowShapesToPictureWindow();
// The input restriction window Frm_input_reject, modal. Does nothing for now.
void ShowInputRejectWindow();
// The manual merge window Frm_DataMail_Merges (a data sheet into a template sheet), modal. Does
// nothing for now.
void ShowManualMergeWindow();
// The host's add-in list (Application.AddIns): whether the named add-in is installed, and
// adding a workbook file to the list as an installed add-in. Not installed / nothing for now.
bool HostAddinInstalled(xl::Application& host, const std::string& name);
void InstallHostAddin(xl::Application& host, const std::string& name, const std::string& file);

}  // namespace qor::pending

namespace qor::pending {

// The record store's commands and event steps that the ribbon and the event sink run; the record
// store hands them over with SetRecordStoreCommands when the add-in starts. A missing one does
// nothing (a query gives nothing back).
using PlainCall = void (*)();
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
  // The record operation "保存" (mode 1 to 4, key or sheet name).
  void (*saveSheetToDatabase)(std::int16_t mode, const std::string& key) = nullptr;
  // Shows a system table on its sheet; False when it could not.
  bool (*openTableOnSheet)(const std::string& tableName) = nullptr;
  // The saved column widths of a sheet of a workbook, and applying them to a worksheet.
  vb::Variant (*getSavedColumnWidths)(const std::string& workbookName, const std::string& sheetName) = nullptr;
  void (*applySavedColumnWidths)(xl::Worksheet& sheet, const vb::Variant& widths) = nullptr;
  // The record check and tolerance colouring of one typed, non-empty cell of the active sheet.
  void (*checkChangedCell)(xl::Worksheet& sheet, long row, int column, const std::string& value) = nullptr;
};
void SetRecordStoreCommands(const RecordStoreCommands& commands);
const RecordStoreCommands& RecordStore();

}  // namespace qor::pending

namespace qor::pending {

// The dialogs of the workbook, sheet and cell tools that the ribbon opens; the tools library hands
// its openers over with SetToolCommands when the add-in starts. A missing one does nothing.
struct ToolCommands {
  PlainCall showSheetSplit = nullptr;       // Button421
  PlainCall showSheetMerge = nullptr;       // Button425
  PlainCall showWorkbookMerge = nullptr;    // Button426
  PlainCall showDuplicateValues = nullptr;  // Button4033
};
void SetToolCommands(const ToolCommands& commands);
const ToolCommands& Tools();

}  // namespace qor::pending
