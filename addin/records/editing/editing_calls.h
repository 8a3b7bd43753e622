// Hands record editing's routines to the store and the templates, which are linked before it: the
// tolerance check the input-sheet saves run, and the record-file viewers the command "文件浏览"
// opens. Called once when the add-in's class is created (and by tests that need them).
#pragma once

namespace qor {

void InstallRecordEditingCalls();

// The settings dialogs of the ribbon group 数据, modal: Frm_colour and Frm_data_all_set.
void ShowToleranceAlertSettings();
void ShowDataOptions();

}  // namespace qor
