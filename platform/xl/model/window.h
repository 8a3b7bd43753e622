// A workbook window: the display settings that belong to the window (tabs, scroll bars, state,
// caption) and, through it, those of the sheet it shows (gridlines, headings, zoom, frozen panes).
#pragma once

#include <string>

#include "platform/xl/model/constants.h"

namespace xl {

class Workbook;
class Range;
struct SheetView;

// Settings a workbook keeps for its window.
struct WindowSettings {
  bool displayWorkbookTabs = true;
  bool displayHorizontalScrollBar = true;
  bool displayVerticalScrollBar = true;
  int windowState = xlMaximized;
  bool visible = true;
  double left = 0, top = 0, width = 800, height = 600;
  double tabRatio = 0.6;
  std::string caption;  // "" shows the workbook's name
};

class Window {
 public:
  explicit Window(Workbook* workbook = nullptr) : workbook_(workbook) {}
  bool IsNothing() const { return workbook_ == nullptr; }
  Workbook* Parent() const { return workbook_; }

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int WindowState() const;
  void SetWindowState(int state);
  bool Visible() const;
  void SetVisible(bool v);
  bool DisplayWorkbookTabs() const;
  void SetDisplayWorkbookTabs(bool v);
  bool DisplayHorizontalScrollBar() const;
  void SetDisplayHorizontalScrollBar(bool v);
  bool DisplayVerticalScrollBar() const;
  void SetDisplayVerticalScrollBar(bool v);
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);

  // Settings of the active sheet's view (a chart sheet keeps none: reads give the defaults and
  // writes are ignored).
  bool DisplayGridlines() const;
  void SetDisplayGridlines(bool v);
  bool DisplayHeadings() const;
  void SetDisplayHeadings(bool v);
  bool DisplayZeros() const;
  void SetDisplayZeros(bool v);
  bool DisplayFormulas() const;
  void SetDisplayFormulas(bool v);
  double Zoom() const;
  void SetZoom(double v);
  // xlNormalView, xlPageBreakPreview or xlPageLayoutView; any other value raises HostError.
  int View() const;
  void SetView(int view);
  // FreezePanes = True freezes above and left of the active cell, as the host does.
  bool FreezePanes() const;
  void SetFreezePanes(bool v);
  long SplitRow() const;
  void SetSplitRow(long rows);
  long SplitColumn() const;
  void SetSplitColumn(long cols);
  long ScrollRow() const;
  void SetScrollRow(long row);
  // SmallScroll(Down, Up): moves ScrollRow by Down − Up rows, never above row 1 nor past the
  // sheet's last row.
  void SmallScroll(long down, long up = 0);
  long ScrollColumn() const;
  void SetScrollColumn(long col);

  // The screen pixel of a distance in points from the sheet's origin (the top-left corner of cell
  // A1 of the window's view): the host window's place (Application.Left/Top in points) at the
  // screen's DPI, plus the fixed frame between the window's corner and the sheet's origin
  // (kSheetOriginX/Y pixels: border, row headings; border, caption, ribbon, formula bar, column
  // headings), plus the points at the window's zoom.
  static constexpr long kSheetOriginX = 34;
  static constexpr long kSheetOriginY = 200;
  long PointsToScreenPixelsX(double points) const;
  long PointsToScreenPixelsY(double points) const;

  Range ActiveCell() const;
  Range Selection() const;
  void Activate();
  // Window.Close SaveChanges: closes the window's workbook (saved first when asked); false when a
  // WorkbookBeforeClose handler cancelled.
  bool Close(bool saveChanges = false);

 private:
  WindowSettings& Settings() const;
  SheetView* ShownView() const;
  Workbook* workbook_;
};

}  // namespace xl
