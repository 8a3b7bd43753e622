// Window.VisibleRange and Window.SmallScroll: the cells a window shows from its scroll row and
// column, and scrolling it by rows and columns.
#pragma once

#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"

namespace xl {

// The cells the window shows: from the scroll row and column, as many whole or partly shown rows
// and columns as the window's size holds at its zoom. Nothing for a chart sheet.
Range VisibleRange(const Window& window);
// SmallScroll(Down, ToRight): moves the scroll row and column by that many (negative: up and left),
// stopping at the sheet's first and last row and column. Raises HostError for a chart sheet.
void SmallScroll(Window& window, long down, long toRight);

}  // namespace xl
