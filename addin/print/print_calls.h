// Hands the print commands to the ribbon's dispatcher.
#pragma once

namespace qor {

void InstallPrintCalls();

}  // namespace qor
