#include "addin/frame/pending_calls.h"

namespace qor::pending {
namespace {

KeyCall loadChosenKeyCall = nullptr;
KeyCall generateRecordTableCall = nullptr;
RecordStoreCommands recordStoreCommands;
ToolCommands toolCommands;

}  // namespace

void LoadChosenKey(const std::string& key) {
  if (loadChosenKeyCall != nullptr) loadChosenKeyCall(key);
}
void GenerateRecordTable(const std::string& key) {
  if (generateRecordTableCall != nullptr) generateRecordTableCall(key);
}
void SetRecordStoreCalls(KeyCall loadChosenKey, KeyCall generateRecordTable) {
  loadChosenKeyCall = loadChosenKey;
  generateRecordTableCall = generateRecordTable;
}
void SetRecordStoreCommands(const RecordStoreCommands& commands) { recordStoreCommands = commands; }
const RecordStoreCommands& RecordStore() { return recordStoreCommands; }
void SetToolCommands(const ToolCommands& commands) { toolCommands = commands; }
const ToolCommands& Tools() { return toolCommands; }
void StartRecordQuery(int, const std::string&) {}
void ModifyRecords(int, const std::string&) {}
void DeleteRecords(int, const std::string&) {}
void UnloadInputPopups() {}
void ConnectNetworkDatabase() {}
void RunBatchPrint() {}
void HideEmptyRows(bool) {}
void ShowCommentManagerWindow() {}
void ShowCellToPictureWindow() {}
void ShowShapesToPictureWindow() {}
void ShowInputRejectWindow() {}
void ShowManualMergeWindow() {}
bool HostAddinInstalled(xl::Application&, const std::string&) { return false; }
void InstallHostAddin(xl::Application&, const std::string&, const std::string&) {}

}  // namespace qor::pending
