// 删除 on the sheet 项目明细规则: the one key whose item rows the sheet shows is set up again. After a
// question its stored table (its record table, its group's, or its base-data table) is dropped and
// every row of the key goes from the definition, list, rule and column-width tables, all as one
// change over the database files; the sheet keeps the item rows without their 序号.
#pragma once

#include <string>

namespace xl {
class Worksheet;
}

namespace qor {

void RemoveKeyDefinition(xl::Worksheet& sheet, const std::string& system, const std::string& record);

}  // namespace qor
