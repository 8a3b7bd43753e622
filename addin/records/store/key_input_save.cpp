#include "addin/records/store/key_input_save.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/records/store/editing_calls.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/new_records.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/rule_rows.h"
#include "addin/records/store/sheet_lookups.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/registry_access.h"
#include "common/timed_msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

namespace input_save {

std::string SaveAlertFlags() {
  std::string flags = ToleranceAlertFlags();
  if (vb::Left(flags, 1) == "1") flags = "0" + vb::Right(flags, 3);
  return flags;
}

std::vector<InputRuleArea> InputRulesOf(const std::string& sys, const std::string& key) {
  const vb::Variant rows = QueryTableRows(sys, "", kInputRuleTable, key);
  std::vector<InputRuleArea> rules;
  for (long i = 0; i < RowCount(rows); ++i)
    rules.push_back({FieldText(FieldAt(rows, 4, i)), FieldText(FieldAt(rows, 6, i))});
  return rules;
}

bool InputRuleArea::IsRecordRule() const { return vb::InStr(tag, "记录") > 0; }
bool InputRuleArea::IsRecordBlock() const { return tag == "记录更多"; }
long InputRuleArea::Number() const { return RecordItemPlace(tag); }

std::vector<long> MultiRowOrdinals(const std::string& systemDatabase, const std::string& key) {
  const vb::Variant rows = QueryItemRuleRows(systemDatabase, "", kItemDetailTable, key + "|多列");
  std::vector<long> ordinals;
  for (long i = 0; i < RowCount(rows); ++i)
    ordinals.push_back(static_cast<long>(vb::Val(vb::Right(FieldText(FieldAt(rows, 0, i)), 4))));
  return ordinals;
}

BusyScope::BusyScope() {
  State().EventsSuspended = true;
  if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(false);
}

BusyScope::~BusyScope() {
  if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(true);
  State().EventsSuspended = false;
}

void Notice(const std::string& text) { TimedMsgBox(text, "提示", 0, 2500); }

Area AreaOf(xl::Worksheet& sheet, const std::string& address) {
  const xl::Range r = sheet.Range(address);
  const long rows = r.Rows().Count(), columns = r.Columns().Count();
  return {r.Row(), r.Row() + rows - 1, r.Column(), r.Column() + columns - 1};
}

bool IsBlank(const vb::Variant& value) { return value.IsEmpty() || (value.IsString() && value.AsString().empty()); }

InputSheets FindInputSheets(xl::Application& host, const std::string& name) {
  for (const std::string& sheet : {name, name + "记录"}) {
    if (!SheetExists(sheet)) {
      Notice("没有打开【" + sheet + "】工作表，不能保存");
      return {};
    }
  }
  auto* input = dynamic_cast<xl::Worksheet*>(host.ActiveWorkbook()->FindSheet(name));
  auto* records = dynamic_cast<xl::Worksheet*>(host.ActiveWorkbook()->FindSheet(name + "记录"));
  if (!input || !records) return {};
  if (records->ProtectContents()) SkipOnError([&] { records->Unprotect(); });
  // The records go onto the record sheet once stored: a sheet that cannot take them stores nothing.
  if (records->ProtectContents()) {
    Notice("【" + name + "记录】工作表受保护，不能保存");
    return {};
  }
  return {input, records};
}

}  // namespace input_save

