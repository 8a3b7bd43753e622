// The fill and finishing of a group's Word document: the item-definition tables, the record
// columns, the picture and value placeholders, the record block, then saving, printing or the PDF
// and closing. Installed into the word-processor writer at start.
#pragma once

#include "addin/records/output/word_reports.h"

namespace qor {

// The refusal given when a table is too short for the item definitions or the records.
inline constexpr const char* kWordTableRefusal = "录入数据超过录入区域，请重新设置模板或选择数据";

// The whole fill of one group's document; false when a refusal ended the run.
bool FillWordGroup(WordGroupFill& fill);

}  // namespace qor
