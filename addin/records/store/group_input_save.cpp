#include "addin/records/store/group_input_save.h"

#include <exception>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/key_input_save.h"
#include "addin/records/store/new_records.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_lookups.h"
#include "addin/records/store/sheet_rows.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

using input_save::Area;
using input_save::AreaOf;
using input_save::BusyScope;
using input_save::InputRuleArea;
using input_save::Notice;

// The last part of a path after its last separator, without extension.
std::string BaseName(const std::string& path) {
  std::string name = path;
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The largest extent of the record areas.
long RecordCount(xl::Worksheet& input, const std::vector<InputRuleArea>& rules) {
  long n = 0;
  for (const InputRuleArea& rule : rules) {
    if (!rule.IsRecordRule()) continue;
    try {
      const Area a = AreaOf(input, rule.address);
      if (a.Columns() > n) n = a.Columns();
      if (a.Columns() == 1 && a.Rows() > n) n = a.Rows();
    } catch (const std::exception&) {
    }
  }
  return n;
}

// The key of record a (from 1). A key area of several rows stands in the record's column of the
// area's own column number; one of a single row holds the records' keys across, and a single cell
// the one key of every record.
std::string RecordKey(xl::Worksheet& input, const Area& keyArea, const input_save::NewRecords& made, long a) {
  std::string key;
  if (keyArea.Rows() > 1) {
    if (keyArea.c1 <= made.Columns()) key = vb::CStr(made.At(a, keyArea.c1));
  } else {
    const long column = keyArea.Columns() == 1 ? keyArea.c1 : keyArea.c1 + a - 1;
    if (column <= keyArea.c2) SkipOnError([&] { key = vb::CStr(input.Cells(keyArea.r1, column).Value()); });
  }
  return key;
}

}  // namespace

bool SaveGroupInputSheet(std::string& sheetName, SheetKind& sheetKind) {
  xl::Application* host = State().HostApplication;
  if (!host || !host->ActiveWorkbook()) return false;
  const bool validation = State().ValidationOn;
  const std::string sys = GetSystemDatabasePath();
  if (sys.empty()) return false;
  const std::string group = sheetName;
  const std::string key = FirstKeyOfGroup(sys, group);
  if (key.empty()) return false;
  const long itemCount = RowCount(ReadItemRows(sys, key));
  if (itemCount == 0) return false;

  const std::string flags = input_save::SaveAlertFlags();
  const vb::Variant settingsRows = QueryTableRows(GetLocalSystemDatabasePath(), "", "colourset", "");
  // Plain names, not a structured binding: the lambdas below capture them.
  const input_save::InputSheets sheets = input_save::FindInputSheets(*host, group);
  xl::Worksheet* const input = sheets.input;
  xl::Worksheet* const records = sheets.records;
  if (!input || !records) return false;
  const vb::Variant templateRows = QueryTableRows(sys, "", kInputTemplateList, key);
  if (RowCount(templateRows) == 0) {
    Notice("不支持该工作表保存数据");
    return false;
  }
  // An empty template name would read every rule of every key: that counts as no rules.
  const std::string templateName = BaseName(FieldText(FieldAt(templateRows, 1, 0)));
  if (templateName.empty()) return false;
  const std::vector<InputRuleArea> rules = input_save::InputRulesOf(sys, templateName);
  if (rules.empty()) return false;

  const long n = RecordCount(*input, rules);
  const std::vector<long> ordinals = input_save::MultiRowOrdinals(sys, key);
  SkipOnError([&] { records->Rows().SetHidden(false); });
  const long lastRow = records->Cells(xl::kMaxRows, 1).End(xl::xlUp).Row();

  BusyScope busy;
  // The records are made in memory and placed on the record sheet once the record table took them;
  // a record left empty (a gap among the keys) is passed over and counts against no other.
  input_save::NewRecords made(*records, lastRow, n, itemCount);
  for (const InputRuleArea& rule : rules) {
    if (!rule.IsRecordRule()) continue;
    try {
      const Area a = AreaOf(*input, rule.address);
      if (rule.IsRecordBlock()) {
        const vb::Variant block =
            RangeValues(input->Range(input->Cells(a.r1, a.c1), input->Cells(a.r1 + itemCount - 1, a.c2)));
        for (long j = 0; j < static_cast<long>(ordinals.size()) && j < itemCount; ++j)
          for (long col = 1; col <= a.Columns(); ++col)
            made.Set(col, ordinals[static_cast<std::size_t>(j)], block.AsArray()(j + 1, col));
      } else if (rule.Number() >= 1) {
        const vb::Variant values = RangeValues(input->Range(rule.address));
        const vb::Array& v = values.AsArray();
        for (long r = 1; r <= n; ++r) {
          if (a.Rows() == 1 && a.Columns() == 1) made.Set(r, rule.Number(), v(1, 1));
          else if (a.Rows() > 1 && r <= a.Rows()) made.Set(r, rule.Number(), v(r, 1));
          else if (a.Rows() == 1 && r <= a.Columns()) made.Set(r, rule.Number(), v(1, r));
        }
      }
    } catch (const std::exception&) {
    }
  }
  if (!made.Store(group, true, sheetKind, {})) return false;
  if (!validation) return true;

  // The stored records are checked against the rules of the key each names.
  Area keyArea{};
  try {
    keyArea = AreaOf(*input, rules.front().address);
  } catch (const std::exception&) {
    return true;
  }
  for (long a = 1; a <= made.Count(); ++a) {
    const long r = made.RowOf(a);
    if (r == 0) continue;
    const long c = keyArea.c1;
    const std::string value = RecordKey(*input, keyArea, made, a);
    if (value.empty()) {
      std::string header;
      SkipOnError([&] { header = vb::CStr(records->Cells(1, c).Value()); });
      const bool letter = keyArea.Rows() > 1 && c <= 26;
      const std::string column = letter ? std::string(1, static_cast<char>(64 + c)) : header;
      TimedMsgBox("请设置第" + std::to_string(r) + "行，【" + column + "】列的值", "提示", 64, 2500);
      return true;
    }
    const vb::Variant itemRules = QueryItemRuleRows(sys, "", kItemDetailTable, value);
    if (RowCount(itemRules) == 0) continue;
    for (long i = 1; i <= itemCount; ++i)
      CheckCellByRuleRow(vb::CStr(made.At(a, i)), r, static_cast<int>(i), itemRules, settingsRows, flags,
                         group + "记录", 0);
  }
  return true;
}

}  // namespace qor
