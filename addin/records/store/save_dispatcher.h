// The record operation "保存" on the active sheet: sheets that mirror a system table are checked and
// handed to the system-table save; any other sheet is saved by its sheet kind.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace xl {
class Range;
}

namespace qor {

// mode: 1 项目明细规则, 2 录入规则设置, 3 输出规则设置, 4 any other sheet; key: CurrentKey for the
// first three, the sheet's name otherwise. The branch is chosen by the active sheet's own name.
void SaveSheetToDatabase(std::int16_t mode, const std::string& key);

// True when no row of region repeats an earlier row of it or a row of existingRows ((field, row) as
// QueryTableRows gives them, or Empty). Rows compare without their first column; repeated rows turn
// red. The first cells are left as they are: the save writes the 序号 each stored row was given.
bool CheckDuplicateRows(const xl::Range& region, const vb::Variant& existingRows);

}  // namespace qor
