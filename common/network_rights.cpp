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

bool HasNetworkRight(int position) {
  const RuntimeFields& state = RuntimeState();
  if (!state.NetworkModeOn) return true;
  const auto index = static_cast<std::size_t>(position - 1);
  return position < 1 || index >= state.NetworkRights.size() || state.NetworkRights[index] != '0';
}

bool CheckInputRight() { return CheckRight(InputRight); }
bool CheckModifyRight() { return CheckRight(ModifyRight); }
bool CheckDeleteRight() { return CheckRight(DeleteRight); }

}  // namespace qor
