// The start-up login of the add-in: once each time the host has loaded it, before the first gated
// command runs, when the login switch of this computer is on.
#pragma once

namespace qor {

// The login step of the command gate: False when the program folder's system database or its
// settings rows are missing; True when the login has passed in this session or the switch is off
// (the session then counts as logged in); otherwise the login window decides.
bool CheckSessionLogin();

// Sets LoginPassed: no login is asked for again while the add-in stays loaded.
void MarkLoginPassed();

}  // namespace qor
