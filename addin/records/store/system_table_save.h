// The save of a sheet that mirrors a system table: its rows are added to the table by that table's
// rule. Rows the table holds already stay unchanged; 收藏夹 is rewritten as a whole and the two
// template lists update the template file of a key they hold.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace qor {

// databasePath: the database of the table; table: the sheet's name; values: the rows below the
// header, (row, column) from 1, one column per table column (empty cells become empty text here);
// mode: 1 项目明细规则, 2 录入规则设置, 3 输出规则设置, 4 any other; key: the key of a 项目明细规则 sheet;
// newKey: the rows define that key anew (they are numbered, and refused when the key is defined
// already, inside the write transaction).
// The notice window tells "数据已保存" only when every row shown was written or is stored already (a
// row the save leaves out is named to the user). True in that case.
bool SaveSystemTableSheet(const std::string& databasePath, const std::string& table, vb::Variant& values,
                          std::int16_t mode, const std::string& key, bool newKey = false);

}  // namespace qor
