// Opening a listed target the way that suits its kind: workbooks inside the host, everything else
// through the desktop.
#pragma once

#include <string>

namespace qor {

// XLS, XLSM and XLSX (and XLTX unless templateAsNewWorkbook): the host window of the workbook is
// activated when the file is in use, else the host opens it (an open copy of the same file is
// activated). XLTX with templateAsNewWorkbook: a new unsaved workbook made from the template.
// Anything else goes to OpenInShell as one argument. A failure ends quietly.
void OpenTargetByKind(const std::string& target, bool templateAsNewWorkbook);

}  // namespace qor
