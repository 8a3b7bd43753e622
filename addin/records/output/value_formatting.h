// The one formatter every report value passes: it applies the value's item rule (a row of
// 项目明细规则): the number of decimals the value was written with, the tolerance class of each number
// against the reference value and its four limits with the alert colour of the class, or, with
// auto-correct on, numbers beyond a deviation limit pulled back onto it and parts that are no number
// replaced by the reference value. The tolerance alerts of record saving use it too.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

// The class of a number against its limits.
enum ToleranceClass : int {
  WithinLimits = 0,
  AboveUpperInternal = 2,
  AboveUpperDeviation = 3,
  BelowLowerInternal = -2,
  BelowLowerDeviation = -3,
};

// What the formatter gives: the value to write, the alert colour (0 for none, else the stored colour
// text, or "" when the mismatch colour is Null) and the corrected flag (1 when auto-correct replaced
// a part).
struct FormattedValue {
  vb::Variant value;
  vb::Variant colour = vb::Variant(0);
  int corrected = 0;
  // The colour as a whole number; 0 when it is none or no number.
  long ColourNumber() const;
};

// The notice label of a value whose key found no item rows.
inline constexpr const char* kKeyNotFirstRuleNotice = "错误:主键需设在导出规则第一行";

// value: the record's value of any type. item: the item's position among the key's rule rows, from 1.
// colourRows: all rows of colourset (column, row). ruleRows: the key's rows of 项目明细规则 (column,
// row); for group record sheets (kinds 3 and 4) the rows of ItemRuleSlots[slot] are read instead and
// ruleRows is left as it is. separator: an empty one becomes "-" here and in the caller's variable.
// Any failure gives (value, 0, 0).
FormattedValue FormatValueByItemRule(const vb::Variant& value, int item, bool autoCorrect, const vb::Variant& colourRows,
                                     const vb::Variant& ruleRows, int sheetKind, int slot, std::string& separator);

}  // namespace qor
