// Opening a web address, a file or a folder the way the desktop does; the set-up program uses the
// same opener.
#pragma once

#include <string>

namespace qor {

// Opens target with its default action; when the desktop cannot open it, hands it to the file
// manager instead. The target is always passed as one argument: no part of it becomes a command.
// Errors reach the caller.
void OpenInShell(const std::string& target);

}  // namespace qor
