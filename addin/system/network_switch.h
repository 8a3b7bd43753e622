// Switching to network mode: the shared network data folder with the rights its system database
// grants, or a notice why not.
#pragma once

namespace qor {

// Runs when the toggle 登录网络 is pressed, NetworkModeOn already set and the data-path caches
// cleared. Every failed check leaves local mode; only a complete network data folder turns network
// mode on, with query-only rights when its system database cannot be written.
void ConnectNetworkDatabase();

}  // namespace qor
