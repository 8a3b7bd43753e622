// The save of a key's input sheet: the values its input rules place on the sheet become new records
// below the last row of the key's record sheet (K记录), marked against the tolerances while the
// validation switch is on, and are then written to the record table and the alert outbox.
#pragma once

#include <string>
#include <vector>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/variant.h"

namespace xl {
class Application;
class Worksheet;
}  // namespace xl

namespace qor {

// sheetName: the input sheet's name K; a name ending in 记录 that is no key is shortened to the key
// and written back. sheetKind is handed on to the writers unchanged. True only when the records were
// written to the record table.
bool SaveKeyInputSheet(std::string& sheetName, const std::string& systemDatabase, SheetKind& sheetKind);

// Checks one written value against rule row (column − firstColumn − 1) of ruleRows (the eight-column
// rows of QueryItemRuleRows) and marks cell (cellRow, column) of the named sheet. Nothing for an empty
// value or a column outside firstColumn + 1 … firstColumn + the number of rule rows.
void CheckCellByRuleRow(const std::string& value, long cellRow, int column, const vb::Variant& ruleRows,
                        const vb::Variant& settingsRows, const std::string& alertFlags, const std::string& sheetName,
                        int firstColumn);

// Rule row `ruleRow` of ruleRows (the eight-column rows of QueryItemRuleRows) as the one-row rule
// the tolerance check reads.
vb::Variant ItemRuleRow(const vb::Variant& ruleRows, long ruleRow);

// Shared by the input-sheet saves.
namespace input_save {

// ToleranceAlertFlags for a save: the stored flags ("1111" when empty) with a first "1" made "0", so
// that no cell raises a pop-up during a save.
std::string SaveAlertFlags();

// An input rule: its area's address on the input sheet and its role tag.
struct InputRuleArea {
  std::string address;
  std::string tag;
  bool IsRecordRule() const;  // the tag holds 记录
  bool IsRecordBlock() const;  // 记录更多
  long Number() const;        // n of 记录n; 0 for 记录更多
};
// The input rules of a key or group (录入规则设置 rows with that 主键) in 序号 order.
std::vector<InputRuleArea> InputRulesOf(const std::string& systemDatabase, const std::string& key);

// The first and last row and column of a rule's area on the input sheet.
struct Area {
  long r1 = 0, r2 = 0, c1 = 0, c2 = 0;
  long Rows() const { return r2 - r1 + 1; }
  long Columns() const { return c2 - c1 + 1; }
};
Area AreaOf(xl::Worksheet& sheet, const std::string& address);

// A value the saves count as blank: Empty or an empty text.
bool IsBlank(const vb::Variant& value);

// Sets the busy flag and turns screen updating off; undoes both however the save ends.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// A refusal of a save: a timed notice titled 提示, 2500 ms.
void Notice(const std::string& text);

// The input sheet N and the record sheet N记录 of the active workbook, the record sheet unprotected.
// A sheet that is not open is told to the user; then both are null and the save ends.
struct InputSheets {
  xl::Worksheet* input = nullptr;
  xl::Worksheet* records = nullptr;
};
InputSheets FindInputSheets(xl::Application& host, const std::string& name);

// Ordinals (from the last four characters of 序号) of the multi-row items of a key.
std::vector<long> MultiRowOrdinals(const std::string& systemDatabase, const std::string& key);

}  // namespace input_save

}  // namespace qor
