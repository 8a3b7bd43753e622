// The record operation "修改": the selected rows of the active sheet written back to the stored rows
// they came from, one stored row per sheet row, as one change of the database.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

// The operation code is not read; an empty sheet name returns at once, everything after reads the
// active sheet afresh.
void ModifyRecords(std::int16_t& operationCode, std::string& sheetName);

}  // namespace qor
