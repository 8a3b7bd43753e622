#include "addin/records/editing/row_rule_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/tolerance_check.h"
#include "addin/records/store/editing_calls.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/key_input_save.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

void AskForKeyCell(long row, const std::string& column) {
  TimedMsgBox("请设置第" + std::to_string(row) + "行，【" + column + "】列,无值", "提示", forms::vbInformation, 2500);
}

// The block's value at (row, column) from 1 as text; empty outside the block.
std::string BlockText(const vb::Variant& block, long row, long column) {
  const vb::Array& a = block.AsArray();
  if (row < a.LBound(1) || row > a.UBound(1) || column < a.LBound(2) || column > a.UBound(2)) return "";
  const vb::Variant& v = a(row, column);
  return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v);
}

// What the cell checks of one run share.
struct RowCheck {
  const std::string& sheetName;
  const vb::Variant& block;
  vb::Variant colours;
  std::string flags;
  bool validation = false;
  std::string database;

  // Checks every column of sheet row `row` against its rule: column c against item row c − 1; a
  // column beyond the items and an empty cell are not checked.
  void CheckRow(long row, const std::vector<vb::Variant>& rules) const {
    if (!validation) return;
    const long columns = std::min(block.AsArray().UBound(2), static_cast<long>(rules.size()));
    for (long c = 1; c <= columns; ++c)
      ResumeNext([&] {
        const std::string value = BlockText(block, row - 1, c);
        if (!value.empty())
          CheckSavedCellTolerance(value, row, static_cast<int>(c), rules[c - 1], colours, flags, sheetName);
      });
  }
};

// The one-row rule of every item row, in the order of the columns they check.
std::vector<vb::Variant> ColumnRules(const vb::Variant& items) {
  std::vector<vb::Variant> rules;
  for (long p = 0; p < RowCount(items); ++p) rules.push_back(ItemRuleRow(items, p));
  return rules;
}

// The group's key column: the range of the first input rule of the group's template on the active
// sheet. False, silently, when there is none; ended with the notice when the group has no template.
bool FirstRuleRange(const std::string& database, const std::string& key, xl::Range* range) {
  const vb::Variant templates = QueryTableRows(database, "", kInputTemplateList, key);
  if (RowCount(templates) == 0) {
    TimedMsgBox("不支持该工作表保存数据", "提示", 0, 2500);
    return false;
  }
  const std::string file = FieldText(FieldAt(templates, 1, 0));
  const std::string templateName = std::filesystem::path(file).stem().string();
  if (templateName.empty()) return false;
  const std::vector<input_save::InputRuleArea> rules = input_save::InputRulesOf(database, templateName);
  if (rules.empty()) return false;
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return false;
  xl::Sheet* active = host->ActiveSheet();
  if (active == nullptr || !active->IsWorksheet()) return false;
  *range = static_cast<xl::Worksheet*>(active)->Range(rules.front().address);
  return true;
}

void CheckGroupRows(const RowCheck& check, const std::string& key, long rows) {
  xl::Range keyRange;
  if (!FirstRuleRange(check.database, key, &keyRange)) return;
  const long keyColumn = keyRange.Column();
  const bool severalRows = keyRange.Rows().Count() > 1;
  std::map<std::string, std::vector<vb::Variant>> rulesOfKey;  // read once for all rows of a key
  for (long i = 2; i <= rows + 1; ++i) {
    std::string rowKey;
    if (severalRows) {
      rowKey = BlockText(check.block, i - 1, keyColumn);
      if (rowKey.empty()) return AskForKeyCell(i, xl::ColumnLetters(keyColumn));
    } else {
      // One cell: the cell left of the rule's top cell holds the key of every row.
      rowKey = BlockText(check.block, keyRange.Row() - 1, keyColumn - 1);
      if (rowKey.empty()) {
        std::string heading;
        ResumeNext([&] {
          if (xl::Sheet* s = State().HostApplication->ActiveWorkbook()->FindSheet(check.sheetName);
              s != nullptr && s->IsWorksheet())
            heading = static_cast<xl::Worksheet*>(s)->Cells(1, keyColumn).Text();
        });
        return AskForKeyCell(i, heading);
      }
    }
    auto rules = rulesOfKey.find(rowKey);
    if (rules == rulesOfKey.end())
      rules = rulesOfKey.emplace(rowKey, ColumnRules(QueryItemRuleRows(check.database, "", kItemDetailTable, rowKey))).first;
    check.CheckRow(i, rules->second);
  }
}

}  // namespace

void CheckRowsAgainstRules(const std::string& sheetName, const std::string& key, const vb::Variant& block,
                           const std::string& alertFlags, SheetKind kind) {
  const bool groupSheet = kind == GroupRecordSheet || kind == GroupDirectRecordSheet;
  const bool keySheet = kind == KeyRecordSheet || kind == KeyDirectRecordSheet;
  if (!groupSheet && !keySheet) return;
  RowCheck check{sheetName, block, {}, {}, false, {}};
  check.database = GetSystemDatabasePath();
  ResumeNext([&] { check.colours = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", ""); });
  check.validation = State().ValidationOn;
  check.flags = vb::Left(alertFlags, 1) == "1" ? "0" + vb::Right(alertFlags, 3) : alertFlags;
  const ToleranceCheckRun run;

  try {
    if (groupSheet) {
      // The template is looked for even when the block holds nothing to check.
      const long rows = block.IsArray() && block.AsArray().Dimensions() == 2 ? block.AsArray().UBound(1) : 0;
      if (rows == 0) {
        xl::Range unused;
        FirstRuleRange(check.database, key, &unused);
        return;
      }
      CheckGroupRows(check, key, rows);
      return;
    }
    if (!block.IsArray() || block.AsArray().Dimensions() != 2) return;
    const std::vector<vb::Variant> rules = ColumnRules(QueryItemRuleRows(check.database, "", kItemDetailTable, key));
    for (long i = 2; i <= block.AsArray().UBound(1) + 1; ++i) check.CheckRow(i, rules);
  } catch (...) {
    // A host call or query that fails ends the check.
  }
}

}  // namespace qor
