// The run that 修改 makes on every kind of sheet: the selected data rows written to the stored rows
// they came from, on one connection and as one transaction, with the sheet's protection lifted.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/db/connection.h"

namespace xl {
class Application;
class Worksheet;
}  // namespace xl

namespace qor {

inline constexpr const char* kModifyFailure = "操作未完成，请先查询，再修改数据";

// Raised by a row writer when a table the run needs cannot be read: the run ends with the message
// box "请不要更改系统设置" instead of the failure notice.
struct SystemSettingsChanged : std::runtime_error {
  SystemSettingsChanged() : std::runtime_error("请不要更改系统设置") {}
};

// Writes one selected sheet row; raises when the row cannot be written.
using RowWriter = std::function<void(long row)>;
// Makes the row writer of a run on its open connection (names checked once for the whole run).
using RowWriterMaker = std::function<RowWriter(db::Connection&)>;

// LoosenSheetProtection, then the database opened and every selected data row (none when the
// selection holds no cell and cellsTested) handed to the writer inside one transaction. True when it
// was committed; EventsSuspended is then still set for the caller's closing step. On any failure,
// the protection step's included, nothing is written, EventsSuspended is cleared, the user is told
// (a value a column refuses in the save's words) and false is returned.
bool UpdateSelectedRows(xl::Application& host, xl::Worksheet& sheet, const std::string& database,
                        const RowWriterMaker& makeWriter, bool cellsTested = true);

// The closing notice of a run that went through.
void ShowRecordsModified();

}  // namespace qor
