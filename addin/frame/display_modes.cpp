#include "addin/frame/display_modes.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/host_identity.h"
#include "platform/system/clock.h"
#include "platform/xl/model/addin_host.h"
#include "platform/xl/model/application.h"

namespace qor {
namespace {

constexpr double kRibbonCommandsHeight = 70;

// Collapses (mode 1) or expands (modes 2 and 3) the host's ribbon when it is not in that state yet.
void SetRibbonState(xl::Application& app, int mode) {
  // Let the host process what is pending, so that the height is the current one.
  sys::Clock::Instance().RunDueTimers();
  double height = app.CommandBarHeight("Ribbon");
  bool toggle = mode == 1 ? height > kRibbonCommandsHeight : height < kRibbonCommandsHeight;
  if (!toggle) return;
  ActivateWorkbookWindowAndEscape();
  app.SendKeys("^{F1}", true);
}

}  // namespace

void SetHostDisplayMode(int mode) {
  xl::Application* app = State().HostApplication;
  if (app == nullptr) return;
  app->SetScreenUpdating(false);
  app->SetEnableEvents(false);
  try {
    if (mode == 0) {
      app->SetDisplayFullScreen(true);
    } else if (mode >= 1 && mode <= 3) {
      app->SetDisplayFullScreen(false);
      bool wps = PathNamesWps(app->Path());
      if (!wps) {
        SetRibbonState(*app, mode);
        if (mode == 3) InvalidateRibbon();
      }
    }
    if (mode >= 0 && mode <= 2) {
      app->SetDisplayFormulaBar(false);
      app->SetDisplayStatusBar(false);
      State().KanbanOn = true;
    } else if (mode == 3) {
      app->SetDisplayFormulaBar(true);
      app->SetDisplayStatusBar(true);
      State().KanbanOn = false;
    }
  } catch (...) {
    // A failing host call ends the mode; the switches below are turned on again in any case.
  }
  app->SetScreenUpdating(true);
  app->SetEnableEvents(true);
}

void ActivateWorkbookWindowAndEscape() {
  try {
    xl::Application* app = State().HostApplication;
    if (app == nullptr || app->ActiveWorkbook() == nullptr) return;
    const std::string name = app->ActiveWorkbook()->Name();
    for (xl::Window& window : app->Windows()) {
      std::string title = window.Caption();
      if (title.empty() || title.find(name) == std::string::npos) continue;
      window.Activate();
      // Escape ends the editing of a cell, if one is being edited.
      app->SetEditMode(false);
      return;
    }
  } catch (...) {
  }
}

}  // namespace qor
