#include "addin/records/editing/changed_cell_check.h"

#include <optional>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/tolerance_check.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/key_input_save.h"
#include "addin/records/store/rule_rows.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/sheet_lookups.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/table_filter.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr std::string_view kRecordSuffix = "记录";

bool EndsInRecord(const std::string& name) { return vb::Right(name, 2) == kRecordSuffix; }
std::string WithoutRecord(const std::string& name) { return vb::Left(name, vb::Len(name) - 2); }

// Runs `step`; a failing step is skipped.
template <typename F>
void SkipOnError(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

// Whether one of the areas holds the cell; a rule whose address the host cannot read holds none.
bool HoldsCell(const xl::Range& cell, const std::string& areas) {
  bool holds = false;
  SkipOnError([&] { holds = IsCellInAreas(cell, areas); });
  return holds;
}

// A notice of the group set-up: it closes itself after 2500 ms.
void GroupNotice(const std::string& text, const std::string& title) {
  TimedMsgBox(text, title, forms::vbInformation, 2500);
}
void AskForKeyCell(long row, const std::string& column) {
  GroupNotice("请设置第" + std::to_string(row) + "行，【" + column + "】列的值", "提示");
}

// What one changed cell is checked with while the check goes from step to step.
struct CellCheck {
  xl::Worksheet& changed;  // the sheet whose cell changed
  xl::Worksheet& active;   // the host's active sheet
  long row;
  int column;
  std::string value;
  std::string database;  // the current system database
  std::string working;   // the name the definitions are read under
  std::optional<std::string> groupKey;  // the key of the changed row on a group's sheets
  vb::Variant items;                    // the item rows of the key
  int keyNumber = 0;                    // the key's number: its first item's 序号 less four digits
  std::string key;                      // the key whose items are checked against

  std::string ChangedName() const { return changed.Name(); }
};

// What the group step found: the working name is no group (the items found so far stay), the key of
// the changed row, or a reason to end the check (told to the user where the set-up is wanting).
struct GroupStep {
  enum Outcome { NotAGroup, KeyFound, Ended } outcome = NotAGroup;
  std::string key;
};

// The key of the changed row on a group's sheet, from the group's first input rule.
GroupStep GroupKeyOfRow(const CellCheck& c) {
  const vb::Variant groups = QueryDistinctGroupsOrKeys(c.database, "分组");
  bool isGroup = false;
  for (long i = 0; i < RowCount(groups) && !isGroup; ++i) isGroup = FieldText(FieldAt(groups, 0, i)) == c.working;
  if (!isGroup) return {};

  const GroupStep ended{GroupStep::Ended, {}};
  const std::vector<input_save::InputRuleArea> rules = input_save::InputRulesOf(c.database, c.working);
  if (rules.empty()) {
    GroupNotice("录入规则设置没有设置分组【" + c.working + "】规则", "录入提示");
    return ended;
  }
  const xl::Range area = c.active.Range(rules.front().address);
  const long firstRow = area.Row(), areaColumn = area.Column();
  const long areaRows = area.Rows().Count();
  const std::string changedName = c.ChangedName();
  const std::string header = c.active.Cells(1, areaColumn).Text();

  std::string key;
  if (changedName == c.working + std::string(kRecordSuffix) ||
      (changedName == c.working && !SheetExists(c.working + std::string(kRecordSuffix)))) {
    if (area.Columns().Count() != 1) {
      GroupNotice("请设置分组【" + c.working + "】在一列", "录入提示");
      return ended;
    }
    key = c.active.Cells(c.row, areaColumn).Text();
    if (key.empty()) {
      AskForKeyCell(c.row, header);
      return ended;
    }
  } else {
    if (c.row < firstRow || c.row > firstRow + areaRows - 1) return ended;
    if (areaRows > 1) {
      key = c.active.Cells(c.row, areaColumn).Text();
      if (key.empty()) {
        AskForKeyCell(c.row, vb::Chr(64 + areaColumn));
        return ended;
      }
    } else {
      key = area.Cells(1, 1).Text();
      if (key.empty()) {
        AskForKeyCell(c.row, header);
        return ended;
      }
    }
  }
  return {GroupStep::KeyFound, key};
}

// The item 序号 of item `item` of the key: the key number followed by the item in four digits.
std::string ItemNumber(const CellCheck& c, long item) {
  return std::to_string(c.keyNumber) + vb::Format(vb::Variant(item), "0000");
}

// The key number of item rows: the first row's 序号 without its last four characters (a 16-bit
// number; raises when it is none).
int KeyNumberOf(const vb::Variant& items) {
  const std::string first = FieldText(FieldAt(items, 0, 0));
  return vb::CInt(vb::Variant(vb::Left(first, vb::Len(first) - 4)));
}

// Checks the value against the rule of item `item`; false when the key has no such item.
bool CheckAgainstItem(CellCheck& c, long item, const std::string& alertFlags) {
  const vb::Variant rule =
      QueryItemRuleRows(c.database, "", kItemDetailTable, TableFilter(c.key, ItemNumber(c, item)));
  if (RowCount(rule) == 0) return false;
  const vb::Variant colours = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
  c.working = c.ChangedName();
  CheckCellTolerance(c.value, c.row, c.column, rule, colours, alertFlags, c.ChangedName());
  return true;
}

// The item an input sheet's cell stands for: n of the first 记录n rule whose areas hold the cell,
// or, for 记录更多, the multi-row item of the cell's row within the block; 0 when none.
long InputSheetItem(const CellCheck& c) {
  const std::vector<input_save::InputRuleArea> rules = input_save::InputRulesOf(c.database, c.working);
  const xl::Range cell = c.changed.Cells(c.row, c.column);
  std::optional<long> found;
  for (const input_save::InputRuleArea& rule : rules) {
    const RuleTag tag = ReadRuleTag(rule.tag);
    if (tag.role != RuleCellRole::RuleRecordCell && tag.role != RuleCellRole::RuleRecordBlock) continue;
    if (HoldsCell(cell, rule.address)) {
      found = tag.n;
      break;
    }
  }
  if (!found) return 0;
  if (*found > 0) return *found;
  for (const input_save::InputRuleArea& rule : rules) {
    if (vb::InStr(rule.tag, "记录更多") == 0) continue;
    long r = 0;
    SkipOnError([&] { r = GetRowInArea(cell, rule.address); });
    if (r < 1) continue;
    const std::vector<long> ordinals = input_save::MultiRowOrdinals(c.database, c.ChangedName());
    if (r > static_cast<long>(ordinals.size())) continue;
    return ordinals[static_cast<std::size_t>(r - 1)];
  }
  return 0;
}

}  // namespace

