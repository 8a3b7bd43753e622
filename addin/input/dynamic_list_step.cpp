#include "addin/input/dynamic_list_step.h"

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/protection_lift.h"
#include "addin/input/dynamic_list_settings.h"
#include "addin/input/dynamic_list_source.h"
#include "addin/input/multi_level_list.h"
#include "addin/input/two_level_list.h"
#include "addin/records/store/sheet_lookups.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/table_filter.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

std::string Field(const vb::Array& rows, long field, long row) {
  const vb::Variant& v = rows(rows.LBound(1) + field, rows.LBound(2) + row);
  return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v);
}

// The option character at a position: '0', '1', or '\0' for anything else (a short or
// non-digit option string).
char Option(const std::string& flags, std::size_t position) {
  if (position > flags.size()) return '\0';
  const char c = flags[position - 1];
  return c == '0' || c == '1' ? c : '\0';
}

// Tries the definition at index w on the target; true when a builder dealt with it. A definition
// whose option string cannot tell its mode is passed over.
bool ApplyDefinition(const xl::Range& target, const vb::Variant& definitions, std::int16_t w, const std::string& area,
                     const std::string& flags) {
  const long byRow = GetRowInArea(target, area);
  const long byArea = GetAreaIndexOfCell(target, area);
  const char mode = Option(flags, kModeTwoLevel), horizontal = Option(flags, kRecordsHorizontal);
  if (mode == '1' && horizontal == '1' && byArea > 0 && ApplyTwoLevelListHorizontal(target, byArea, w, definitions))
    return true;
  if (mode == '1' && horizontal == '0' && byRow > 0 && ApplyTwoLevelListVertical(target, byRow, w, definitions))
    return true;
  return mode == '0' && byArea > 0 && ApplyMultiLevelList(target, byArea, w, definitions);
}

}  // namespace

bool RunDynamicListStep(xl::Worksheet& sheet, const xl::Range& target) {
  xl::Application* host = State().HostApplication;
  xl::Workbook* book = host != nullptr ? host->ActiveWorkbook() : nullptr;
  if (book == nullptr) return true;
  const vb::Variant definitions =
      QueryTableRows(GetSystemDatabasePath(), "", "动态下拉列表", TableFilter(book->Name(), sheet.Name()));
  if (!definitions.IsArray()) return true;
  xl::Worksheet* active = host->ActiveWorksheet();
  // The sheet's own protection comes back exactly, whichever way the step ends.
  const ProtectionLift lifted(active != nullptr ? *active : sheet);
  if (!lifted.Writable()) {
    forms::MsgBox("工作表已保护,本程序拒绝执行！", forms::vbOKOnly | forms::vbInformation, "提示");
    return false;
  }
  const vb::Array& rows = definitions.AsArray();
  for (long w = 0; w < rows.Count(2); ++w) {
    if (Field(rows, 7, w) != book->Name() || Field(rows, 2, w) != sheet.Name()) continue;
    if (ApplyDefinition(target, definitions, static_cast<std::int16_t>(w), Field(rows, 3, w), Field(rows, 1, w))) break;
  }
  return true;
}

}  // namespace qor
