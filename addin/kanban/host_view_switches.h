// The view switches of the host that the sheet display settings turn: those of the application,
// the active window, the active workbook and the active sheet. A switch the host refuses (no
// workbook open, a chart sheet active, a host that lacks the property) raises xl::HostError.
#pragma once

#include <array>
#include <functional>

namespace xl {
class Application;
}

namespace qor {

struct HostViewSwitch {
  const char* caption;  // the box of the display settings dialog
  std::function<bool(xl::Application&)> get;
  std::function<void(xl::Application&, bool)> set;
};

// The twelve switches in the order of the stored flags: gridlines, vertical and horizontal scroll
// bars, headings, page breaks, formulas, zero values, sheet tabs, status bar, formula bar, windows
// in the task bar, and all objects shown (placeholders when off).
const std::array<HostViewSwitch, 12>& HostViewSwitches();

// DisplayCommentIndicator of the application: -1 indicator only, 1 comment and indicator, 0 none.
int HostCommentIndicator(xl::Application& app);
void SetHostCommentIndicator(xl::Application& app, int indicator);

}  // namespace qor
