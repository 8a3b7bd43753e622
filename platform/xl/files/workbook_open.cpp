/*
 * Opens a workbook file into the collection of open ones, or activates the one already open from
 * that path; a file that fails to read throws before anything is adopted.
 */
#include "platform/xl/files/workbook_open.h"

#include "platform/vb/strings.h"
#include "platform/xl/files/open_password.h"
#include "platform/xl/files/workbook_file.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbooks.h"

namespace xl {

namespace {
long g_lastUpdateLinks = 0;
}

Workbook& OpenWorkbook(Workbooks& workbooks, const std::filesystem::path& file, long updateLinks,
                       const std::string& password) {
  // Set before the open, so the value changes even when the open throws.
  g_lastUpdateLinks = updateLinks;
  return OpenWorkbookFile(workbooks, file, password);
}

long LastOpenUpdateLinks() { return g_lastUpdateLinks; }

Workbook& OpenWorkbookFile(Workbooks& workbooks, const std::filesystem::path& file,
                           const std::optional<std::string>& password) {
  std::error_code ec;
  auto full = std::filesystem::absolute(file, ec);
  // Must run before the name check, which would refuse an already open file for its own name; the
  // password is not looked at here.
  for (const auto& wb : workbooks.All())
    if (!wb->File().empty() && wb->File() == full) {
      wb->Activate();
      return *wb;
    }
  // The host keeps one workbook of a name: a file named like an open workbook of another folder
  // is refused.
  for (const auto& wb : workbooks.All())
    if (vb::LCase(wb->Name()) == vb::LCase(full.filename().string()))
      throw HostError("不能同时打开两个同名的工作簿");
  // An empty password still counts as given; only nullopt leads to ReadWorkbookAskingPassword.
  Workbook& opened =
      workbooks.Adopt(password ? ReadWorkbookFile(full, *password) : ReadWorkbookAskingPassword(workbooks.App(), full));
  opened.SetSaved(true);
  ReportPartsLeftOut(opened.App(), opened);
  if (Application* app = opened.App()) app->RaiseWorkbookOpen(opened);
  return opened;
}

}  // namespace xl
