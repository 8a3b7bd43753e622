// What a person saw of a script run by qorhost with the add-in loaded.
#pragma once

#include <string>

#include "tests/support/temp_machine.h"

namespace qortest {

// Runs the script on the machine (expecting the run to succeed) and returns its output less the
// lines of the hidden work-area window, the tab headings and the ribbon's control lines but for
// those naming keptControl.
std::string SeenInHost(const TempMachine& machine, const std::string& script, const std::string& keptControl);

}  // namespace qortest
