#include "tests/walk/walk_file_sheets.h"

#include "platform/xl/model/chart_object.h"

namespace qortest {

void AddPersonsChart(xl::Worksheet& sheet) { xl::AddChartObject(sheet, 300, 10, 120, 90); }

}  // namespace qortest
