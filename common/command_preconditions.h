// What must hold before any ribbon command runs: a workbook is open, no newer version has stamped
// the data, and the host is not editing a cell.
#pragma once

#include <functional>

namespace xl {
class Application;
}

namespace qor {

// True when a command may run on host. Each refusal tells the user why: a message box for no
// workbook or a cell being edited, the upgrade notice followed by the contact window (which
// showContactWindow shows modally) for a newer version stamp. Any failure on the way refuses
// without a message.
bool CheckCommandPreconditions(const xl::Application* host, const std::function<void()>& showContactWindow);

}  // namespace qor
