// What the add-in reads of the host's identity: its version as a number and whether it is WPS.
#pragma once

#include <string>

namespace xl {
class Application;
}

namespace qor {

// The number the host's version text begins with ("16.0" gives 16); 0 when it cannot be read.
double HostVersionNumber(const xl::Application* application);
// The host's program folder (Application.Path); empty when it cannot be read.
std::string HostPath(const xl::Application* application);
// A WPS host is one whose path contains "WPS" (letter case counts).
bool PathNamesWps(const std::string& path);

}  // namespace qor
