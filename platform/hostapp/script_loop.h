// The reading of a script, from a file or the terminal, line by line: shared by qorhost and
// QORRepair.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace hostapp {

// Runs each line with runLine (false with a reason when it failed). A script ends at its first
// failing line, which goes to stderr with its number and the reason; at the terminal the person
// goes on, prompted with prompt. Returns 0 when the script ran to its end, 1 when a line failed.
int RunScriptLoop(std::istream& in, bool terminal, const std::string& prompt,
                  const std::function<bool(const std::string& line, std::string& error)>& runLine);

}  // namespace hostapp
