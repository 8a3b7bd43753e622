// The windows and routines of the system library that the ribbon, the command gate and the record
// windows reach: the system page, the favourites, the listed files, the about and contact windows,
// the start-up login and the switch to network mode. The system library is linked after the frame
// and hands them over with SetSystemCalls when the add-in starts.
#pragma once

#include <string>

#include "addin/frame/pending_calls.h"

namespace qor::pending {

// A missing one does nothing, but for the two checks: the login then refuses every gated command,
// and the network switch falls back to local mode.
struct SystemCalls {
  PlainCall showSystemPage = nullptr;         // Button10: Frm_system, modal
  PlainCall showAddToFavorites = nullptr;     // Button6101: the table 收藏夹 on its sheet, then its window
  PlainCall chooseTemporaryFolder = nullptr;  // Button6102
  // Button6103 and the rule windows' templates: a file, folder or web address opened by its kind.
  void (*openListedFile)(const std::string& text) = nullptr;
  PlainCall showAboutWindow = nullptr;  // Button75: frmAbout, modal
  // Button73 and the notices that send the user to the maker: Frm_Author, modal.
  PlainCall showContactWindow = nullptr;
  // The login step of the command gate: true when the session counts as logged in.
  bool (*checkSessionLogin)() = nullptr;
  // The toggle 登录网络 pressed: clears NetworkModeOn again when the network data is not usable.
  PlainCall connectNetworkDatabase = nullptr;
};
void SetSystemCalls(const SystemCalls& calls);
const SystemCalls& System();

// Opens a listed file, folder or web address by its kind; nothing until it is handed over.
void OpenListedFile(const std::string& text);
// Connects the network data; without the routine the add-in stays in local mode.
void ConnectNetworkDatabase();
// The login step of the command gate; without the routine no gated command runs.
bool CheckSessionLogin();

}  // namespace qor::pending