void CheckChangedCell(xl::Worksheet& sheet, long row, int column, const std::string& value) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return;
  std::string database;
  SheetKind kind = NotRecordSheet;
  xl::Worksheet* active = nullptr;
  SkipOnError([&] { database = GetSystemDatabasePath(); });
  if (database.empty()) return;
  SkipOnError([&] {
    if (xl::Sheet* s = host->ActiveSheet(); s != nullptr && s->IsWorksheet()) active = static_cast<xl::Worksheet*>(s);
  });
  if (active == nullptr) return;
  SkipOnError([&] { kind = GetSheetKind(database, active->Name()); });
  if (kind < GroupInputSheet || kind > KeyDirectRecordSheet) return;
  const bool recordKind = kind == GroupRecordSheet || kind == GroupDirectRecordSheet || kind == KeyRecordSheet ||
                          kind == KeyDirectRecordSheet;
  if (recordKind && row == 1) return;

  CellCheck c{sheet, *active, row, column, value, database, active->Name(), std::nullopt, {}, 0, {}};
  try {
    if (EndsInRecord(c.working)) c.working = WithoutRecord(c.ChangedName());
    c.items = QueryTableRows(database, "", kItemDetailTable, c.working);
    if (RowCount(c.items) == 0 || ItemEnteredByGroup(c.items, 0)) {
      const GroupStep group = GroupKeyOfRow(c);
      if (group.outcome == GroupStep::Ended) return;
      if (group.outcome == GroupStep::KeyFound) {
        c.groupKey = group.key;
        c.items = QueryTableRows(database, "", kItemDetailTable, group.key);
        c.working = c.ChangedName();
      }
    }
    if (RowCount(c.items) == 0) return;
    c.keyNumber = KeyNumberOf(c.items);
  } catch (...) {
    return;
  }
  const long itemCount = RowCount(c.items);

  std::string alertFlags;
  SkipOnError([&] { alertFlags = ToleranceAlertFlags(); });
  if (alertFlags.empty()) alertFlags = "1111";
  c.key = c.groupKey ? *c.groupKey : c.working;
  std::string templateFile;
  SkipOnError([&] { templateFile = InputTemplateFile(database, c.key); });

  // A record sheet (or a sheet without template): column c stands for item c.
  if (templateFile.empty() || EndsInRecord(c.ChangedName()))
    SkipOnError([&] {
      if (column >= 1 && column <= itemCount) CheckAgainstItem(c, column, alertFlags);
    });
  // An input sheet: the input rule that holds the cell names the item.
  if (!EndsInRecord(c.working) && !templateFile.empty())
    SkipOnError([&] {
      if (const long item = InputSheetItem(c); item > 0) CheckAgainstItem(c, item, alertFlags);
    });
}

}  // namespace qor
