// Hands the system page, the favourites, the listed files, the about and contact windows, the
// start-up login and the network switch over to the ribbon and the command gate
// (pending::SetSystemCalls).
#pragma once

namespace qor {

void InstallSystemCalls();

}  // namespace qor
