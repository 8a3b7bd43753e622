/*
 * Answers whether the current mode and the stored rights allow an action: the Check functions go
 * through CheckRight, which adds the timed notice to the silent HasNetworkRight.
 */
#include "common/network_rights.h"

#include "common/runtime_state.h"
#include "common/timed_msgbox.h"

namespace qor {
namespace {

bool CheckRight(int position) {
  if (HasNetworkRight(position)) return true;
  TimedMsgBox("权限限制，联网电脑无操作权限", "提示", 0, 2000);
  return false;
}

}  // namespace

std::string RightsInForce(std::string_view rights) {
  const bool wellFormed = rights.size() == 6 && rights.find_first_not_of("01") == std::string_view::npos;
  return std::string(wellFormed ? rights : kDefaultNetworkRights);
}

bool HasNetworkRight(int position) {
  const RuntimeFields& state = RuntimeState();
  if (!state.NetworkModeOn) return true;
  const std::string rights = RightsInForce(state.NetworkRights);
  // Positions count from 1: with "100100" position 4 reads index 3 and is granted, 5 is refused,
  // and 0 or 7 is refused before any indexing.
  return position >= 1 && position <= static_cast<int>(rights.size()) && rights[static_cast<std::size_t>(position - 1)] == '1';
}

bool CheckInputRight() { return CheckRight(InputRight); }
bool CheckModifyRight() { return CheckRight(ModifyRight); }
bool CheckDeleteRight() { return CheckRight(DeleteRight); }

}  // namespace qor
