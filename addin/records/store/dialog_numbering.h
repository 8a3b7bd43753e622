// The rule set-up dialogs (单列录入, 多列录入) number the rows they append to a list sheet in column A,
// the row's number less 1: their own numbering, not the 序号 of a stored entry. The numbers they wrote
// are remembered for the sheet while the add-in runs, until a save stores the row (column A then shows
// the 序号 it was stored under) or the sheet is filled from its table again, so that the stored-entry
// rule takes such a row for the new row it is.
#pragma once

namespace xl {
class Worksheet;
}

namespace qor {

// A dialog wrote number into column A of a row of sheet.
void NoteDialogNumber(xl::Worksheet& sheet, long long number);
// Whether number in column A of sheet is a dialog's numbering.
bool IsDialogNumber(xl::Worksheet& sheet, long long number);
// A row numbered so was stored: its column A now names the stored entry.
void ForgetDialogNumber(xl::Worksheet& sheet, long long number);
// The sheet was filled from its table again: no row of it is numbered by a dialog.
void ForgetDialogNumbers(xl::Worksheet& sheet);

}  // namespace qor
