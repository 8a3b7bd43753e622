// The end of an output run by a refusal: the host's screen updating comes back on, the notice window
// goes and the refusal is shown in an ordinary box (OK only, no icon) titled "Morvel工具箱".
#pragma once

#include <string_view>

namespace qor {

inline constexpr const char* kOutputTitle = "Morvel工具箱";

void RefuseOutputRun(std::string_view message);

}  // namespace qor
