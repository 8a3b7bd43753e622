// The reachability test of the mail and network functions.
#pragma once

#include <string_view>

namespace qor {

// hosts: host names or addresses separated by ";" (callers pass one). Each is tested in turn and
// the last one decides. A host is reachable when its name resolves and the host answers within a
// second: a TCP connection to it (web ports) is accepted or actively refused. No reply, a name
// that does not resolve or any error count as not reachable. Nothing is reported.
bool IsHostReachable(std::string_view hosts);

}  // namespace qor
