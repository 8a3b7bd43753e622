// Small commands of the ribbon: the local help file, the online support page with its update
// check, the about window, the start of the set-up program, the comment manager's entry check,
// the protection of the template-list sheets and the installation of the companion add-in
// workbook into the host. They keep no state of their own.
#pragma once

#include <string>

#include "common/web_addresses.h"

namespace qor {

inline constexpr const char* kHelpFileName = "help.chm";
inline constexpr const char* kSetupProgramName = "QORRepair";
inline constexpr const char* kHelperAddinFileName = "Zedud.xlam";
inline constexpr const char* kHelperAddinName = "Zedud";

// Opens help.chm of the program folder in the help viewer, or says that it is missing.
void OpenLocalHelp();
// Looks for a newer version, then opens the online support page.
void OpenOnlineSupport();
// Reads the newest version from the product page; when it is newer than this program, tells the
// user where to get it and shows the contact window. Silent on every failure.
void CheckForNewVersion();
// The about window, modal, once the system library has handed it over (SystemCalls).
void ShowAboutBox();
// Starts the set-up program of the program folder. requestId 0 becomes 100 when the set-up
// program is running already; it is stored as QORid. False when the program could not be started.
bool LaunchSetupCentre(int& requestId);
// Opens the comment manager on the active worksheet unless it is protected.
void ShowCommentManager();
// Sets the locking of column B of the active sheet and protects the sheet, leaving column widths
// (and, when unlocked, row heights) adjustable.
void ProtectSheetColumnB(bool locked);
// Makes sure the companion workbook Zedud.xlam is installed as an add-in of the host.
void EnsureHelperAddinInstalled();

}  // namespace qor
