// The host application event sink. It keeps the host application for its events while it exists.
#pragma once

#include "platform/xl/model/events.h"

namespace xl {
class Application;
class Range;
class Sheet;
class Workbook;
class Worksheet;
}

namespace qor {

class XLEvents : public xl::AppEvents {
 public:
  // Registers with the host and, when the host's version is above 11, applies the stored sheet
  // display settings at once.
  explicit XLEvents(xl::Application* application);
  ~XLEvents() override;
  XLEvents(const XLEvents&) = delete;
  XLEvents& operator=(const XLEvents&) = delete;

  // Every handler returns at once while AddinState::EventsSuspended is set; no exception leaves
  // a handler.
  // Sheet activation: with the kanban display on and [sheetset] allsheetset 1, the sheet display
  // settings (a chart sheet ends it: no settings, no refresh); then the ribbon refresh.
  void SheetActivate(xl::Sheet& sheet) override;
  // A workbook closes: the pop-up input lists go and the ribbon is refreshed; never cancelled.
  void WorkbookBeforeClose(xl::Workbook& workbook, bool& cancel) override;
  // A workbook opened: the saved column widths of the active sheet, when the system database has a
  // table of the sheet's name; then the ribbon refresh.
  void WorkbookOpen(xl::Workbook& workbook) override;
  // A typed value: while the validation switch is on, one changed non-empty cell goes to the
  // record store's check of its sheet.
  void SheetChange(xl::Worksheet& sheet, const xl::Range& target) override;
  // The cell cursor moved: with a system database, three stages in order, each able to end the
  // handler: the live input lists (while live input is on), the dynamic drop-down lists (while
  // [movelist] movelistcheck is 1 and one cell is selected) and the file pickers of the record
  // system's definition sheets. Any error ends the handler quietly.
  void SheetSelectionChange(xl::Worksheet& sheet, const xl::Range& target) override;

 private:
  xl::Application* application_;
};

}  // namespace qor
