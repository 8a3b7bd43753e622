// The record operation "删除": the selected rows of the active sheet removed from the table shown on
// it and from the sheet, as one change of the database; the sheet rows go only after it is made.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

// The operation code is not read; an empty sheet name returns at once, everything after reads the
// active sheet afresh.
void DeleteRecords(std::int16_t& operationCode, std::string& sheetName);

}  // namespace qor
