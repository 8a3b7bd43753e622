// Bringing a chosen key onto the active workbook: its definition rows on 项目明细规则, its input or
// output rules on the rule sheets, or, on any other sheet, its base-data table or its input and
// record sheets.
#pragma once

#include <string>

namespace qor {

// Loads the key by the active sheet (a workbook is added when none is open):
//   项目明细规则   the key's item rows, 多行 and 按分组 shown empty when false;
//   录入规则设置   the input rules of the key, or of its group when the key is entered by group;
//   输出规则设置   the output rules of the key;
//   any other     CurrentGroup becomes the group of the key's first item row, then the key opens as
//                 its base-data table (group 多列基础数据) or as its input and record sheets.
// An empty key or a missing system database does nothing. A failing host call passes its error to
// the caller.
void LoadChosenKey(const std::string& key);

}  // namespace qor
