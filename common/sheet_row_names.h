// Sheet rows named in a notice, as the system writes them: "第3、5行".
#pragma once

#include <string>
#include <vector>

namespace qor {

// The rows in the order given, joined by "、" between "第" and "行".
std::string SheetRowNames(const std::vector<long>& rows);

}  // namespace qor
