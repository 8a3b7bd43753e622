// The live-input mode and the rules of the four live-input tables: which rule's area holds a cell,
// what data source it names, and whether that source can serve a pop-up list.
//
// Rule sets are (field, row) arrays as GetRows gives them, rows in 序号 order; the sheet name and
// list names are bound values, so names holding quotes match as they are. A multi-column rule the
// user marked "不启用" ("no") is left out of the rules of modes 5 and 6.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace xl {
class Range;
class Worksheet;
}

namespace qor {

// The mode 0 to 6 from [MainField] checkvalue (missing: "00000000").
int GetLiveInputMode();
// The mode of a flag text, by the same rule.
int LiveInputModeOf(const std::string& flags);

// The rule rows of the sheet for mode 1, 2 (实时录入 单列 / 多列), 4 (单列录入规则设置) or 5 and 6
// (多列录入规则设置); Empty for any other mode, for no rows and on any failure.
vb::Variant GetInputRulesForSheet(const xl::Worksheet& sheet, int mode);
vb::Variant GetInputRulesForSheet(const std::string& sheetName, int mode);

// The data source of the first rule whose area holds the target's first cell (modes 1, 2 and 4:
// column 3; mode 5: column 4); "" when none does. An area text the host cannot resolve raises its
// error to the caller.
std::string FindRuleFieldForCell(const vb::Variant& rules, const xl::Range& target, int mode);
// The same search: column 3 in modes 1 and 4, the rule's whole area text in modes 2 and 5.
std::string FindRuleAreaForCell(const vb::Variant& rules, const xl::Range& target, int mode);

// Whether the source a rule names can serve: modes 1 and 4, the list has items; mode 5, the table
// exists (else a message naming it) and every rule of the active sheet on it names one of its
// columns (else "字段录入错误"). Any failure is False.
bool LoadSingleInputBaseData(const std::string& databasePath, const std::string& name, int mode);

// The key of a group of the record system: the 主键 of the first row of 项目明细规则 whose 分组 is the
// group and that is recorded by group (按分组); "" when there is none or on any failure.
std::string FindGroupKey(const std::string& databasePath, const std::string& group);

// The text of field f of row r of a rule set ("" for Null or out of range).
std::string RuleText(const vb::Variant& rules, long field, long row);
// The number of rows of a rule set (0 for Empty).
long RuleCount(const vb::Variant& rules);

}  // namespace qor
