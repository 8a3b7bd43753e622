/*
 * Reads and sets display switches of the host through one table of getter and setter pairs, so
 * that a caller can walk them by index without knowing which object owns a property. The lambdas
 * look up the active window, workbook or sheet at the moment of the call, so the same entry may
 * act on another window next time. The helpers turn a missing object into xl::HostError before it
 * is used. The comment indicator stands apart because it has three values.
 */
#include "addin/kanban/host_view_switches.h"

#include <string>

#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

xl::Window ActiveWindow(xl::Application& app) {
  xl::Window window = app.ActiveWindow();
  // 91 is Visual Basic's number for an unset object variable, here meaning that no window is open.
  if (window.IsNothing()) throw xl::HostError(91, "对象变量或 With 块变量未设置");
  return window;
}

// The active sheet's page breaks belong to worksheets; a chart sheet lacks the property.
xl::Worksheet& ActiveWorksheet(xl::Application& app) {
  if (app.ActiveSheet() == nullptr) throw xl::HostError(91, "对象变量或 With 块变量未设置");
  xl::Worksheet* sheet = app.ActiveWorksheet();
  // A sheet that exists but is no worksheet ends here with 438. ActiveSheet has to be tested
  // first, or having no sheet at all would be reported as 438 too.
  if (sheet == nullptr) throw xl::HostError(438, "对象不支持该属性或方法: DisplayPageBreaks");
  return *sheet;
}
xl::Workbook& ActiveWorkbook(xl::Application& app) {
  xl::Workbook* book = app.ActiveWorkbook();
  if (book == nullptr) throw xl::HostError(91, "对象变量或 With 块变量未设置");
  return *book;
}

}  // namespace

const std::array<HostViewSwitch, 12>& HostViewSwitches() {
  // Built on the first call and shared afterwards. Stored flags follow this order, so moving or
  // inserting an entry would shift their meaning.
  static const std::array<HostViewSwitch, 12> switches = {{
      {"网格线", [](xl::Application& a) { return ActiveWindow(a).DisplayGridlines(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayGridlines(v); }},
      {"垂直滚动条", [](xl::Application& a) { return ActiveWindow(a).DisplayVerticalScrollBar(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayVerticalScrollBar(v); }},
      {"水平滚动条", [](xl::Application& a) { return ActiveWindow(a).DisplayHorizontalScrollBar(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayHorizontalScrollBar(v); }},
      {"行/列标题", [](xl::Application& a) { return ActiveWindow(a).DisplayHeadings(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayHeadings(v); }},
      {"显示分页符", [](xl::Application& a) { return ActiveWorksheet(a).DisplayPageBreaks(); },
       [](xl::Application& a, bool v) { ActiveWorksheet(a).SetDisplayPageBreaks(v); }},
      {"显示公式", [](xl::Application& a) { return ActiveWindow(a).DisplayFormulas(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayFormulas(v); }},
      {"显示零值", [](xl::Application& a) { return ActiveWindow(a).DisplayZeros(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayZeros(v); }},
      {"工作表标签", [](xl::Application& a) { return ActiveWindow(a).DisplayWorkbookTabs(); },
       [](xl::Application& a, bool v) { ActiveWindow(a).SetDisplayWorkbookTabs(v); }},
      {"状态栏", [](xl::Application& a) { return a.DisplayStatusBar(); },
       [](xl::Application& a, bool v) { a.SetDisplayStatusBar(v); }},
      {"编辑栏", [](xl::Application& a) { return a.DisplayFormulaBar(); },
       [](xl::Application& a, bool v) { a.SetDisplayFormulaBar(v); }},
      {"任务栏", [](xl::Application& a) { return a.ShowWindowsInTaskbar(); },
       [](xl::Application& a, bool v) { a.SetShowWindowsInTaskbar(v); }},
      {"隐藏对象", [](xl::Application& a) { return ActiveWorkbook(a).DisplayDrawingObjects() == xl::xlDisplayShapes; },
       [](xl::Application& a, bool v) {
         // The host knows a third state, xlHide. The getter reads it as false, and writing that
         // false back sets xlPlaceholders, so a round trip does not preserve it.
         ActiveWorkbook(a).SetDisplayDrawingObjects(v ? xl::xlDisplayShapes : xl::xlPlaceholders);
       }},
  }};
  return switches;
}

int HostCommentIndicator(xl::Application& app) { return app.DisplayCommentIndicator(); }
void SetHostCommentIndicator(xl::Application& app, int indicator) {
  app.SetDisplayCommentIndicator(indicator);
}

}  // namespace qor
