// The record check of a typed value: when one cell of a record sheet or input sheet changes, the
// item the cell stands for is found from the record definitions (the key of the sheet, or of the
// changed row on a group's sheets) and the value is checked against that item's tolerances.
#pragma once

#include <string>

namespace xl {
class Worksheet;
}

namespace qor {

// sheet: the changed sheet; (row, column): the changed cell; value: its value as text, not empty.
// The kind of the host's active sheet decides whether anything is checked (record kinds 2 to 7 only).
// Raises nothing; the only messages are the group set-up notices and those of the tolerance check.
void CheckChangedCell(xl::Worksheet& sheet, long row, int column, const std::string& value);

}  // namespace qor
