/*
 * Opens a workbook through Workbooks and keeps the latest UpdateLinks argument in one file-wide
 * variable.
 */
#include "platform/xl/workbook_open.h"

#include "platform/xl/workbooks.h"

namespace xl {

namespace {
long g_lastUpdateLinks = 0;
}

Workbook& OpenWorkbook(Workbooks& workbooks, const std::filesystem::path& file, long updateLinks,
                       const std::string& /*password*/) {
  // Stored before opening, so it is kept even when Open raises.
  g_lastUpdateLinks = updateLinks;
  return workbooks.Open(file);
}

long LastOpenUpdateLinks() { return g_lastUpdateLinks; }

}  // namespace xl
