// 修改 on base-data and record sheets: the selected rows written back to the base-data table of the
// system database or to the record table of their key or group, matched on the key item's column,
// every other column by its item's data type.
#pragma once

#include <string>

namespace xl {
class Application;
class Worksheet;
}  // namespace xl

namespace qor {

// The sheet named name is classified by its kind in the system database and refused or written.
void ModifyRecordSheet(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& record,
                       const std::string& name);

}  // namespace qor
