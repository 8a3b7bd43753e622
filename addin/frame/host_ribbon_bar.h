// The host's own ribbon bar as the display modes see it: its height (above 70 it shows its
// commands, below 70 only its tabs) and the keys that toggle it.
#pragma once

#include <string>

namespace xl {
class Application;
}

namespace qor {

// CommandBars("Ribbon").Height of the host.
double HostRibbonHeight(xl::Application& application);
// SendKeys of the host, waiting until the keys are processed.
void SendHostKeys(xl::Application& application, const std::string& keys);

}  // namespace qor
