// The record operation "查询": decides whether the active sheet can be queried and opens the query
// dialog over it. The dialog belongs to record query, which is linked after editing and hands its
// opener over when the add-in starts (SetQueryDialogOpener); until then nothing opens.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

// operationCode is not read (callers pass 4); sheetName only has to be non-empty. Every decision
// uses the active sheet of the active workbook, read afresh. Returns when the dialog is closed, or
// at once when the sheet is refused (with the refusal's timed notice) or cannot be queried.
void StartRecordQuery(std::int16_t& operationCode, std::string& sheetName);

// Creates the one query dialog when needed and shows it modally over the active sheet.
using QueryDialogOpener = void (*)();
void SetQueryDialogOpener(QueryDialogOpener opener);

}  // namespace qor
