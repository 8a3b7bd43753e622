// The version stamps: the newest version that has worked on this computer's data. One stamp is the
// registry value qorvision (decimal text, written by both programs), the other field 4 of settings
// row 6, enciphered. A stamp lower than the running version is raised to it; a higher one means that
// a newer version has stamped the data, and this older one refuses to work.
#pragma once

namespace qor {

// True when neither stamp is newer than the running version; stamps that are older are raised on
// the way. A newer stamp shows the upgrade notice; a missing settings table refuses silently.
bool CheckVersionStamp();

// The running version as a stamp: major version + minor version / 10.
double CurrentVersionStamp();

}  // namespace qor
