/*
 * Builds a throwaway copy of the active sheet, strips the marked cells from it and later removes
 * it. Prepare leaves the copy active for the caller to work with, and its failure paths go through
 * Finish. Finish restores the host's state and is called again by the destructor, so an explicit
 * call is optional.
 */
#include "addin/print/overlay_copy.h"

#include <stdexcept>

#include "addin/frame/addin_state.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/sheet_print_jobs.h"

namespace qor {
namespace {

constexpr long kWhite = 16777215;

// One cell of the copy: a fill of the marking colour is whitened and the cell cleared whole.
void ClearMarkedCell(const xl::Range& cell, long markingColour) {
  try {
    if (cell.Interior().Color() != markingColour) return;
    // Whitening comes before Clear, so a cell whose Clear throws still loses the marking colour.
    cell.Interior().SetColor(kWhite);
    cell.Font().SetColor(kWhite);
    cell.Clear();
  } catch (...) {
  }
}

void Stop(const char* text) {
  forms::MsgBox(text, forms::vbOKOnly + forms::vbCritical, "提示");
}

}  // namespace

bool OverlayCopy::Prepare(long markingColour, bool removeBorders, bool screenOffFirst) {
  State().EventsSuspended = true;
  try {
    if (screenOffFirst) app_.SetScreenUpdating(false);
    xl::Worksheet* source = app_.ActiveWorksheet();
    if (source == nullptr) throw std::runtime_error("no active worksheet");
    source_ = source->Self();
    xl::Workbook& book = *source->Parent();
    // The copy goes in front of the first sheet and becomes the active one, which is how the next
    // line gets hold of it.
    source->Copy(book.Sheets().front().get());
    const std::shared_ptr<xl::Worksheet> copy = app_.ActiveWorksheet()->Self();
    copy_ = copy;
    app_.SetScreenUpdating(false);
    if (copy->ProtectContents()) {
      xl::UnprotectAskingPassword(app_, *copy);
      if (copy->ProtectContents()) {
        // Finish runs before the message, so screen updating is back on when the box appears.
        Finish();
        Stop("当前工作表已保护，没有输入密码");
        return false;
      }
    }
    xl::Range used = copy->UsedRange();
    const long rows = used.Rows().Count(), columns = used.Columns().Count();
    // Indexes are relative to the used range: with a used range of C3:D5, Cells(1, 1) is C3 and
    // the loop covers 3 rows by 2 columns.
    for (long r = 1; r <= rows; ++r)
      for (long c = 1; c <= columns; ++c) ClearMarkedCell(used.Cells(r, c), markingColour);
    if (removeBorders) copy->UsedRange().Borders().SetLineStyle(xl::xlNone);
  } catch (...) {
    // Protection is read before Finish, which deletes the copy; afterwards the two kinds of
    // failure could not be told apart.
    const std::shared_ptr<xl::Worksheet> copy = copy_.lock();
    const bool protectedCopy = copy != nullptr && copy->ProtectContents();
    Finish();
    if (protectedCopy) Stop("当前工作表已保护，输入密码不正确");
    return false;
  }
  State().EventsSuspended = false;
  return true;
}

void OverlayCopy::Finish() {
  if (finished_) return;
  finished_ = true;
  try {
    // Alerts are off so that the deletion does not wait for a confirmation.
    app_.SetDisplayAlerts(false);
    if (const std::shared_ptr<xl::Worksheet> copy = copy_.lock()) {
      copy->Delete();
      if (const std::shared_ptr<xl::Worksheet> source = source_.lock()) source->Select();
    }
  } catch (...) {
  }
  // These lines stand outside the try block, so the host's settings come back even when the
  // deletion or the selection throws.
  app_.SetDisplayAlerts(true);
  app_.SetScreenUpdating(true);
  State().EventsSuspended = false;
}

}  // namespace qor
