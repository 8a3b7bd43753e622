// The command "数据校验": checks the data of the active input or record sheet before it is saved, in
// two passes over the same cells. The definition pass compares every cell with the field of the
// record table that will hold it; only when it found nothing, the tolerance pass compares every
// cell with the limits of its item rule. The notice window tells that the check runs and how it
// ended; the cells that do not fit carry the marks.
#pragma once

namespace qor {

void ValidateSheetData();

}  // namespace qor
