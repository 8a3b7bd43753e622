/*
 * Sorts a target by its extension, then sends it to the shell or to the host's workbooks.
 */
#include "addin/frame/open_target.h"

#include <filesystem>

#include "addin/frame/addin_state.h"
#include "common/file_helpers.h"
#include "common/open_in_shell.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbooks.h"

namespace qor {

void OpenTargetByKind(const std::string& target, bool templateAsNewWorkbook) {
  const std::string name = GetFileNameOfPath(target);
  // Upper case lets "list.xlsx" match XLSX.
  const std::string extension = vb::UCase(GetFileExtension(name));
  const bool workbook = extension == "XLS" || extension == "XLSM" || extension == "XLSX";
  const bool workbookTemplate = extension == "XLTX";
  if (!workbook && !workbookTemplate) {
    try {
      OpenInShell(target);
    } catch (...) {
    }
    return;
  }
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return;
  try {
    const bool asNew = workbookTemplate && templateAsNewWorkbook;
    if (asNew) host->Workbooks().Open(std::filesystem::path(target), false);
    else if (!IsFileInUse(target)) host->Workbooks().Open(std::filesystem::path(target));
    if (asNew) return;
  } catch (...) {
    // After a failed open, no window that merely shares the file name is activated.
    return;
  }
  // For a file in use the open was skipped, so this step alone brings it forward; if no window has
  // that name, the error is swallowed.
  try {
    host->Windows(name).Activate();
  } catch (...) {
  }
}

}  // namespace qor
