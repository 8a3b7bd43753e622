#include "addin/records/editing/sheet_cell_checks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/cell_field_check.h"
#include "addin/records/editing/tolerance_check.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/rule_rows.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/table_filter.h"
#include "common/timed_msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr long kAddressField = 4;
constexpr long kRoleField = 6;

// The area of a rule part on the sheet: rows r0 to r1, columns c0 to c1.
struct Area {
  long r0 = 0, r1 = 0, c0 = 0, c1 = 0;
};

xl::Worksheet* ActiveWorksheet() {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return nullptr;
  xl::Sheet* sheet = host->ActiveSheet();
  return sheet != nullptr && sheet->IsWorksheet() ? static_cast<xl::Worksheet*>(sheet) : nullptr;
}

// The areas of an address ("," between parts) on the sheet; a part the host cannot read names none.
std::vector<Area> AreasOf(xl::Worksheet& sheet, const std::string& address) {
  std::vector<Area> areas;
  for (const std::string& part : vb::Split(address, ",")) {
    try {
      const xl::Range r = sheet.Range(part);
      areas.push_back({r.Row(), r.Row() + r.Rows().Count() - 1, r.Column(), r.Column() + r.Columns().Count() - 1});
    } catch (...) {
    }
  }
  return areas;
}

// A cell's value as text; an empty cell or one that has no text value gives the empty text.
std::string CellText(xl::Worksheet& sheet, long row, long column) {
  try {
    const vb::Variant v = sheet.Cells(row, column).Value();
    if (v.IsEmpty() || v.IsNull() || v.IsError()) return "";
    return vb::CStr(v);
  } catch (...) {
    return "";
  }
}

// The prefix of a key: the 序号 of its first item row without the last four characters, as a number.
std::string PrefixOf(const vb::Variant& itemRows) {
  const std::string first = FieldText(FieldAt(itemRows, 0, 0));
  return vb::NumberText(vb::Val(vb::Left(first, std::max<long>(vb::Len(first) - 4, 0))));
}

std::string FourDigits(long number) { return vb::Format(vb::Variant(number), "0000"); }

// The multi-row items of a key: the 序号 of each, in 序号 order.
std::vector<std::string> MultiRowNumbers(const std::string& database, const std::string& key) {
  std::vector<std::string> out;
  const vb::Variant rows = QueryTableRows(database, "", kItemDetailTable, TableFilter(key, "序号"));
  for (long i = 0; i < RowCount(rows); ++i) out.push_back(FieldText(FieldAt(rows, 0, i)));
  return out;
}

// What both input checkers read before they walk: the rule rows, the column list, the key's item
// rows and the count of filled key cells of a group input sheet.
struct InputDefinitions {
  std::string database;
  vb::Variant colours;
  vb::Variant ruleRows;
  vb::Variant columns;
  vb::Variant itemRows;
  long keyCount = 0;       // n: rows of the key column that count; 0 = all
  Area keyArea;            // the first rule's area (group input sheets)
};

// Template steps of a group's input sheet: the rule rows of the template of the group's key. False
// when there is no template (told to the user) or no rule row.
bool TemplateRules(InputDefinitions& d, const std::string& key) {
  const vb::Variant templates = QueryTableRows(d.database, "", kInputTemplateList, key);
  if (RowCount(templates) == 0) {
    TimedMsgBox("请设置" + key + "对应录入模板", "提示", 0, 2500);
    return false;
  }
  const std::string file = FieldText(FieldAt(templates, 1, 0));
  const std::string name = std::filesystem::path(file).stem().string();
  d.ruleRows = QueryTableRows(d.database, "", kInputRuleTable, name);
  return RowCount(d.ruleRows) > 0;
}

// n of a group input sheet: the position of the last filled cell of the first rule's area when that
// area is one column of several rows (its height when all are empty); 0 otherwise.
long KeyColumnCount(xl::Worksheet& sheet, const Area& a) {
  if (a.c0 != a.c1 || a.r1 <= a.r0) return 0;
  for (long r = a.r1; r >= a.r0; --r)
    if (!CellText(sheet, r, a.c0).empty()) return r - a.r0 + 1;
  return a.r1 - a.r0 + 1;
}

