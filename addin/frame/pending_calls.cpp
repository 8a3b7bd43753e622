/*
 * Holds one process-wide set of function pointers through which the frame reaches routines of
 * libraries linked after it. The Set functions fill the set; the accessors and the small wrappers
 * read it at the moment of each call. An empty slot makes a wrapper return quietly, so a call made
 * before the hand-over is lost, not queued.
 */
#include "addin/frame/pending_calls.h"

namespace qor::pending {
namespace {

KeyCall loadChosenKeyCall = nullptr;
KeyCall generateRecordTableCall = nullptr;
RecordStoreCommands recordStoreCommands;
LiveInputCalls liveInputCalls;
ToolCommands toolCommands;
KanbanCalls kanbanCalls;
PrintCommands printCommands;
MailCommands mailCommands;

}  // namespace

void LoadChosenKey(const std::string& key) {
  if (loadChosenKeyCall != nullptr) loadChosenKeyCall(key);
}
void GenerateRecordTable(const std::string& key) {
  if (generateRecordTableCall != nullptr) generateRecordTableCall(key);
}
// Both pointers are replaced together; passing null for one switches that call off again.
void SetRecordStoreCalls(KeyCall loadChosenKey, KeyCall generateRecordTable) {
  loadChosenKeyCall = loadChosenKey;
  generateRecordTableCall = generateRecordTable;
}
// Copies the whole struct over the old one, so a member left null in the new struct also clears a
// routine set earlier.
void SetRecordStoreCommands(const RecordStoreCommands& commands) { recordStoreCommands = commands; }
// The reference is to the shared struct itself, so a holder sees later hand-overs; members can be
// null and need a test before a direct call.
const RecordStoreCommands& RecordStore() { return recordStoreCommands; }
void StartRecordQuery(int mode, const std::string& sheetName) {
  if (recordStoreCommands.startRecordQuery == nullptr) return;
  // The routine takes both arguments by non-const reference, so it gets local copies and its
  // changes never reach the caller. The mode must fit 16 bits.
  std::int16_t code = static_cast<std::int16_t>(mode);
  std::string name = sheetName;
  recordStoreCommands.startRecordQuery(code, name);
}
void ModifyRecords(int mode, const std::string& sheetName) {
  if (recordStoreCommands.modifyRecords == nullptr) return;
  std::int16_t code = static_cast<std::int16_t>(mode);
  std::string name = sheetName;
  recordStoreCommands.modifyRecords(code, name);
}
void DeleteRecords(int mode, const std::string& sheetName) {
  if (recordStoreCommands.deleteRecords == nullptr) return;
  std::int16_t code = static_cast<std::int16_t>(mode);
  std::string name = sheetName;
  recordStoreCommands.deleteRecords(code, name);
}
void UnloadInputPopups() {
  if (liveInputCalls.unloadInputPopups != nullptr) liveInputCalls.unloadInputPopups();
}
void SetLiveInputCalls(const LiveInputCalls& calls) { liveInputCalls = calls; }
const LiveInputCalls& LiveInput() { return liveInputCalls; }
bool DynamicListStep(xl::Worksheet& sheet, const xl::Range& target) {
  // An empty slot gives true, because false would end the selection handler.
  return liveInputCalls.dynamicListStep == nullptr || liveInputCalls.dynamicListStep(sheet, target);
}
void SetToolCommands(const ToolCommands& commands) { toolCommands = commands; }
const ToolCommands& Tools() { return toolCommands; }
void SetKanbanCalls(const KanbanCalls& calls) { kanbanCalls = calls; }
const KanbanCalls& Kanban() { return kanbanCalls; }
void SetPrintCommands(const PrintCommands& commands) { printCommands = commands; }
const PrintCommands& Printing() { return printCommands; }
void RunBatchPrint() {
  if (printCommands.runBatchPrint != nullptr) printCommands.runBatchPrint();
}
void SetMailCommands(const MailCommands& commands) { mailCommands = commands; }
const MailCommands& Mail() { return mailCommands; }
void ShowKanbanSettingsDialog() { CallIfSet(kanbanCalls.showKanbanSettingsDialog); }
void HideEmptyRows(bool hide) {
  // The routine receives a reference to this function's own parameter; a value it writes back is
  // dropped.
  if (recordStoreCommands.hideEmptyRows != nullptr) recordStoreCommands.hideEmptyRows(hide);
}
void ShowCommentManagerWindow() {
  if (toolCommands.showCommentManager != nullptr) toolCommands.showCommentManager();
}

}  // namespace qor::pending
