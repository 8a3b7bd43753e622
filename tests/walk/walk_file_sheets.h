// What the prepared workbook holds for the commands that write files of its parts.
#pragma once

#include "platform/xl/model/worksheet.h"

namespace qortest {

// A chart of the person's beside the records, for 导出图形 to write as a picture ("图表 1").
void AddPersonsChart(xl::Worksheet& sheet);

}  // namespace qortest
