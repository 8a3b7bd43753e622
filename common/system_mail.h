// The system mail: the mail that carries a login-password reset code to the safety mailbox.
#pragma once

#include <string>
#include <string_view>

namespace qor {

// Sends the reset code of message ("重置密码" followed by the code) to address, but only when address
// is exactly the safety mailbox stored in the settings rows; mail needs the internet, so a public
// web host is asked first. True when the sender handed the mail to the server. Nothing is shown
// for a missing database, missing settings rows or another address; the sender shows its own
// failures.
bool SendSystemMail(std::string_view address, std::string_view message);

// The public web host asked before any mail is sent: the machine's [web] ReachabilityHost, unless
// a host was set here (tests point it at the local machine).
void SetSystemMailProbeHost(std::string host);
std::string SystemMailProbeHost();

}  // namespace qor
