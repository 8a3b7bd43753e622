#include "platform/system/keys.h"

#include <atomic>

namespace sys {
namespace {
std::atomic<bool> g_ctrlHeld{false};
}  // namespace

bool IsCtrlHeld() { return g_ctrlHeld.load(); }
void SetCtrlHeld(bool held) { g_ctrlHeld.store(held); }

}  // namespace sys
