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
    source_ = app_.ActiveWorksheet();
    if (source_ == nullptr) throw std::runtime_error("no active worksheet");
    xl::Workbook& book = *source_->Parent();
    source_->Copy(book.Sheets().front().get());
    copy_ = app_.ActiveWorksheet();
    app_.SetScreenUpdating(false);
    if (copy_->ProtectContents()) {
      xl::UnprotectAskingPassword(app_, *copy_);
      if (copy_->ProtectContents()) {
        Finish();
        Stop("当前工作表已保护，没有输入密码");
        return false;
      }
    }
    xl::Range used = copy_->UsedRange();
    const long rows = used.Rows().Count(), columns = used.Columns().Count();
    for (long r = 1; r <= rows; ++r)
      for (long c = 1; c <= columns; ++c) ClearMarkedCell(used.Cells(r, c), markingColour);
    if (removeBorders) copy_->UsedRange().Borders().SetLineStyle(xl::xlNone);
  } catch (...) {
    const bool protectedCopy = copy_ != nullptr && copy_->ProtectContents();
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
    app_.SetDisplayAlerts(false);
    if (copy_ != nullptr) {
      copy_->Delete();
      if (source_ != nullptr) source_->Select();
    }
  } catch (...) {
  }
  app_.SetDisplayAlerts(true);
  app_.SetScreenUpdating(true);
  State().EventsSuspended = false;
}

}  // namespace qor
