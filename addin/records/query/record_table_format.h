// The values of a record table as the record sheet shows them: a 数字 column with as many decimals
// as the most precise of its item's tolerance values, an 整数 column as whole numbers.
#pragma once

#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

// The decimals of a number: the digits after "0." of its fractional part v − Int(v), written as the
// shortest text of at most 15 significant digits; 0 when there is no fractional part. So 0.05 has 2,
// −0.125 has 3 (its fractional part is 0.875) and 5 has none.
int DecimalCount(double v);
// The decimals a 数字 item shows: the largest count among its tolerance values 上偏差, 上内控, 下内控
// and 下偏差 that read as numbers.
int ItemDecimals(const vb::Variant& items, long row);
// Prepares a (row, column) block in place: column j by item row j of items. 数字: each value that
// reads as a number becomes that number, not rounded (the cells show it with the item's decimals,
// ShowItemDecimals), so that what is written back later is what is stored; 整数: each number as
// Int(v). Empty cells and values that are no numbers stay as they are; other types are not touched.
void FormatRecordBlock(vb::Variant& block, const vb::Variant& items);
// Gives the cells of each 数字 column of the rows block (written from row 2, column 1) the number
// format of its item's decimals; the cells of a 数字 item without decimals keep their format.
void ShowItemDecimals(xl::Worksheet& sheet, const vb::Variant& block, const vb::Variant& items);

}  // namespace qor
