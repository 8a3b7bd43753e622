#include "addin/kanban/host_view_switches.h"

#include <string>

#include "platform/xl/application.h"
#include "platform/xl/host_error.h"

namespace qor {
namespace {

xl::Window ActiveWindow(xl::Application& app) {
  xl::Window window = app.ActiveWindow();
  if (window.IsNothing()) throw xl::HostError(91, "对象变量或 With 块变量未设置");
  return window;
}

// The host model does not keep these view switches yet: it refuses them, as a host that lacks a
// property does. They come with the host's view settings (page breaks, formulas, task-bar windows,
// drawing objects).
[[noreturn]] void NotOffered(const std::string& property) {
  throw xl::HostError(438, "对象不支持该属性或方法: " + property);
}

}  // namespace

const std::array<HostViewSwitch, 12>& HostViewSwitches() {
  static const std::array<HostViewSwitch, 12> switches = {{
      {"网格线", [](xl::Application& a) { return ActiveWindow(a).DisplayGridlines(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayGridlines(v); }},
      {"垂直滚动条", [](xl::Application& a) { return ActiveWindow(a).DisplayVerticalScrollBar(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayVerticalScrollBar(v); }},
      {"水平滚动条", [](xl::Application& a) { return ActiveWindow(a).DisplayHorizontalScrollBar(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayHorizontalScrollBar(v); }},
      {"行/列标题", [](xl::Application& a) { return ActiveWindow(a).DisplayHeadings(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayHeadings(v); }},
      {"显示分页符", [](xl::Application&) -> bool { NotOffered("DisplayPageBreaks"); },
       [](xl::Application&, bool) { NotOffered("DisplayPageBreaks"); }},
      {"显示公式", [](xl::Application&) -> bool { NotOffered("DisplayFormulas"); },
       [](xl::Application&, bool) { NotOffered("DisplayFormulas"); }},
      {"显示零值", [](xl::Application& a) { return ActiveWindow(a).DisplayZeros(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayZeros(v); }},
      {"工作表标签", [](xl::Application& a) { return ActiveWindow(a).DisplayWorkbookTabs(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayWorkbookTabs(v); }},
      {"状态栏", [](xl::Application& a) { return a.DisplayStatusBar(); },
       [](xl::Application& a, bool v) { a.SetDisplayStatusBar(v); }},
      {"编辑栏", [](xl::Application& a) { return a.DisplayFormulaBar(); },
       [](xl::Application& a, bool v) { a.SetDisplayFormulaBar(v); }},
      {"任务栏", [](xl::Application&) -> bool { NotOffered("ShowWindowsInTaskbar"); },
       [](xl::Application&, bool) { NotOffered("ShowWindowsInTaskbar"); }},
      {"隐藏对象", [](xl::Application&) -> bool { NotOffered("DisplayDrawingObjects"); },
       [](xl::Application&, bool) { NotOffered("DisplayDrawingObjects"); }},
  }};
  return switches;
}

int HostCommentIndicator(xl::Application& app) { return app.DisplayCommentIndicator(); }
void SetHostCommentIndicator(xl::Application& app, int indicator) {
  app.SetDisplayCommentIndicator(indicator);
}

}  // namespace qor
