#include "addin/records/record_store_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/records/changed_cell_check.h"
#include "addin/records/column_widths.h"
#include "addin/records/frm_data_input_set.h"
#include "addin/records/frm_data_output_set.h"
#include "addin/records/frm_title_name_set.h"
#include "addin/records/key_selection.h"
#include "addin/records/record_files.h"
#include "addin/records/record_tables.h"
#include "addin/records/save_dispatcher.h"
#include "addin/records/table_on_sheet.h"
#include "addin/records/template_commands.h"

namespace qor {

void InstallRecordStoreCalls() {
  pending::SetRecordStoreCalls(&LoadChosenKey, &GenerateRecordTable);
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
  commands.saveSheetToDatabase = &SaveSheetToDatabase;
  commands.openTableOnSheet = &OpenTableOnSheet;
  commands.getSavedColumnWidths = &GetSavedColumnWidths;
  commands.applySavedColumnWidths = &ApplySavedColumnWidths;
  commands.checkChangedCell = &CheckChangedCell;
  pending::SetRecordStoreCommands(commands);
}

}  // namespace qor
