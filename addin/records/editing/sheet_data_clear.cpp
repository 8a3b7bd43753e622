#include "addin/records/editing/sheet_data_clear.h"

#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/records/store/input_sheets.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/table_filter.h"
#include "common/timed_msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/system/files.h"

namespace qor {
namespace {

const std::string kRecordSuffix = "记录";

long CountOf(const vb::Variant& rows) { return rows.IsArray() ? rows.AsArray().UBound(2) - rows.AsArray().LBound(2) + 1 : 0; }
vb::Variant Field(const vb::Variant& rows, long field) {
  const vb::Array& a = rows.AsArray();
  return a(a.LBound(1) + field, a.LBound(2));
}

// Replaces the input sheet of a key or group by a fresh copy of its template.
void ResetFromTemplate(xl::Application& host, const std::string& system, const std::string& sheetName, SheetKind kind) {
  std::string name = sheetName;
  if (name.ends_with(kRecordSuffix)) name.resize(name.size() - kRecordSuffix.size());
  const bool group = kind == GroupInputSheet || kind == GroupRecordSheet;
  const vb::Variant rows = QueryTableRows(system, "", "录入模板清单", group ? TableFilter(name, "分组") : name);
  const vb::Variant file = CountOf(rows) == 0 ? vb::Variant() : Field(rows, 1);
  const std::string f = file.IsNull() || file.IsEmpty() ? std::string() : vb::CStr(file);
  // Without a template to copy the sheet stays as it is, and the person is told which one is missing
  // rather than left to think it was emptied.
  if (f.empty()) return TimedMsgBox("没有查询录入模板中有【" + name + "】文件", "提示", 32, 2500);
  std::string key = group ? vb::CStr(Field(rows, 3)) : name;
  host.SetScreenUpdating(false);
  const std::filesystem::path path = std::filesystem::path(WithSeparator(GetDataFolder()) + "录入模板") / f;
  // A template name that would leave the template folder is taken as a missing file.
  if (!sys::NamesFileInFolder(f) || !std::filesystem::is_regular_file(path))
    return TimedMsgBox("没有查询录入模板中有【" + f + "】文件", "提示", 32, 2500);
  xl::Workbook* book = host.ActiveWorkbook();
  if (book == nullptr) return;
  host.SetDisplayAlerts(false);
  if (xl::Sheet* old = book->FindSheet(name)) old->Delete();
  host.SetDisplayAlerts(true);
  OpenInputTemplate(key);
}

// Empties rows 2 to the used range's last row over the key's item columns, formatting included.
void ClearDataArea(xl::Worksheet& sheet, const std::string& system, const std::string& name, SheetKind kind) {
  const std::string key = kind == GroupDirectRecordSheet ? FirstKeyOfGroup(system, name) : name;
  if (key.empty()) return;
  const long items = CountOf(ReadItemRows(system, key));
  if (items == 0) return;
  State().EventsSuspended = true;
  xl::Range used = sheet.UsedRange();
  const long last = used.Row() + used.Rows().Count() - 1;
  if (last > 1) sheet.Range(sheet.Cells(2, 1), sheet.Cells(last, items)).Clear();
}

}  // namespace

void ClearSheetData() {
  // The sheet's kind and its template come from the data folder: one that cannot be reached is
  // named, and the sheet stays as it is.
  if (!DataFilesReachable()) return;
  xl::Application* host = State().HostApplication;
  const std::string system = GetSystemDatabasePath();
  if (host == nullptr || system.empty()) return;
  xl::Sheet* active = host->ActiveSheet();
  if (active == nullptr) return;
  const std::string n = active->Name();
  const SheetKind kind = GetSheetKind(system, n);
  if (kind == NotRecordSheet) return TimedMsgBox("本工作表不支持操作", "提示", 0, 2500);
  if (kind == BaseDataSheet) return TimedMsgBox("本工作表为多列基础数据，不支持操作", "提示", 0, 2500);
  try {
    switch (kind) {
      case GroupInputSheet:
      case GroupRecordSheet:
      case KeyInputSheet:
      case KeyRecordSheet:
        ResetFromTemplate(*host, system, n, kind);
        break;
      case GroupDirectRecordSheet:
      case KeyDirectRecordSheet:
        if (xl::Worksheet* sheet = host->ActiveWorksheet()) ClearDataArea(*sheet, system, n, kind);
        break;
      default:  // keys and groups whose sheets are not shown
        break;
    }
  } catch (const xl::HostError& refused) {
    // The host refused to change the sheet (a protected one): the person sees its own words, and
    // the sheet stays as it was.
    host->ShowMessage(refused.Description());
  } catch (...) {
    // Any other failing step ends the command without a message; the switches go back below.
  }
  host->SetDisplayAlerts(true);
  host->SetScreenUpdating(true);
  State().EventsSuspended = false;
}

}  // namespace qor
