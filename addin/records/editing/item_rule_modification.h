// 修改 on the sheet 项目明细规则: the selected item rows written back to their rules, matched on 序号
// and 主键, and a key's first item row bringing the key's rows of the three list tables in step.
#pragma once

#include <string>

namespace xl {
class Application;
class Worksheet;
}  // namespace xl

namespace qor {

void ModifyItemRules(xl::Application& host, xl::Worksheet& sheet, const std::string& system, const std::string& record);

}  // namespace qor
