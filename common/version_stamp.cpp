#include "common/version_stamp.h"

#include <cmath>
#include <string>

#include "common/program_version.h"
#include "common/registry_access.h"
#include "common/resume_next.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "platform/registry/shell_object.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {


void ShowUpgradeNotice() { TimedMsgBox("版本已更新，请关注公众号获取升级程序", "升级提示", 0, 2500); }

std::string StampText(double stamp) { return vb::CStr(vb::Variant(stamp)); }

// The registry stamp: qorvision read through the shell object as a number; when that fails, the
// leading number of what the registry API reads (0 when there is none).
double ReadRegistryStamp() {
  try {
    if (auto shell = reg::WshShell::Create()) {
      if (auto value = shell->RegRead(std::string(SettingsRegistryKey) + "\\" + std::string(settings_value::qorvision)))
        return vb::CDbl(*value);
    }
  } catch (...) {
  }
  vb::Variant value = ReadRegistryValue(HKEY_CURRENT_USER, SettingsRegistrySubkey, settings_value::qorvision);
  if (value.IsEmpty() || value.IsNull()) return 0;
  return vb::Val(value.IsString() ? value.AsString() : vb::CStr(value));
}

// A stored stamp as a 16-bit whole number, halves to the even one; a text that is no number is 0.
int StampNumber(const std::string& text) {
  try {
    return vb::CInt(vb::Variant(text));
  } catch (...) {
    return 0;
  }
}

}  // namespace

double CurrentVersionStamp() { return ProgramVersionNumber(); }

bool CheckVersionStamp() {
  const double current = CurrentVersionStamp();
  double registryStamp = 1;
  ResumeNext([&] { registryStamp = ReadRegistryStamp(); });

  std::string& cache = RuntimeState().VersionStampCache;
  if (vb::Val(cache) != current) {
    const vb::Variant rows = ReadSettingsRows();
    if (!rows.IsArray()) return false;
    int stored = 0;
    ResumeNext([&] {
      vb::Variant field = SettingsRowValue(rows, MailSecurityRow, 4);
      std::string text = field.IsNull() ? "0" : (field.IsString() ? field.AsString() : vb::CStr(field));
      stored = StampNumber(DecryptSettingText(text));
    });
    cache = std::to_string(stored);
    const int whole = vb::CInt(vb::Variant(current));
    if (stored > whole) {
      ShowUpgradeNotice();
      return false;
    }
    if (stored < whole) {
      ResumeNext([&] {
        // The stamp belongs to the program folder's copy, also in network mode.
        LocalModeScope local;
        SetSettingsValue(MailSecurityRow, 0, 4, CipherText(StampText(current), "write"));
      });
    }
  }

  const double registryNow = vb::Val(StampText(registryStamp));
  if (registryNow > current) {
    ShowUpgradeNotice();
    return false;
  }
  if (registryNow < current) {
    ResumeNext([&] { WriteSettingsRegistryValue(settings_value::qorvision, vb::Variant(StampText(current)), REG_SZ); });
  }
  return true;
}

}  // namespace qor
