// The start of the set-up program: one instance, a whole installation, the host manifest, the
// version stamp, readable settings rows and the login switch, the start-up password when one is
// set, and then the general page inside the main window.
#pragma once

#include <string>

namespace qor::setup {

// Runs the start; either ends the program (EndProgram) or returns with the general page shown.
void Main();
// Registers the common-control classes the windows use; True when that raised no error.
bool InitCommonControlClasses();
// Compares the stamp stored in qorvision with this version's: a newer one shows the upgrade notice
// and gives False; an older or missing one is replaced, together with wpsmbopen and LoadBehavior 1.
bool CheckSetupVersionStamp();
// This version's stamp (major + minor / 10) and its stored text ("4" for 4.0, "3.9").
double SetupVersionStamp();
std::string VersionStampText(double stamp);

}  // namespace qor::setup
