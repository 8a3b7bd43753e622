/*
 * Reads a table of the local system database in number order and shows it on a protected sheet.
 * The table is first opened on a sheet with its header; the active sheet is then taken to be that
 * sheet, so nothing may activate another one in between. Filling and protecting are two separately
 * guarded steps, the first under the EventsSuspended flag.
 */
#include "addin/records/editing/startup_file_list.h"

#include "addin/frame/addin_state.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/table_on_sheet.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/protection.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kStartupFileTable = "启动打开文件";

// Writes the stored rows in 序号 order from A2; nothing when there are none.
void WriteStartupFileRows(xl::Worksheet& sheet) {
  db::Connection cn(ConnectionString(GetLocalSystemDatabasePath()));
  const std::string table = db::Catalog(cn).CheckedTable(kStartupFileTable);
  db::Recordset rs = cn.Open("SELECT * FROM " + table + " ORDER BY 序号");
  const std::vector<bool> textColumns = TextColumnsOf(rs);
  if (!rs.Eof()) WriteRowsFromA2(sheet, rs.GetRows(), textColumns);
}

}  // namespace

void OpenStartupFileList() {
  // The sheet is rebuilt with the table's header only; the rows come from here.
  if (!OpenTableOnSheet(kStartupFileTable)) return;
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return;
  xl::Sheet* active = host->ActiveSheet();
  if (active == nullptr || !active->IsWorksheet()) return;
  auto& sheet = static_cast<xl::Worksheet&>(*active);
  // The flag covers the row writes; the guard around them keeps an error from jumping over the
  // line that resets it.
  State().EventsSuspended = true;
  SkipOnError([&] { WriteStartupFileRows(sheet); });
  State().EventsSuspended = false;
  SkipOnError([&] {
    // Everything is unlocked first and column 1 locked after it, as the reverse order would unlock
    // it again. Both precede Protect, since a protected sheet refuses changes to Locked.
    sheet.Cells().SetLocked(false);
    sheet.Columns(1).SetLocked(true);
    xl::ProtectOptions options;
    options.drawingObjects = options.contents = options.scenarios = options.allowFormattingColumns = true;
    sheet.Protect("", options);
  });
}

}  // namespace qor
