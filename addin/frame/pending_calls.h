// Calls of the ribbon and its small commands into parts of the add-in that are not built yet. Each
// is one named call point that the owning part replaces with its own routine; until then it
// answers so that the caller goes on as with a passing step.
#pragma once

#include <string>

namespace xl {
class Application;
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
// The comment manager window Frm_Comment_set, modal. Does nothing for now.
void ShowCommentManagerWindow();
// The host's add-in list (Application.AddIns): whether the named add-in is installed, and
// adding a workbook file to the list as an installed add-in. Not installed / nothing for now.
bool HostAddinInstalled(xl::Application& host, const std::string& name);
void InstallHostAddin(xl::Application& host, const std::string& name, const std::string& file);

}  // namespace qor::pending
