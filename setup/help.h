// The local help of the set-up program: help.chm of the program folder.
#pragma once

namespace qor::setup {

// Opens help.chm as the add-in's help does, or says that it is missing.
void OpenSetupHelp();

}  // namespace qor::setup
