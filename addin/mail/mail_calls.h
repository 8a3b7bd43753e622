// Hands the mail group's commands to the ribbon, which is linked before them: called once when the
// add-in's class is created.
#pragma once

namespace qor {

void InstallMailCalls();

}  // namespace qor
