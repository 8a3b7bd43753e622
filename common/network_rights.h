// The per-computer rights of network mode. NetworkRights holds six characters read by position:
// 1 local, 2 network path, 3 input, 4 query, 5 modify, 6 delete; "1" at a position grants that
// right. Rights that are not six characters of "0" and "1" (none stored, an empty or cut field)
// count as the default, query only. Outside network mode every right is granted.
#pragma once

#include <string>
#include <string_view>

namespace qor {

enum NetworkRightPosition : int {
  LocalRight = 1,
  NetworkPathRight = 2,
  InputRight = 3,
  QueryRight = 4,
  ModifyRight = 5,
  DeleteRight = 6,
};

// The rights of a network computer with nothing (well-formed) stored: query only.
inline constexpr const char* kDefaultNetworkRights = "100100";
// The rights as stored when they are six characters of "0" and "1", the default otherwise.
std::string RightsInForce(std::string_view rights);

// True when NetworkRights grants the right at position in the current mode; no notice.
bool HasNetworkRight(int position);

// Each checks its right and, when it is withheld, tells the user so (a 2000 ms notice) and gives
// False.
bool CheckInputRight();
bool CheckModifyRight();
bool CheckDeleteRight();

}  // namespace qor
