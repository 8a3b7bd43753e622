#include "platform/forms/window_messages.h"

#include <map>
#include <vector>

namespace forms {

namespace {

struct HotKey {
  Form* window;
  int id;
  int modifiers;
  int virtualKey;
};

// Kept to the end of the process, like the windows that use them.
std::vector<HotKey>& HotKeys() {
  static auto* keys = new std::vector<HotKey>;
  return *keys;
}

std::map<Form*, WindowProcedure>& Procedures() {
  static auto* procedures = new std::map<Form*, WindowProcedure>;
  return *procedures;
}

}  // namespace

WindowProcedure SetWindowProc(Form& window, WindowProcedure procedure) {
  auto& all = Procedures();
  WindowProcedure before = all.count(&window) ? all[&window] : WindowProcedure();
  all[&window] = std::move(procedure);
  return before;
}

long CallWindowProc(const WindowProcedure& procedure, Form& window, int message, long wParam,
                    long lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

long SendMessage(Form& window, int message, long wParam, long lParam) {
  auto& all = Procedures();
  auto it = all.find(&window);
  if (it == all.end()) return 0;
  WindowProcedure procedure = it->second;  // the procedure may replace itself
  return CallWindowProc(procedure, window, message, wParam, lParam);
}

bool RegisterHotKey(Form& window, int id, int modifiers, int virtualKey) {
  for (const auto& k : HotKeys()) {
    if (k.modifiers == modifiers && k.virtualKey == virtualKey) return false;
    if (k.window == &window && k.id == id) return false;
  }
  HotKeys().push_back({&window, id, modifiers, virtualKey});
  return true;
}

bool UnregisterHotKey(Form& window, int id) {
  auto& keys = HotKeys();
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (it->window == &window && it->id == id) {
      keys.erase(it);
      return true;
    }
  }
  return false;
}

void ForgetWindow(Form& window) {
  auto& keys = HotKeys();
  std::erase_if(keys, [&](const HotKey& k) { return k.window == &window; });
  Procedures().erase(&window);
}

bool PressHotKey(int modifiers, int virtualKey) {
  for (const auto& k : HotKeys()) {
    if (k.modifiers == modifiers && k.virtualKey == virtualKey) {
      HotKey held = k;
      SendMessage(*held.window, WM_HOTKEY, held.id, 0);
      return true;
    }
  }
  return false;
}

}  // namespace forms
