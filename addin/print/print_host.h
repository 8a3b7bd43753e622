// What the print commands share: the host they work on, the application title and the settings
// section they read.
#pragma once

#include <string>

namespace xl {
class Application;
}

namespace qor::print_tools {

inline constexpr const char* kAppTitle = "Morvel工具箱";

// The host of the connection; raises when the add-in is not connected.
xl::Application& Host();

}  // namespace qor::print_tools
