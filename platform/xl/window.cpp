/*
 * Answers window properties from two places: settings kept with the workbook, and view data kept
 * with its active worksheet. Both are looked up anew at each call, so sheet-level values change
 * when another sheet becomes active. Without a workbook the settings come from a shared detached
 * object. Without an active worksheet the view is null: getters then give fixed defaults and
 * setters drop the value. Activating and closing are passed on to the workbook.
 */
#include "platform/xl/window.h"

#include <algorithm>
#include <cmath>

#include "platform/system/screen.h"
#include "platform/xl/application.h"
#include "platform/xl/constants.h"
#include "platform/xl/host_error.h"
#include "platform/xl/workbook.h"

namespace xl {

namespace {
WindowSettings& Detached() {
  // Windows without a workbook share this one object, so a value set through one is read back
  // through another.
  static WindowSettings none;
  return none;
}
}  // namespace

WindowSettings& Window::Settings() const { return workbook_ ? workbook_->WindowData() : Detached(); }

SheetView* Window::View() const {
  if (!workbook_) return nullptr;
  Sheet* s = workbook_->ActiveSheet();
  // The cast holds only after IsWorksheet. With no active sheet, or a sheet of another kind, the
  // result is null, and callers must test for it.
  return s && s->IsWorksheet() ? &static_cast<Worksheet*>(s)->View() : nullptr;
}

std::string Window::Caption() const {
  const std::string& c = Settings().caption;
  // An empty caption stands for the workbook's name, so setting "" brings that name back.
  return c.empty() && workbook_ ? workbook_->Name() : c;
}
void Window::SetCaption(const std::string& caption) { Settings().caption = caption; }
int Window::WindowState() const { return Settings().windowState; }
void Window::SetWindowState(int state) { Settings().windowState = state; }
bool Window::Visible() const { return Settings().visible; }
void Window::SetVisible(bool v) { Settings().visible = v; }
bool Window::DisplayWorkbookTabs() const { return Settings().displayWorkbookTabs; }
void Window::SetDisplayWorkbookTabs(bool v) { Settings().displayWorkbookTabs = v; }
bool Window::DisplayHorizontalScrollBar() const { return Settings().displayHorizontalScrollBar; }
void Window::SetDisplayHorizontalScrollBar(bool v) { Settings().displayHorizontalScrollBar = v; }
bool Window::DisplayVerticalScrollBar() const { return Settings().displayVerticalScrollBar; }
void Window::SetDisplayVerticalScrollBar(bool v) { Settings().displayVerticalScrollBar = v; }
double Window::Left() const { return Settings().left; }
double Window::Top() const { return Settings().top; }
double Window::Width() const { return Settings().width; }
double Window::Height() const { return Settings().height; }
void Window::SetLeft(double v) { Settings().left = v; }
void Window::SetTop(double v) { Settings().top = v; }
void Window::SetWidth(double v) { Settings().width = v; }
void Window::SetHeight(double v) { Settings().height = v; }

bool Window::DisplayGridlines() const { return View() ? View()->displayGridlines : true; }
void Window::SetDisplayGridlines(bool v) {
  if (View()) View()->displayGridlines = v;
}
bool Window::DisplayHeadings() const { return View() ? View()->displayHeadings : true; }
void Window::SetDisplayHeadings(bool v) {
  if (View()) View()->displayHeadings = v;
}
bool Window::DisplayZeros() const { return View() ? View()->displayZeros : true; }
void Window::SetDisplayZeros(bool v) {
  if (View()) View()->displayZeros = v;
}
bool Window::DisplayFormulas() const { return View() ? View()->displayFormulas : false; }
void Window::SetDisplayFormulas(bool v) {
  if (View()) View()->displayFormulas = v;
}
double Window::Zoom() const { return View() ? View()->zoom : 100; }

namespace {
// A point is 20 twips: at 15 twips per pixel the result is 20 / 15 = 1.33. The lower bound of 1
// prevents a division by zero.
double PixelsPerPoint() { return 20.0 / std::max(1, sys::Screen().twipsPerPixelX); }
// Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2.
long RoundPixels(double v) { return static_cast<long>(std::floor(v + 0.5)); }
}  // namespace

long Window::PointsToScreenPixelsX(double points) const {
  const double hostLeft = workbook_ != nullptr && workbook_->App() != nullptr ? workbook_->App()->Left() : 0;
  // Zoom scales the distance on the sheet but not the host's own position. At 15 twips per pixel,
  // a host at 30 points and 72 points at zoom 150 give 40 + kSheetOriginX + 144.
  return RoundPixels(hostLeft * PixelsPerPoint()) + kSheetOriginX + RoundPixels(points * Zoom() / 100 * PixelsPerPoint());
}

long Window::PointsToScreenPixelsY(double points) const {
  const double hostTop = workbook_ != nullptr && workbook_->App() != nullptr ? workbook_->App()->Top() : 0;
  return RoundPixels(hostTop * PixelsPerPoint()) + kSheetOriginY + RoundPixels(points * Zoom() / 100 * PixelsPerPoint());
}
void Window::SetZoom(double v) {
  // The range is tested before the view is looked up, so a bad zoom raises even when no worksheet
  // is active. 10 and 400 themselves pass.
  if (v < 10 || v > 400) throw HostError("应用程序定义或对象定义错误");
  if (View()) View()->zoom = v;
}
bool Window::FreezePanes() const { return View() ? View()->freezePanes : false; }
void Window::SetFreezePanes(bool v) {
  SheetView* view = View();
  if (!view) return;
  // Freezing without a split takes the rows above and the columns left of the active cell: with C4
  // active, 3 rows and 2 columns. A split that is already set is kept, and so is the split of
  // panes already frozen.
  if (v && !view->freezePanes && view->splitRow == 0 && view->splitColumn == 0) {
    view->splitRow = view->activeRow - 1;
    view->splitColumn = view->activeColumn - 1;
  }
  // Unfreezing clears the split as well, so the next freeze starts again from the active cell.
  if (!v) view->splitRow = view->splitColumn = 0;
  view->freezePanes = v;
}
long Window::SplitRow() const { return View() ? View()->splitRow : 0; }
void Window::SetSplitRow(long rows) {
  if (View()) View()->splitRow = rows;
}
long Window::SplitColumn() const { return View() ? View()->splitColumn : 0; }
void Window::SetSplitColumn(long cols) {
  if (View()) View()->splitColumn = cols;
}
long Window::ScrollRow() const { return View() ? View()->scrollRow : 1; }
void Window::SetScrollRow(long row) {
  if (View()) View()->scrollRow = row;
}
void Window::SmallScroll(long down, long up) {
  if (!View()) return;
  // The sum is formed in long long so that large steps cannot overflow before the clamp. From row
  // 5, 10 up gives -5, which becomes row 1.
  long long row = static_cast<long long>(View()->scrollRow) + down - up;
  View()->scrollRow = static_cast<long>(std::clamp<long long>(row, 1, kMaxRows));
}
long Window::ScrollColumn() const { return View() ? View()->scrollColumn : 1; }
void Window::SetScrollColumn(long col) {
  if (View()) View()->scrollColumn = col;
}

Range Window::ActiveCell() const {
  SheetView* v = View();
  if (!v) return Range();
  // A non-null view already proves that there is a workbook and that its active sheet is a
  // worksheet, so the cast below needs no test.
  Sheet* s = workbook_->ActiveSheet();
  return Range(static_cast<Worksheet*>(s)->Self(), CellArea(v->activeRow, v->activeColumn));
}

Range Window::Selection() const {
  SheetView* v = View();
  if (!v) return Range();
  Sheet* s = workbook_->ActiveSheet();
  return Range(static_cast<Worksheet*>(s)->Self(), v->selection);
}

void Window::Activate() {
  if (workbook_) workbook_->Activate();
}

bool Window::Close(bool saveChanges) {
  // Without a workbook nothing is closed and the answer is false.
  if (workbook_ == nullptr) return false;
  return workbook_->Close(saveChanges);
}

}  // namespace xl
