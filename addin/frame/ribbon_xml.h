// The ribbon document of the add-in.
#pragma once

#include <string>

namespace qor {

// The customUI document: the tab "Morvel工具箱" after the host's Home tab with its groups and
// controls; an empty text when building fails.
std::string BuildRibbonXml();

}  // namespace qor
