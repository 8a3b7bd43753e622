#include "addin/records/editing/empty_rows.h"

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/key_input_save.h"
#include "addin/records/store/rule_rows.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/table_filter.h"
#include "common/timed_msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr long kAddressField = 4;
constexpr long kRoleField = 6;

void Refuse(const char* text) { TimedMsgBox(text, "提示", 0, 2500); }

void SetRowsHidden(xl::Worksheet& sheet, long first, long last, bool hidden) {
  sheet.Range(sheet.Cells(first, 1), sheet.Cells(last, 1)).EntireRow().SetHidden(hidden);
}

}  // namespace

void HideEmptyRows(bool& pressed) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return;
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  xl::Sheet* active = host->ActiveSheet();
  if (active == nullptr) return;
  const std::string name = active->Name();
  // A chart sheet holds no rows to hide: it is refused like any sheet the record system does not know.
  const SheetKind kind = active->IsWorksheet() ? GetSheetKind(database, name) : NotRecordSheet;
  switch (kind) {
    case NotRecordSheet: return Refuse("本工作表不支持操作");
    case BaseDataSheet: return Refuse("本工作表为多列基础数据，不支持操作");
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet: return Refuse("本工作表为记录表，不支持操作");
    case GroupInputSheet:
    case KeyInputSheet: break;
    default: return;
  }
  auto& sheet = static_cast<xl::Worksheet&>(*active);
  const bool groupMode = kind == GroupInputSheet;

  const vb::Variant rules = QueryTableRows(database, "", kInputRuleTable, name);
  const long ruleCount = RowCount(rules);
  if (ruleCount == 0) return;
  auto address = [&](long r) { return FieldText(FieldAt(rules, kAddressField, r)); };
  auto role = [&](long r) { return FieldText(FieldAt(rules, kRoleField, r)); };

  // The columns of the record range examined last; an address the host rejects ends the command
  // before anything changes.
  long c0 = 0, c1 = 0;
  try {
    for (long r = 0; r < ruleCount; ++r) {
      if (vb::InStr(role(r), "记录") == 0) continue;
      const xl::Range range = sheet.Range(address(r));
      c0 = range.Column();
      c1 = c0 + range.Columns().Count() - 1;
    }
  } catch (...) {
    return;
  }

  try {
    // The busy flag is set and the host does not paint while rows change; both idle again however it ends.
    input_save::BusyScope busy;
    for (long r = 0; r < (groupMode ? 1 : ruleCount); ++r) {
      const std::string tag = role(r);
      if (vb::InStr(tag, "记录") == 0) continue;
      if (tag == "记录更多") {
        const long m = RowCount(QueryItemRuleRows(database, "", kItemDetailTable, TableFilter(name, "多列")));
        if (m == 0) continue;
        const xl::Range block = sheet.Range(address(r));
        const long t = block.Row(), b = t + block.Rows().Count() - 1;
        if (t < b && c0 == c1 && m < b - t) {
          if (pressed) SetRowsHidden(sheet, t + m + 1, b, true);
          else SetRowsHidden(sheet, t + 1, b, false);
        }
        continue;
      }
      if (RecordItemPlace(tag) < 1) continue;
      const xl::Range area = sheet.Range(address(r));
      long r0 = area.Row();
      const long r1 = r0 + area.Rows().Count() - 1;
      c0 = area.Column();
      c1 = c0 + area.Columns().Count() - 1;
      if (groupMode && pressed) {
        // The filled run from the top of the first column and the first empty row below it stay.
        while (r0 <= r1) {
          const vb::Variant v = sheet.Cells(r0, c0).Value();
          if (v.IsEmpty() || (v.IsString() && v.AsString().empty())) break;
          ++r0;
        }
      }
      if (area.Count() > 1 && r0 < r1) SetRowsHidden(sheet, r0 + 1, r1, pressed);
    }
  } catch (const xl::HostError& refused) {
    // The host refused to hide or show rows (a protected sheet): the person sees its own words
    // rather than a toggle that seems to have worked; the host is idle again.
    host->ShowMessage(refused.Description());
  } catch (...) {
    // Any other failing step ends the command; the host is idle again.
  }
}

}  // namespace qor
