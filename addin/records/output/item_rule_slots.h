// The item rules of the records of one report group on a group record sheet: slot i holds the rows
// of 项目明细规则 of the key of record i. The slots live as long as the add-in; both report writers
// load them per group and the formatter reads the slot of the record it formats.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/vb/variant.h"

namespace qor {

inline constexpr int kItemRuleSlotCount = 100;

std::array<vb::Variant, kItemRuleSlotCount>& ItemRuleSlots();

// Refusal texts of the two writers for a group of more than 100 records.
inline constexpr const char* kWordSlotRefusal = "数据超过设置，重新选择数据或与作者联系";
inline constexpr const char* kWorkbookSlotRefusal = "录入数据超过程序设置，请重新选择数据";

// groupRows: the group's records (record, field) from 0. keyRuleRows: the group's rule rows (column,
// row), whose first row names the cell of the key item (field 4). Each record's slot is emptied and
// then filled with its key's item rows; a record whose key cannot be read keeps an empty slot.
// A group of more than 100 records, or none, is refused: screen updating on, the notice unloaded,
// the refusal text shown; false then, and the run ends. keyItemRows reads the item rows of a key
// (by default from the system database; a run passes the rows it has read already).
using KeyItemRowsReader = std::function<vb::Variant(const std::string& key)>;
bool LoadItemRuleSlots(const vb::Variant& groupRows, const vb::Variant& keyRuleRows, const std::string& refusal,
                       const KeyItemRowsReader& keyItemRows = {});

}  // namespace qor
