#include "addin/frame/qor_tool.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/host_identity.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/xl_events.h"
#include "common/registry_access.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "platform/forms/desktop.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

// The window colour the eye-care toggle sets: RGB(203, 233, 207).
constexpr long kEyeCareWindowColour = 13625803;
constexpr const char* kDefaultGroupFlags = "111110010";


}  // namespace

QORTool::QORTool() = default;
QORTool::~QORTool() = default;

void QORTool::Release() { delete this; }

void QORTool::OnConnection(xl::Application* application, xl::ConnectMode) {
  AddinInstance_OnConnection(application);
}

void QORTool::OnDisconnection(xl::DisconnectMode) { AddinInstance_OnDisconnection(); }

std::string QORTool::GetCustomUI(const std::string& ribbonId) {
  try {
    return IRibbonExtensibility_GetCustomUI(ribbonId);
  } catch (...) {
    return {};
  }
}

void QORTool::AddinInstance_OnConnection(xl::Application* Application) {
  AddinState& s = State();
  // Keep the host object.
  ResumeNext([&] { s.HostApplication = Application; });
  // Reset what a new connection starts without; every other field keeps its value.
  s.ManyDataFormLoaded = false;
  s.EventsSuspended = true;
  s.NetworkModeOn = false;
  s.BatchPrintOn = false;
  comBo_change = false;
  // Host name: WPS when its folder names WPS or cannot be read.
  std::string path;
  bool pathRead = false;
  ResumeNext([&] {
    if (Application == nullptr) return;
    path = Application->Path();
    pathRead = true;
  });
  s.HostName = (!pathRead || PathNamesWps(path)) ? "WPS" : "Excel";
  // From version 12 on: the event sink, and the host's version and folder for the set-up program.
  double version = HostVersionNumber(Application);
  if (version > 11) {
    ResumeNext([&] { s.EventSink = std::make_unique<XLEvents>(Application); });
    ResumeNext([&] {
      WriteSettingsRegistryValues({
          {std::string(settings_value::XLVersion), vb::Variant(static_cast<long>(version)), REG_DWORD},
          {std::string(settings_value::pathget), vb::Variant(path), REG_SZ},
      });
    });
  }
}

void QORTool::AddinInstance_OnDisconnection() {
  AddinState& s = State();
  ResumeNext([] { pending::CallIfSet(pending::Kanban().unloadWorkArea); });
  ResumeNext([&] { s.EventSink.reset(); });
  s.HostApplication = nullptr;
  // Nothing is written at disconnection; RibbonUi stays as it is.
}

void QORTool::rxiRibbonUI_onLoad(xl::IRibbonUI* Ribbon) {
  AddinState& s = State();
  std::filesystem::path settings;
  ResumeNext([&] { settings = SettingsFile(); });
  // Which groups the user has switched on.
  std::string flags = kDefaultGroupFlags;
  ResumeNext([&] {
    flags = vb::Trim(vb::CStr(AccessIniFile("readpart", settings, "menuset", "optvalue", kDefaultGroupFlags)));
  });
  bool QORTool::*positions[] = {&QORTool::bMail, &QORTool::bPrint, &QORTool::bTool,
                                &QORTool::bFavorites, &QORTool::bhelp, &QORTool::bSave,
                                &QORTool::bAI, &QORTool::bData};
  for (std::size_t i = 0; i < std::size(positions) && i < flags.size(); ++i) {
    char c = flags[i];
    // A position beyond the text or holding a non-digit leaves its group as it is.
    if (c >= '0' && c <= '9') this->*positions[i] = (c != '0');
  }
  // The validation switch; a missing or unreadable value counts as off.
  ResumeNext([&] {
    s.ValidationOn = false;
    vb::Variant v = ReadSettingsRegistryValue(settings_value::Excelopencheck);
    if (!v.IsEmpty()) s.ValidationOn = vb::CBool(v);
  });
  ResumeNext([&] { togetege_Pressed = forms::GetSysColor(forms::COLOR_WINDOW) == kEyeCareWindowColour; });
  hiderow_Pressed = false;
  s.KanbanOn = false;
  s.RibbonUi = Ribbon;
  ResumeNext([] { pending::CallIfSet(pending::Kanban().showWorkArea); });
}

}  // namespace qor
