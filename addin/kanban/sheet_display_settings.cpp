#include "addin/kanban/sheet_display_settings.h"

#include "addin/frame/addin_state.h"
#include "addin/kanban/host_view_switches.h"
#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr int xlCommentIndicatorOnly = -1;
constexpr int xlCommentAndIndicator = 1;
constexpr int xlNoIndicator = 0;

// The comment mode of digit 13: 1 both, 2 none, 0 or a character that is no number the indicator
// only; any other number leaves the mode as it is.
void ApplyCommentDigit(xl::Application& app, const std::string& c) {
  if (!vb::IsNumeric(vb::Variant(c))) {
    SetHostCommentIndicator(app, xlCommentIndicatorOnly);
    return;
  }
  switch (static_cast<int>(vb::Val(c))) {
    case 0: SetHostCommentIndicator(app, xlCommentIndicatorOnly); break;
    case 1: SetHostCommentIndicator(app, xlCommentAndIndicator); break;
    case 2: SetHostCommentIndicator(app, xlNoIndicator); break;
    default: break;
  }
}

}  // namespace

std::string CommentDigitForIndicator(int indicator) {
  switch (indicator) {
    case xlCommentAndIndicator: return "1";
    case xlNoIndicator: return "2";
    default: return "0";
  }
}

void ApplySheetDisplaySettings() {
  xl::Application* app = State().HostApplication;
  if (app == nullptr) return;
  app->SetScreenUpdating(false);
  std::string flags;
  try {
    flags = vb::CStr(AccessIniFile("readpart", SettingsFile(), kSheetSetSection, "checkvalue", ""));
  } catch (...) {
  }
  if (vb::Len(flags) == 13) {
    const auto& switches = HostViewSwitches();
    for (long pos = 1; pos <= 12; ++pos) {
      try {
        std::string c = vb::Mid(flags, pos, 1);
        // A digit other than 0 switches on, 0 off; any other character is skipped.
        if (c.size() != 1 || c[0] < '0' || c[0] > '9') continue;
        switches[static_cast<std::size_t>(pos - 1)].set(*app, c != "0");
      } catch (...) {
      }
    }
    try {
      ApplyCommentDigit(*app, vb::Mid(flags, 13, 1));
    } catch (...) {
    }
  }
  app->SetScreenUpdating(true);
}

}  // namespace qor
