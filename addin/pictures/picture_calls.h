// Hands the picture and comment tools' openers to the ribbon: called once when the add-in's class
// is created, after the tool dialogs' openers.
#pragma once

namespace qor {

void InstallPictureCalls();

}  // namespace qor
