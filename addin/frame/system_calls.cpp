#include "addin/frame/system_calls.h"

#include "addin/frame/addin_state.h"

namespace qor::pending {
namespace {

SystemCalls systemCalls;

}  // namespace

void SetSystemCalls(const SystemCalls& calls) { systemCalls = calls; }
const SystemCalls& System() { return systemCalls; }

void OpenListedFile(const std::string& text) {
  if (systemCalls.openListedFile != nullptr) systemCalls.openListedFile(text);
}

void ConnectNetworkDatabase() {
  if (systemCalls.connectNetworkDatabase != nullptr) {
    systemCalls.connectNetworkDatabase();
    return;
  }
  // Nothing checked the network data folder: the add-in must not work on it.
  State().NetworkModeOn = false;
}

bool CheckSessionLogin() {
  // No login check handed over: the gate stays shut rather than letting every command through.
  return systemCalls.checkSessionLogin != nullptr && systemCalls.checkSessionLogin();
}

}  // namespace qor::pending
