/*
 * Builds one table of entry points, plain functions for the pages, the login and the network
 * database and lambdas for the two windows, and registers it in a single call.
 */
#include "addin/system/system_calls.h"

#include "addin/frame/system_calls.h"
#include "addin/system/favorites.h"
#include "addin/system/frm_about.h"
#include "addin/system/frm_author.h"
#include "addin/system/frm_system.h"
#include "addin/system/listed_files.h"
#include "addin/system/network_switch.h"
#include "addin/system/session_login.h"
#include "platform/forms/constants.h"

namespace qor {

void InstallSystemCalls() {
  pending::SystemCalls calls;
  calls.showSystemPage = &ShowSystemPage;
  calls.showAddToFavorites = &ShowAddToFavorites;
  calls.chooseTemporaryFolder = &ChooseTemporaryFolder;
  calls.openListedFile = &OpenListedFile;
  // The window is a local of the lambda: each call makes a new one, which is destroyed when the
  // lambda ends.
  calls.showAboutWindow = [] {
    frmAbout about;
    about.Show(forms::vbModal);
  };
  calls.showContactWindow = [] {
    Frm_Author author;
    author.Show(forms::vbModal);
  };
  calls.checkSessionLogin = &CheckSessionLogin;
  calls.connectNetworkDatabase = &ConnectNetworkDatabase;
  pending::SetSystemCalls(calls);
}

}  // namespace qor
