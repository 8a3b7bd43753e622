// The per-computer rights of network mode. NetworkRights holds six characters read by position:
// 1 local, 2 network path, 3 input, 4 query, 5 modify, 6 delete. "0" at a position withholds that
// right; any other character, and a position beyond a shorter text, grants it. Outside network mode
// every right is granted.
#pragma once

namespace qor {

enum NetworkRightPosition : int {
  LocalRight = 1,
  NetworkPathRight = 2,
  InputRight = 3,
  QueryRight = 4,
  ModifyRight = 5,
  DeleteRight = 6,
};

// True when NetworkRights grants the right at position in the current mode; no notice.
bool HasNetworkRight(int position);

// Each checks its right and, when it is withheld, tells the user so (a 2000 ms notice) and gives
// False.
bool CheckInputRight();
bool CheckModifyRight();
bool CheckDeleteRight();

}  // namespace qor