namespace {

using input_save::Area;
using input_save::AreaOf;
using input_save::BusyScope;
using input_save::IsBlank;
using input_save::InputRuleArea;
using input_save::InputRulesOf;
using input_save::Notice;

bool IsEmptyCell(xl::Worksheet& sheet, long row, long column) { return IsBlank(sheet.Cells(row, column).Value()); }

// The last record column of an area running across: when the cell right of its first row is empty,
// the column End(xlToLeft) reaches from there, not left of c1.
long LastColumnAcross(xl::Worksheet& sheet, const Area& a) {
  if (!IsEmptyCell(sheet, a.r1, a.c2 + 1)) return a.c2;
  const long c2 = sheet.Cells(a.r1, a.c2 + 1).End(xl::xlToLeft).Column();
  return c2 > a.c1 ? c2 : a.c1;
}

// The last record row of a one-column area: when its last cell is empty, the row End(xlUp) reaches.
long LastRowDown(xl::Worksheet& sheet, const Area& a) {
  if (!IsEmptyCell(sheet, a.r2, a.c1)) return a.r2;
  const long r2 = sheet.Cells(a.r2, a.c1).End(xl::xlUp).Row();
  return r2 > a.r1 ? r2 : a.r1;
}

// The record count: the first record area of more than one cell decides it.
long RecordCount(xl::Worksheet& input, const std::vector<InputRuleArea>& rules) {
  long n = 0;
  for (const InputRuleArea& rule : rules) {
    if (!rule.IsRecordRule()) continue;
    try {
      const Area a = AreaOf(input, rule.address);
      if (a.Columns() == 1 && a.Rows() > n) n = a.Rows();
      if (a.Rows() > 1 && a.Columns() > n) return LastColumnAcross(input, a) - a.c1 + 1;
      if (a.Columns() == 1 && a.Rows() > 1) return LastRowDown(input, a) - a.r1 + 1;
      if (a.Rows() == 1 && a.Columns() > 1) return LastColumnAcross(input, a) - a.c1 + 1;
    } catch (const std::exception&) {
    }
  }
  return n;
}

// Value a (from 1) of an area: the one cell for every record, else down its first column when it has
// several rows, else across its row. Empty when the area has no such cell.
std::optional<vb::Variant> AreaValue(const vb::Variant& values, const Area& area, long a) {
  const vb::Array& v = values.AsArray();
  if (area.Rows() == 1 && area.Columns() == 1) return v(1, 1);
  if (area.Rows() > 1) return a <= area.Rows() ? std::optional(v(a, 1)) : std::nullopt;
  return a <= area.Columns() ? std::optional(v(1, a)) : std::nullopt;
}

void WriteBlock(xl::Worksheet& input, const Area& a, long& n, const std::vector<long>& ordinals,
                input_save::NewRecords& records) {
  const long c2 = LastColumnAcross(input, a);
  n = c2 - a.c1 + 1;
  if (ordinals.empty()) return;
  const vb::Variant block = RangeValues(input.Range(input.Cells(a.r1, a.c1),
                                                    input.Cells(a.r1 + static_cast<long>(ordinals.size()) - 1, c2)));
  for (std::size_t j = 0; j < ordinals.size(); ++j)
    for (long col = 1; col <= n; ++col) records.Set(col, ordinals[j], block.AsArray()(static_cast<long>(j) + 1, col));
}

// The most records any rule writes: the record count, or a 记录更多 block's width when larger.
long MostRecords(xl::Worksheet& input, const std::vector<InputRuleArea>& rules, long n) {
  for (const InputRuleArea& rule : rules) {
    if (!rule.IsRecordBlock()) continue;
    try {
      const Area a = AreaOf(input, rule.address);
      n = std::max(n, LastColumnAcross(input, a) - a.c1 + 1);
    } catch (const std::exception&) {
    }
  }
  return n;
}

// Each record gets its own key when the key item's rule is one cell: v becomes v-1, v-2, … The
// suffix is joined to the key's text and the result stays that text (5-1 is no date).
void SuffixKeys(xl::Worksheet& input, const std::vector<InputRuleArea>& rules, const vb::Variant& itemRows,
                input_save::NewRecords& records) {
  const long last = itemRows.AsArray().UBound(1);
  long p = 0;
  for (long k = 0; k < RowCount(itemRows) && p == 0; ++k)
    if (FieldText(FieldAt(itemRows, last, k)) == "主键") p = k + 1;
  if (p == 0 || p > records.Columns()) return;
  for (const InputRuleArea& rule : rules) {
    if (rule.tag != "记录" + std::to_string(p)) continue;
    try {
      if (input.Range(rule.address).Count() != 1) continue;
    } catch (const std::exception&) {
      continue;
    }
    for (long r = 1; r <= records.Count(); ++r) {
      const std::string v = vb::CStr(records.At(r, p));
      if (v.empty()) continue;
      records.At(r, p) = vb::Variant(v + "-" + std::to_string(r));
    }
  }
}

}  // namespace

