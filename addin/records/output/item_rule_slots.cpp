/*
 * Fills a shared array with the item rules of a report group's records, one slot per record index.
 * LoadItemRuleSlots first checks the group's shape and size, then finds each record's key through
 * the cell address in the rule row and reads the rules for that key. Slots past the group's last
 * record keep what an earlier group left, so readers must stay within the current group.
 */
#include "addin/records/output/item_rule_slots.h"

#include <exception>

#include "addin/frame/addin_state.h"
#include "addin/records/output/run_refusal.h"
#include "addin/records/store/item_detail_table.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"

namespace qor {

std::array<vb::Variant, kItemRuleSlotCount>& ItemRuleSlots() {
  static std::array<vb::Variant, kItemRuleSlotCount> slots;
  return slots;
}

bool LoadItemRuleSlots(const vb::Variant& groupRows, const vb::Variant& keyRuleRows, const std::string& refusal,
                       const KeyItemRowsReader& keyItemRows) {
  // The highest index allowed is 99, the last of the 100 slots; this check keeps the slot access
  // below in bounds.
  if (!groupRows.IsArray() || groupRows.AsArray().Dimensions() != 2 ||
      groupRows.AsArray().UBound(1) > kItemRuleSlotCount - 1) {
    RefuseOutputRun(refusal);
    return false;
  }
  const vb::Array& records = groupRows.AsArray();
  const std::string systemDatabase = GetSystemDatabasePath();
  for (long i = records.LBound(1); i <= records.UBound(1); ++i) {
    vb::Variant& slot = ItemRuleSlots()[static_cast<std::size_t>(i)];
    // A record whose key cannot be read is written unformatted, never with another key's limits.
    slot = vb::Variant();
    try {
      xl::Application* host = State().HostApplication;
      if (!host || RowCount(keyRuleRows) == 0) continue;
      // Turns a sheet column into a field index from 0: the address "D1" is column 4 and gives
      // field 3.
      const long column = host->Range(FieldText(FieldAt(keyRuleRows, 4, 0))).Column() - 1;
      // A key column outside the record's fields leaves the slot empty and moves on to the next
      // record.
      if (column < records.LBound(2) || column > records.UBound(2)) continue;
      const vb::Variant& key = records(i, column);
      const std::string keyText = key.IsNull() || key.IsEmpty() ? "" : vb::CStr(key);
      slot = keyItemRows ? keyItemRows(keyText) : QueryTableRows(systemDatabase, "", "项目明细规则", keyText);
    } catch (const std::exception&) {
      slot = vb::Variant();
    }
  }
  return true;
}

}  // namespace qor
