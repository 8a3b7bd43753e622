// The question before the add-in writes sheets of a workbook opened with a password into files of
// their own: the new files carry no password, so the person says whether to go on.
#pragma once

#include <string>

namespace xl {
class Workbook;
}

namespace qor {

// Yes/No, title "Morvel工具箱": the text of CopiesWithoutPasswordText. True when the workbook has no
// open password (or there is none) or the person answered Yes.
bool AgreeToCopiesWithoutPassword(const xl::Workbook* source);
std::string CopiesWithoutPasswordText(const std::string& workbookName);

}  // namespace qor
