#include "addin/frame/host_ribbon_bar.h"

namespace qor {

// The host model keeps no ribbon bar of its own yet: it reports the ribbon as shown with its
// commands, and keys sent to it change nothing. Both come with the host's command bars.
double HostRibbonHeight(xl::Application&) { return 150; }
void SendHostKeys(xl::Application&, const std::string&) {}

}  // namespace qor