vb::Variant ItemRuleRow(const vb::Variant& ruleRows, long ruleRow) {
  vb::Array rule(0, 7, 0, 0);
  for (long f = 0; f <= 7; ++f) rule(f, 0) = FieldAt(ruleRows, f, ruleRow);
  return vb::Variant(std::move(rule));
}

void CheckCellByRuleRow(const std::string& value, long cellRow, int column, const vb::Variant& ruleRows,
                        const vb::Variant& settingsRows, const std::string& alertFlags, const std::string& sheetName,
                        int firstColumn) {
  const long ruleRow = column - firstColumn - 1;
  if (ruleRow < 0 || ruleRow >= RowCount(ruleRows) || value.empty()) return;
  CheckSavedCellTolerance(value, cellRow, column, ItemRuleRow(ruleRows, ruleRow), settingsRows, alertFlags, sheetName);
}

bool SaveKeyInputSheet(std::string& sheetName, const std::string& systemDatabase, SheetKind& sheetKind) {
  xl::Application* host = State().HostApplication;
  if (!host || !host->ActiveWorkbook()) return false;
  const bool validation = State().ValidationOn;
  const std::string& sys = systemDatabase;
  vb::Variant ruleRows = QueryItemRuleRows(sys, "", kItemDetailTable, sheetName);
  if (RowCount(ruleRows) == 0) {
    if (!sheetName.ends_with("记录")) return false;
    sheetName = vb::Left(sheetName, vb::Len(sheetName) - 2);
    ruleRows = QueryItemRuleRows(sys, "", kItemDetailTable, sheetName);
    if (RowCount(ruleRows) == 0) return false;
  }
  const std::string key = sheetName;
  const std::string flags = input_save::SaveAlertFlags();
  const vb::Variant settingsRows = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");

  // Plain names, not a structured binding: the lambdas below capture them.
  const input_save::InputSheets sheets = input_save::FindInputSheets(*host, key);
  xl::Worksheet* const input = sheets.input;
  xl::Worksheet* const records = sheets.records;
  if (!input || !records) return false;
  if (RowCount(QueryTableRows(sys, "", kInputTemplateList, key)) == 0) {
    Notice("不支持该工作表保存数据");
    return false;
  }
  const std::vector<InputRuleArea> rules = InputRulesOf(sys, key);
  if (rules.empty()) return false;

  const long itemCount = RowCount(ruleRows);
  const std::vector<long> ordinals = input_save::MultiRowOrdinals(sys, key);
  SkipOnError([&] { records->Rows().SetHidden(false); });
  const long lastRow = records->Cells(xl::kMaxRows, 1).End(xl::xlUp).Row();

  BusyScope busy;
  // The records are made in memory and placed on the record sheet once the record table took them.
  long n = RecordCount(*input, rules);
  input_save::NewRecords made(*records, lastRow, MostRecords(*input, rules, n), itemCount);
  for (const InputRuleArea& rule : rules) {
    if (!rule.IsRecordRule()) continue;
    try {
      const Area a = AreaOf(*input, rule.address);
      if (rule.IsRecordBlock()) {
        WriteBlock(*input, a, n, ordinals, made);
      } else if (rule.Number() >= 1) {
        const vb::Variant values = RangeValues(input->Range(rule.address));
        for (long r = 1; r <= n; ++r)
          if (auto value = AreaValue(values, a, r)) made.Set(r, rule.Number(), *value);
      }
    } catch (const std::exception&) {
    }
  }
  made.KeepFirst(n);  // a 记录更多 rule sets the count for the rules after it and for the records made
  const vb::Variant itemRows = ReadItemRows(sys, key);
  if (RowCount(itemRows) == 0) return false;
  SuffixKeys(*input, rules, itemRows, made);
  // While the validation switch is on, each value placed is marked against its tolerances.
  const std::string sheet = key + "记录";
  return made.Store(key, false, sheetKind, [&](long, long row, long column, const vb::Variant& value) {
    if (validation)
      CheckCellByRuleRow(vb::CStr(value), row, static_cast<int>(column), ruleRows, settingsRows, flags, sheet, 0);
  });
  return true;
}

}  // namespace qor
