/*
 * Wires the record routines to callers that cannot name them directly. The three subsystem
 * installers run first, then free functions from the store, templates, editing and output are
 * passed by address through the pending calls. Taking an address runs nothing, so no sheet or
 * database is touched by the assignments here; a routine runs only when a caller later goes
 * through its pointer.
 */
#include "addin/records/record_store_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/records/editing/changed_cell_check.h"
#include "addin/records/editing/editing_calls.h"
#include "addin/records/editing/empty_rows.h"
#include "addin/records/editing/record_deletion.h"
#include "addin/records/editing/record_modification.h"
#include "addin/records/editing/record_query_entry.h"
#include "addin/records/editing/sheet_data_clear.h"
#include "addin/records/editing/sheet_validation.h"
#include "addin/records/editing/startup_file_list.h"
#include "addin/records/output/output_calls.h"
#include "addin/records/output/output_commands.h"
#include "addin/records/query/query_calls.h"
#include "addin/records/store/column_widths.h"
#include "addin/records/store/key_selection.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/save_dispatcher.h"
#include "addin/records/store/sheet_lookups.h"
#include "addin/records/store/table_on_sheet.h"
#include "addin/records/templates/frm_data_input_set.h"
#include "addin/records/templates/frm_data_output_set.h"
#include "addin/records/templates/frm_title_name_set.h"
#include "addin/records/templates/record_files.h"
#include "addin/records/templates/template_commands.h"

namespace qor {

void InstallRecordStoreCalls() {
  InstallRecordEditingCalls();
  InstallRecordQueryCalls();
  InstallRecordOutputCalls();
  // The two routines are told apart by position alone: opening the chosen key comes first, making
  // its record table second.
  pending::SetRecordStoreCalls(&LoadChosenKey, &GenerateRecordTable);
  // Filled field by field and handed over whole at the end. A field not assigned below keeps only
  // what the type itself gives it, so a new command needs its line here as well as its field.
  pending::RecordStoreCommands commands;
  commands.saveColumnWidths = &SaveColumnWidths;
  commands.showTableStructureSetup = &ShowTableStructureSetup;
  commands.saveSheetAsInputTemplate = &SaveSheetAsInputTemplate;
  commands.openInputTemplateList = &OpenInputTemplateList;
  commands.openInputRuleSetup = &OpenInputRuleSetup;
  commands.openDirectoryList = &OpenDirectoryList;
  commands.browseRecordFiles = &BrowseRecordFiles;
  commands.saveSheetAsOutputTemplate = &SaveSheetAsOutputTemplate;
  commands.openOutputTemplateList = &OpenOutputTemplateList;
  commands.openOutputRuleSetup = &OpenOutputRuleSetup;
  commands.outputAllRows = &OutputAllRows;
  commands.outputSelectedRows = &OutputSelectedRows;
  commands.outputCurrentRow = &OutputCurrentRow;
  commands.saveSheetToDatabase = &SaveSheetToDatabase;
  commands.openTableOnSheet = &OpenTableOnSheet;
  // This and the next pointer work as a pair: the array read here for a sheet name is what the
  // next one applies, row 0 setting column A, row 1 column B.
  commands.getSavedColumnWidths = &GetSavedColumnWidths;
  commands.applySavedColumnWidths = &ApplySavedColumnWidths;
  commands.checkChangedCell = &CheckChangedCell;
  commands.startRecordQuery = &StartRecordQuery;
  commands.modifyRecords = &ModifyRecords;
  commands.deleteRecords = &DeleteRecords;
  commands.clearSheetData = &ClearSheetData;
  commands.showToleranceAlertSettings = &ShowToleranceAlertSettings;
  commands.showDataOptions = &ShowDataOptions;
  commands.validateSheetData = &ValidateSheetData;
  commands.openStartupFileList = &OpenStartupFileList;
  commands.hideEmptyRows = &HideEmptyRows;
  commands.sheetExists = &SheetExists;
  commands.workbookIsOpen = &WorkbookIsOpen;
  // Must stay after the last assignment, so that the set handed over is complete.
  pending::SetRecordStoreCommands(commands);
}

}  // namespace qor
