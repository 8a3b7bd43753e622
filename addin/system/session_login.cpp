#include "addin/system/session_login.h"

#include "addin/frame/addin_state.h"
#include "addin/system/frm_start_login.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/settings_rows.h"
#include "platform/forms/constants.h"
#include "platform/system/clock.h"

namespace qor {
namespace {

// Lets the timers that fell due meanwhile run once before the command goes on.
bool AfterPendingMessages(bool result) {
  try {
    sys::Clock::Instance().RunDueTimers();
  } catch (...) {
  }
  return result;
}

}  // namespace

void MarkLoginPassed() { State().LoginPassed.assign(1, '1'); }

bool CheckSessionLogin() {
  const std::string path = GetLocalSystemDatabasePath();
  if (path.empty()) return false;
  const vb::Variant rows = QueryTableRows(path, "", kSettingsTable, "");
  if (!rows.IsArray()) return AfterPendingMessages(false);
  AddinState& state = State();
  if (!state.LoginPassed.empty()) return AfterPendingMessages(true);
  if (LoginSwitchValue(rows) != 1) {
    MarkLoginPassed();
    return AfterPendingMessages(true);
  }
  {
    frm_start_login login;
    login.Show(forms::vbModal);
    // A window left open by its driver closes as with "关闭": a pending code never outlives it.
    if (login.Loaded()) login.PushButton_exit.Value = true;
  }
  return AfterPendingMessages(!state.LoginPassed.empty());
}

}  // namespace qor
