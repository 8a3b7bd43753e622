/*
 * Reads and changes a workbook's window without holding any state of its own: the object is just a
 * workbook pointer, so copies of it act on the same settings. Values that belong to the window go
 * through Settings(), those of the sheet on show through ShownView(). Both are looked up again on
 * every call, so a sheet setting follows whichever sheet is active at that moment. With no
 * worksheet on show, sheet reads fall back to fixed defaults and sheet writes are dropped.
 */
#include "platform/xl/model/window.h"

#include <algorithm>
#include <cmath>

#include "platform/system/screen.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"

namespace xl {

namespace {
// One static object serves all windows without a workbook, so the getters need no null test. What
// is written through one such window is read back through another.
WindowSettings& Detached() {
  static WindowSettings none;
  return none;
}
}  // namespace

WindowSettings& Window::Settings() const { return workbook_ ? workbook_->WindowData() : Detached(); }

// Null for a missing workbook, a workbook without sheets and a chart sheet alike. The IsWorksheet
// test is what permits the static_cast. The view belongs to the worksheet, so the pointer must not
// be kept past the sheet's life.
SheetView* Window::ShownView() const {
  if (!workbook_) return nullptr;
  Sheet* s = workbook_->ActiveSheet();
  return s && s->IsWorksheet() ? &static_cast<Worksheet*>(s)->View() : nullptr;
}

std::string Window::Caption() const {
  const std::string& c = Settings().caption;
  // The workbook's name is looked up at each read, so a window without a caption of its own
  // follows a rename. Setting "" brings that back.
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

bool Window::DisplayGridlines() const { return ShownView() ? ShownView()->displayGridlines : true; }
void Window::SetDisplayGridlines(bool v) {
  if (ShownView()) ShownView()->displayGridlines = v;
}
bool Window::DisplayHeadings() const { return ShownView() ? ShownView()->displayHeadings : true; }
void Window::SetDisplayHeadings(bool v) {
  if (ShownView()) ShownView()->displayHeadings = v;
}
bool Window::DisplayZeros() const { return ShownView() ? ShownView()->displayZeros : true; }
void Window::SetDisplayZeros(bool v) {
  if (ShownView()) ShownView()->displayZeros = v;
}
bool Window::DisplayFormulas() const { return ShownView() ? ShownView()->displayFormulas : false; }
void Window::SetDisplayFormulas(bool v) {
  if (ShownView()) ShownView()->displayFormulas = v;
}
double Window::Zoom() const { return ShownView() ? ShownView()->zoom : 100; }

namespace {
// A point is 20 twips: at 15 twips per pixel (96 DPI) this gives 20 / 15 = 1.33 pixels per point.
// The max keeps a reported 0 from dividing by zero.
double PixelsPerPoint() { return 20.0 / std::max(1, sys::Screen().twipsPerPixelX); }
// Halves go up, towards the larger number, on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
long RoundPixels(double v) { return static_cast<long>(std::floor(v + 0.5)); }
}  // namespace

long Window::PointsToScreenPixelsX(double points) const {
  const double hostLeft = workbook_ != nullptr && workbook_->App() != nullptr ? workbook_->App()->Left() : 0;
  // The host's place and the distance are rounded apart, so the sheet's origin stays on one pixel
  // whatever the distance. Zoom scales the distance alone: with the host at 0 and 15 twips per
  // pixel, 72 points give 34 + 96 = 130 at zoom 100 and 34 + 192 = 226 at zoom 200.
  return RoundPixels(hostLeft * PixelsPerPoint()) + kSheetOriginX + RoundPixels(points * Zoom() / 100 * PixelsPerPoint());
}

long Window::PointsToScreenPixelsY(double points) const {
  const double hostTop = workbook_ != nullptr && workbook_->App() != nullptr ? workbook_->App()->Top() : 0;
  return RoundPixels(hostTop * PixelsPerPoint()) + kSheetOriginY + RoundPixels(points * Zoom() / 100 * PixelsPerPoint());
}
void Window::SetZoom(double v) {
  // Checked before the view is looked up, so a bad zoom raises on a chart sheet too. Both 10 and
  // 400 are accepted.
  if (v < 10 || v > 400) throw HostError("应用程序定义或对象定义错误");
  if (ShownView()) ShownView()->zoom = v;
}
int Window::View() const { return ShownView() ? ShownView()->view : xlNormalView; }
void Window::SetView(int view) {
  if (view != xlNormalView && view != xlPageBreakPreview && view != xlPageLayoutView)
    throw HostError("不能设置类 Window 的 View 属性");
  if (ShownView()) ShownView()->view = view;
}
bool Window::FreezePanes() const { return ShownView() ? ShownView()->freezePanes : false; }
void Window::SetFreezePanes(bool v) {
  SheetView* view = ShownView();
  if (!view) return;
  // The active cell sets the split only when the panes are not yet frozen and no split is set; one
  // given earlier by SetSplitRow or SetSplitColumn is kept. With C5 active, splitRow becomes 4 and
  // splitColumn 2, which freezes rows 1 to 4 and columns A and B.
  if (v && !view->freezePanes && view->splitRow == 0 && view->splitColumn == 0) {
    view->splitRow = view->activeRow - 1;
    view->splitColumn = view->activeColumn - 1;
  }
  // Clearing both counts lets the next freeze take its split from the active cell again.
  if (!v) view->splitRow = view->splitColumn = 0;
  // Panes frozen anew show the cells right after the split.
  if (v != view->freezePanes) view->paneTopRow = view->paneLeftColumn = 0;
  // Panes frozen take the place of a split a file gave.
  if (v) view->splitPanes.reset();
  // Stored last, because the tests above compare v with the old state.
  view->freezePanes = v;
}
long Window::SplitRow() const { return ShownView() ? ShownView()->splitRow : 0; }
void Window::SetSplitRow(long rows) {
  if (!ShownView()) return;
  // A count of rows above the split, not a row number, so 0 means none. The frozen flag is left as
  // it is.
  ShownView()->splitRow = rows;
  ShownView()->splitPanes.reset();
}
long Window::SplitColumn() const { return ShownView() ? ShownView()->splitColumn : 0; }
void Window::SetSplitColumn(long cols) {
  if (!ShownView()) return;
  ShownView()->splitColumn = cols;
  ShownView()->splitPanes.reset();
}
long Window::ScrollRow() const { return ShownView() ? ShownView()->scrollRow : 1; }
void Window::SetScrollRow(long row) {
  if (ShownView()) ShownView()->scrollRow = row;
}
void Window::SmallScroll(long down, long up) {
  if (!ShownView()) return;
  // The sum is made in long long and clamped before it is narrowed. From row 5, down 2 and up 10
  // give -3, which is stored as row 1.
  long long row = static_cast<long long>(ShownView()->scrollRow) + down - up;
  ShownView()->scrollRow = static_cast<long>(std::clamp<long long>(row, 1, kMaxRows));
}
long Window::ScrollColumn() const { return ShownView() ? ShownView()->scrollColumn : 1; }
void Window::SetScrollColumn(long col) {
  if (ShownView()) ShownView()->scrollColumn = col;
}

Range Window::ActiveCell() const {
  SheetView* v = ShownView();
  if (!v) return Range();
  // A view was found, so the active sheet exists and is a worksheet; the cast below needs no
  // further test.
  Sheet* s = workbook_->ActiveSheet();
  return Range(static_cast<Worksheet*>(s)->Self(), CellArea(v->activeRow, v->activeColumn));
}

Range Window::Selection() const {
  SheetView* v = ShownView();
  if (!v) return Range();
  Sheet* s = workbook_->ActiveSheet();
  // The whole selected area, where ActiveCell gives the single cell within the view's activeRow
  // and activeColumn.
  return Range(static_cast<Worksheet*>(s)->Self(), v->selection);
}

void Window::Activate() {
  if (workbook_) workbook_->Activate();
}

bool Window::Close(bool saveChanges) {
  // So false can also mean that there was no workbook to close, not only that a handler cancelled.
  if (workbook_ == nullptr) return false;
  return workbook_->Close(saveChanges);
}

}  // namespace xl