bool ReadInputDefinitions(InputDefinitions& d, xl::Worksheet& sheet, const std::string& sheetName,
                          const std::string& key, const vb::Variant& inputRules, int kind) {
  d.database = GetSystemDatabasePath();
  d.colours = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
  d.columns = GetQueryColumns(GetRecordDatabasePath(), "", sheetName);
  if (kind == 2) {
    if (!TemplateRules(d, key)) return false;
    d.itemRows = QueryItemRuleRows(d.database, "", kItemDetailTable, key);
    const std::vector<Area> first = AreasOf(sheet, FieldText(FieldAt(d.ruleRows, kAddressField, 0)));
    if (!first.empty()) {
      d.keyArea = first.front();
      d.keyCount = KeyColumnCount(sheet, d.keyArea);
    }
  } else {
    d.ruleRows = inputRules;
    d.itemRows = QueryItemRuleRows(d.database, "", kItemDetailTable, key);
  }
  return true;
}

// Walks the record cells of the rule rows: ranges of item m (clipped to n rows when n > 0), then the
// 记录更多 blocks (one row per multi-row item of the key named by the sheet).
template <class RangeCell, class BlockCell>
void WalkRecordCells(const InputDefinitions& d, xl::Worksheet& sheet, const std::string& sheetName,
                     RangeCell&& rangeCell, BlockCell&& blockCell) {
  std::vector<std::string> multiRow;
  bool multiRowRead = false;
  for (long r = 0; r < RowCount(d.ruleRows); ++r) {
    const std::string address = FieldText(FieldAt(d.ruleRows, kAddressField, r));
    const std::string role = FieldText(FieldAt(d.ruleRows, kRoleField, r));
    if (const long m = RecordItemPlace(role); m > 0) {
      for (Area a : AreasOf(sheet, address)) {
        if (a.r1 > a.r0 && d.keyCount > 0) a.r1 = std::min(a.r1, a.r0 + d.keyCount - 1);
        for (long i = a.r0; i <= a.r1; ++i) rangeCell(m, a, i);
      }
    }
    if (vb::InStr(role, "记录更多") > 0) {
      if (!multiRowRead) {
        multiRow = MultiRowNumbers(d.database, sheetName);
        multiRowRead = true;
      }
      if (multiRow.empty()) continue;
      const long k = static_cast<long>(multiRow.size());
      for (Area a : AreasOf(sheet, address)) {
        a.r1 = std::min(a.r1, a.r0 + k - 1);
        for (long i = a.r0; i <= a.r1; ++i) blockCell(a, i, multiRow);
      }
    }
  }
}

}  // namespace

void CheckInputSheetFields(const std::string& sheetName, const std::string& key, const vb::Variant& inputRules,
                           const std::string& alertFlags, int kind) {
  if (kind != 2 && kind != 5) return;
  try {
    xl::Worksheet* sheet = ActiveWorksheet();
    if (sheet == nullptr) return;
    InputDefinitions d;
    if (!ReadInputDefinitions(d, *sheet, sheetName, key, inputRules, kind)) return;
    if (QueryColumnCount(d.columns) == 0) return;
    const long items = RowCount(d.itemRows);
    if (items == 0) return;
    FieldCheckRun run;
    auto check = [&](long row, long column, long item) {
      CheckCellFieldByItem(run, vb::Variant(CellText(*sheet, row, column)), row, static_cast<int>(column), items,
                           d.colours, alertFlags, sheetName, d.columns, kind, static_cast<int>(item));
    };
    long base = -1;  // the number of the first multi-row item
    WalkRecordCells(
        d, *sheet, sheetName,
        [&](long m, const Area& a, long i) {
          for (long b = a.c0; b <= a.c1; ++b) check(i, b, m);
        },
        [&](const Area& a, long i, const std::vector<std::string>&) {
          if (base < 0) {
            const vb::Variant first = QueryItemRuleRows(d.database, "", kItemDetailTable, TableFilter(sheetName, "多列"));
            base = static_cast<long>(vb::Val(vb::Right(FieldText(FieldAt(first, 0, 0)), 4)));
          }
          for (long b = a.c0; b <= a.c1; ++b) check(i, b, base + i - a.r0);
        });
  } catch (...) {
    // A host call or query that fails ends the pass.
  }
}

