// The application events a host raises, received by sinks the Application keeps. Events are raised
// for the user's actions and for code's own writes and selections, but not while EnableEvents is off.
#pragma once

namespace xl {

class Range;
class Sheet;
class Workbook;
class Worksheet;

class AppEvents {
 public:
  virtual ~AppEvents() = default;
  // A sheet became the active sheet (a worksheet or a chart sheet).
  virtual void SheetActivate(Sheet& sheet) { (void)sheet; }
  // Cells were changed by the user or by code; target: the changed cells.
  virtual void SheetChange(Worksheet& sheet, const Range& target) { (void)sheet, (void)target; }
  // The selection of a worksheet changed; target: the new selection.
  virtual void SheetSelectionChange(Worksheet& sheet, const Range& target) { (void)sheet, (void)target; }
  virtual void WorkbookOpen(Workbook& workbook) { (void)workbook; }
  // The workbook is about to close; setting cancel keeps it open.
  virtual void WorkbookBeforeClose(Workbook& workbook, bool& cancel) { (void)workbook, (void)cancel; }
};

}  // namespace xl
