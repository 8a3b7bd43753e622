/*
 * Saves a new workbook under a chosen path, first removing a symbolic link found there.
 */
#include "addin/tools/new_workbook_file.h"

#include <system_error>

#include "addin/tools/dialog_idioms.h"
#include "platform/xl/files/workbook_file.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"

namespace qor::tools {
namespace fs = std::filesystem;

void SaveAsNewFile(xl::Workbook& made, const fs::path& file) {
  std::error_code ec;
  // A path that is missing or cannot be examined also counts as no link and takes the plain save.
  if (!fs::is_symlink(file, ec)) {
    made.SaveAs(file, xl::xlOpenXMLWorkbook);
    return;
  }
  // The host's save would write the file the link names; the tool's file takes the link's place.
  xl::Application& host = Host();
  if (host.DisplayAlerts() && !host.AskYesNo(xl::ReplaceFileQuestion(file)))
    throw xl::HostError(xl::kSaveAsDeclinedText);
  if (!fs::remove(file, ec))
    throw xl::HostError("无法保存文件\"" + file.filename().string() + "\"。" + ec.message());
  // The replacement has been settled by now, so alerts go off for the save and return to their
  // former state on success and on failure.
  const bool alerts = host.DisplayAlerts();
  host.SetDisplayAlerts(false);
  try {
    made.SaveAs(file, xl::xlOpenXMLWorkbook);
  } catch (...) {
    host.SetDisplayAlerts(alerts);
    throw;
  }
  host.SetDisplayAlerts(alerts);
}

}  // namespace qor::tools
