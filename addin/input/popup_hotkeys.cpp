/*
 * Catches four keys for a pop-up by swapping its window procedure and registering hot keys.
 * InstallPopupHotKeys keeps the old procedure and the window in two shared variables;
 * PopupHotKeyProc forwards through the first, and RemovePopupHotKeys needs both to undo the swap.
 * Install and remove must alternate: a second install on the same window would save
 * PopupHotKeyProc as its own successor.
 */
#include "addin/input/popup_hotkeys.h"

#include "addin/input/frm_input_manydata.h"
#include "common/resume_next.h"
#include "platform/forms/form.h"

namespace qor {
namespace {

// One set for the add-in: there is only one pop-up.
forms::WindowProcedure savedProcedure;
const forms::Form* hookedWindow = nullptr;

struct HotKey {
  int id;
  const char* name;
};
constexpr HotKey kHotKeys[] = {{1, "vbKeyUp"}, {2, "vbKeyDown"}, {3, "Escape"}, {4, "Enter"}};

}  // namespace

// What stands before the last plus is ignored: Ctrl+F5 is read as F5 and gives 111 + 5 = 116. Num
// 7 gives 96 + 7 = 103. Case counts, so a lower-case a gives 0.
int KeyNameToVirtualKey(const std::string& name) {
  const std::size_t plus = name.rfind('+');
  const std::string key = plus == std::string::npos ? name : name.substr(plus + 1);
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return key[0];
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0];
  if (key.size() == 5 && key.rfind("Num ", 0) == 0 && key[4] >= '0' && key[4] <= '9') return 96 + (key[4] - '0');
  for (int f = 1; f <= 12; ++f)
    if (key == "F" + std::to_string(f)) return 111 + f;
  if (key == "Space") return 32;
  if (key == "Enter") return 13;
  if (key == "Escape") return 27;
  if (key == "vbKeyLeft") return 37;
  if (key == "vbKeyUp") return 38;
  if (key == "vbKeyRight") return 39;
  if (key == "vbKeyDown") return 40;
  return 0;
}

long PopupHotKeyProc(forms::Form& window, int message, long wParam, long lParam) {
  // The range must match the ids in kHotKeys; any other id goes to the saved procedure.
  if (message == forms::WM_HOTKEY && wParam >= 1 && wParam <= 4) {
    forms::DefaultInstance<Frm_input_manydata>().keywps(static_cast<int>(wParam));
    return 0;
  }
  return forms::CallWindowProc(savedProcedure, window, message, wParam, lParam);
}

void InstallPopupHotKeys(forms::Form& window) {
  ResumeNext([&] {
    savedProcedure = forms::SetWindowProc(window, &PopupHotKeyProc);
    // Set only after the swap succeeded, so that removal does not put back a procedure that was
    // never saved.
    hookedWindow = &window;
  });
  for (const HotKey& key : kHotKeys) {
    ResumeNext([&] {
      const int code = KeyNameToVirtualKey(key.name);
      const int modifiers = 0;
      if (code > 0) forms::RegisterHotKey(window, key.id, modifiers, code);
    });
  }
}

void RemovePopupHotKeys(forms::Form& window) {
  ResumeNext([&] {
    if (hookedWindow == &window) forms::SetWindowProc(window, savedProcedure);
    hookedWindow = nullptr;
  });
  for (const HotKey& key : kHotKeys) ResumeNext([&] { forms::UnregisterHotKey(window, key.id); });
}

}  // namespace qor
