/*
 * Words and shows the notices for protected sheets and for ranges picked off the active sheet.
 */
#include "addin/frame/picked_sheet.h"

#include "addin/frame/addin_state.h"
#include "common/timed_msgbox.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

bool IsActive(const xl::Worksheet& sheet) {
  const xl::Application* host = State().HostApplication;
  // Compares addresses, not names, so same-named sheets of two workbooks stay distinct; without a
  // host no sheet counts as active.
  return host != nullptr && host->ActiveWorksheet() == &sheet;
}

}  // namespace

std::string ProtectedSheetText(const xl::Worksheet& sheet) {
  return IsActive(sheet) ? "当前工作表已保护" : "工作表【" + sheet.Name() + "】已保护";
}

bool TellProtectedSheet(const xl::Worksheet& sheet, const char* title) {
  if (!sheet.ProtectContents()) return false;
  forms::MsgBox(ProtectedSheetText(sheet), forms::vbOKOnly, title);
  return true;
}

bool RefusedOffActiveSheet(const xl::Range& picked) {
  // An empty pick is tested first, before Parent() is asked, and is not refused: the caller must
  // handle it.
  if (picked.IsNothing() || IsActive(picked.Parent())) return false;
  TimedMsgBox(kActiveSheetOnlyText, "Morvel工具箱", forms::vbExclamation, 2000);
  return true;
}

}  // namespace qor
