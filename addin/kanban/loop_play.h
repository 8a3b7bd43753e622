// Loop play through the sheets listed in table 看板: a page row read into the board's state, and
// the play position held in the hidden labels of the work-area window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "addin/kanban/kanban_settings.h"
#include "platform/vb/variant.h"

namespace qor {

// The page row of a workbook and a sheet as columns 1 to 22 of table 看板 (the first row by 序号;
// the names are bound, so an apostrophe in them is matched as it is). nullopt when the row is
// missing; a failing query raises.
std::optional<std::vector<vb::Variant>> ReadPageRow(const std::string& databasePath, const std::string& bookname,
                                                    const std::string& sheetname);

// The board's state with a page row's values in place of the settings file's: nullopt, and the
// state untouched, when a column holds Null or a number does not fit 16 bits. displayFlags is
// checkvalue_dowm as read for the page.
std::optional<KanbanState> PageState(const KanbanState& current, const std::vector<vb::Variant>& row,
                                     const std::string& displayFlags);

// A decimal text of the play position read as a number (empty: 0), rounded half to even.
long PositionNumber(const std::string& text);

}  // namespace qor