void CheckInputSheetTolerance(const std::string& sheetName, const std::string& key, const vb::Variant& inputRules,
                              int kind) {
  if (!State().ValidationOn) return;
  if (kind != 2 && kind != 5) return;
  try {
    std::string flags = ToleranceAlertFlags();
    if (flags.empty()) flags = "1111";
    if (vb::Left(flags, 1) == "1") flags = "0" + vb::Right(flags, 3);
    xl::Worksheet* sheet = ActiveWorksheet();
    if (sheet == nullptr) return;
    InputDefinitions d;
    if (!ReadInputDefinitions(d, *sheet, sheetName, key, inputRules, kind)) return;
    if (QueryColumnCount(d.columns) == 0 || RowCount(d.itemRows) == 0) return;

    // The rule of one item of a key, read once per run.
    std::map<std::string, vb::Variant> rules;
    std::map<std::string, std::string> prefixes;
    auto ruleOf = [&](const std::string& ruleKey, const std::string& number) -> const vb::Variant& {
      auto [it, added] = rules.try_emplace(TableFilter(ruleKey, number));
      if (added) it->second = QueryItemRuleRows(d.database, "", kItemDetailTable, TableFilter(ruleKey, number));
      return it->second;
    };
    auto prefixOf = [&](const std::string& rowKey) -> const std::string& {
      auto [it, added] = prefixes.try_emplace(rowKey);
      if (added) it->second = PrefixOf(QueryItemRuleRows(d.database, "", kItemDetailTable, rowKey));
      return it->second;
    };
    std::optional<std::string> blockPrefix;
    auto checkCell = [&](long i, long b, const vb::Variant& rule) {
      if (RowCount(rule) == 0) return;
      CheckCellTolerance(CellText(*sheet, i, b), i, static_cast<int>(b), rule, d.colours, flags, sheetName);
    };

    WalkRecordCells(
        d, *sheet, sheetName,
        [&](long m, const Area& a, long i) {
          if (kind == 2) {
            const std::string rowKey = CellText(*sheet, d.keyArea.r0 + i - a.r0, d.keyArea.c0);
            if (rowKey.empty()) return;  // no key, no rule
            const vb::Variant& rule = ruleOf(rowKey, prefixOf(rowKey) + FourDigits(m));
            for (long b = a.c0; b <= a.c1; ++b) checkCell(i, b, rule);
          } else {
            const vb::Variant& rule = ruleOf(sheetName, prefixOf(sheetName) + FourDigits(m));
            for (long b = a.c0; b <= a.c1; ++b) checkCell(i, b, rule);
          }
        },
        [&](const Area& a, long i, const std::vector<std::string>& multiRow) {
          // The prefix of the first multi-row item followed by the number of the row's own item.
          if (!blockPrefix) {
            const std::string first =
                FieldText(FieldAt(QueryItemRuleRows(d.database, "", kItemDetailTable, TableFilter(sheetName, "多列")), 0, 0));
            blockPrefix = vb::Left(first, std::max<long>(vb::Len(first) - 4, 0));
          }
          const std::string& item = multiRow[static_cast<std::size_t>(i - a.r0)];
          const vb::Variant& rule = ruleOf(sheetName, *blockPrefix + vb::Right(item, 4));
          for (long b = a.c0; b <= a.c1; ++b) checkCell(i, b, rule);
        });
  } catch (...) {
  }
}

void CheckRecordSheetFields(const std::string& sheetName, const std::string& key, const vb::Variant& block,
                            const std::string& alertFlags, int kind) {
  try {
    const std::string database = GetSystemDatabasePath();
    const vb::Variant colours = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
    const std::string table = kind == 3 || kind == 6 ? vb::Left(sheetName, vb::Len(sheetName) - 2) : sheetName;
    const vb::Variant columns = GetQueryColumns(GetRecordDatabasePath(), "", table);
    if (kind == 3 || kind == 4) {
      InputDefinitions d;
      d.database = database;
      if (!TemplateRules(d, key)) return;
    }
    if (!block.IsArray() || block.AsArray().Dimensions() != 2) return;
    const vb::Array& values = block.AsArray();
    // The key's item rows are the same for every row: read once.
    const long items = RowCount(QueryItemRuleRows(database, "", kItemDetailTable, key));
    if (items == 0) return;
    FieldCheckRun run;
    for (long i = 2; i <= values.UBound(1) + 1; ++i)
      for (long c = 1; c <= values.UBound(2); ++c)
        CheckCellFieldByItem(run, values(i - 1, c), i, static_cast<int>(c), items, colours, alertFlags, sheetName,
                             columns, kind, 0);
  } catch (...) {
  }
}

}  // namespace qor
