/*
 * Runs one modification pass: protection is loosened, the caller's maker builds a row writer on
 * the open connection, and the selected rows go through it before a single commit. Exceptions from
 * these steps become a notice and a false result.
 */
#include "addin/records/editing/selected_rows_update.h"

#include "addin/frame/addin_state.h"
#include "addin/records/editing/sheet_row_walk.h"
#include "addin/records/store/save_failure.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

bool UpdateSelectedRows(xl::Application& host, xl::Worksheet& sheet, const std::string& database,
                        const RowWriterMaker& makeWriter, bool cellsTested) {
  try {
    // A sheet protected with a password the add-in does not know fails here, before any write.
    LoosenSheetProtection(sheet);
    db::Connection cn(ConnectionString(database));
    const RowWriter write = makeWriter(cn);
    // Declared after cn, so a throwing row destroys it first, while the connection still exists.
    db::Transaction tx(cn);
    // With cellsTested, a selection of no cells skips the loop but still commits and returns true.
    if (!cellsTested || host.Selection().Count() > 0)
      for (long row : SelectedDataRows(host)) write(row);
    tx.Commit();
    return true;
  } catch (const SaveFailure& refused) {
    State().EventsSuspended = false;
    TellSaveFailure(refused);
  } catch (const SystemSettingsChanged&) {
    // This type derives from std::runtime_error, so its handler must stay above the std::exception
    // one.
    State().EventsSuspended = false;
    forms::MsgBox("请不要更改系统设置", forms::vbOKOnly);
  } catch (const std::exception&) {
    State().EventsSuspended = false;
    TimedMsgBox(kModifyFailure, "提示", 0, 2500);
  }
  return false;
}

void ShowRecordsModified() { TimedMsgBox("数据修改完成", "提示", 0, 2500); }

}  // namespace qor
