// The file pickers of the selection change: a cell of the picture column of 项目明细规则 (row 2) and
// the file column of 录入模板清单 and 输出模板清单 ask for files and take their names.
#pragma once

namespace xl {
class Range;
class Worksheet;
}

namespace qor {

// Asks for the file of the selected cell when the sheet and cell call for one, and writes the
// chosen name (or names) there; a cancelled dialog writes nothing.
void PickFilesForSelection(xl::Worksheet& sheet, const xl::Range& target);

}  // namespace qor
