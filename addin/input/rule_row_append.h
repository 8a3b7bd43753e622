// The rule row the set-up dialogs 单列录入 and 多列录入 append to their rules sheet.
#pragma once

#include <functional>
#include <vector>

#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

// Appends a row below the last filled cell of column B of rules: column A the dialog's numbering (the
// row's number less 1, remembered as no stored entry's 序号), the columns from B on the values given,
// each written as the value it is (a sheet or list named 007 or 1-2 keeps that text). A value that
// cannot be had or written is skipped and the others are still written. The sheet's protection is
// lifted around the writes and put back as it was, so that the number in the locked column A lands.
void AppendRuleRow(xl::Worksheet& rules, const std::vector<std::function<vb::Variant()>>& columns);

}  // namespace qor
