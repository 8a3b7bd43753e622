// What the host does for the selected sheets of its active window: printing chosen pages of them
// and showing them in its print preview (a preview is spooled as a job of kind "preview" and
// closed at once, as no person looks at it), and the unprotect request that asks the person for a
// password the code does not give.
#pragma once

#include <string>
#include <vector>

namespace xl {

class Application;
class Worksheet;

// ActiveWindow.SelectedSheets: the worksheets selected in the active workbook's window (the active
// sheet; none without an active worksheet).
std::vector<Worksheet*> SelectedSheets(const Application& app);

// SelectedSheets.PrintOut(From, To, Copies): each selected sheet's pages from..to as one job.
void PrintOutSelectedSheets(const Application& app, long from, long to, long copies = 1);

// SelectedSheets.PrintPreview: the sheets' pages as one job of kind "preview". Raises HostError when
// nothing is selected or the job cannot be spooled.
void PrintPreview(const Application& app);

// Worksheet.Unprotect without a password: a sheet protected with one makes the host ask the person
// (the input box "密码:"); a cancelled box leaves it protected, a wrong password raises HostError.
void UnprotectAskingPassword(Application& app, Worksheet& sheet);

}  // namespace xl
