// The add-in's self-registration: its class, type library and ProgID with the path of the library,
// and its current-user registration as an Excel add-in that loads at start-up.
#pragma once

#include <string>

namespace qor {

inline constexpr const char* kAddinDisplayName = "Morvel工具箱";
inline constexpr const char* kAddinDescription = "Morvel工具箱：日常表格办公的工具箱";
// The current-user Excel add-in key of the add-in.
inline constexpr const char* kExcelAddinKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool";

// Both return true when every value was written (or removed).
bool RegisterServer(const std::string& libraryPath);
bool UnregisterServer();

}  // namespace qor
