// The check every print tool runs first: a printer is installed and the active sheet's page setup
// can be read.
#pragma once

namespace qor {

// True when both hold; otherwise False after a stop box ("打印提示") that says why. Never raises.
bool CheckPrinterReady();

}  // namespace qor
