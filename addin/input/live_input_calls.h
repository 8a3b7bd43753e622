// Hands the live input lists' routines to the frame (which is linked before them): the unloading of
// the pop-ups, the settings dialog of Button461 and the live-input step of the selection change.
// Called once when the add-in's class is created.
#pragma once

namespace qor {

void InstallLiveInputCalls();

}  // namespace qor
