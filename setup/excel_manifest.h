// The host manifest writer of the set-up program: the manifest beside the Excel program that the
// registry names is given the Common Controls version 6 dependency when it lacks it.
#pragma once

namespace qor::setup {

// Folder from App Paths\EXCEL.EXE\Path (nothing is done without it); the folder and version the
// add-in recorded (pathget, XLVersion above 11) take precedence. A manifest that exists, reads and
// lacks the Common Controls token is replaced by the text for the version, and [Serial] manifest =
// "no" is written once it has been replaced. A version without a text leaves the file alone.
// Never reports anything.
void WriteExcelManifest();

}  // namespace qor::setup
