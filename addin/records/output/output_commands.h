// The three commands of the ribbon menu "记录输出" and the data region they read: all rows, the
// selected rows or the current row of the active record sheet become the OutputRows handed to the
// dispatch, after the output settings dialog was shown.
#pragma once

#include "platform/vb/variant.h"

namespace qor {

// The values of the active record sheet from A1 to its used range's last row, one column per item
// of the sheet's key, as a table (row, column) from 1 with the title rows; Empty after a notice, or
// silently without a system database, on a chart sheet or for a key without items.
vb::Variant GetRecordDataRegion();

void OutputAllRows();       // Button561 "全部行输出"
void OutputSelectedRows();  // Button562 "选择行输出"
void OutputCurrentRow();    // Button563 "当前行输出"

}  // namespace qor
