#include "addin/records/store/save_dispatcher.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_gate.h"
#include "addin/records/store/base_data_tables.h"
#include "addin/records/store/favorites_rewrite.h"
#include "addin/records/store/group_input_save.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/key_input_save.h"
#include "addin/records/store/key_numbering.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_data_files.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/sheet_values.h"
#include "addin/records/store/system_table_save.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/mail_address.h"
#include "common/network_rights.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr long kRed = 255;
constexpr const char* kCR = "\r";
constexpr long kMaxItemRows = 255;

// The active sheet with what the branches read of it.
struct SaveSheet {
  xl::Worksheet& sheet;
  std::string name;
  // The last row of the used range (the header is row 1).
  long LastRow() const {
    xl::Range used = sheet.UsedRange();
    return used.Row() + used.Rows().Count() - 1;
  }
  xl::Range Region(long columns) const { return sheet.Range(sheet.Cells(2, 1), sheet.Cells(LastRow(), columns)); }
  void Paint(long row, long column) const { sheet.Cells(row, column).Interior().SetColor(kRed); }
  // Protected without password, with nothing locked against painting.
  void LiftProtection() const {
    xl::ProtectOptions options;
    options.drawingObjects = options.contents = options.scenarios = false;
    sheet.Protect("", options);
  }
  // Column A locked, the rest open, the sheet protected.
  void RestoreProtection() const {
    sheet.Unprotect("");
    sheet.Cells().SetLocked(false);
    sheet.Range("A:A").SetLocked(true);
    xl::ProtectOptions options;
    options.allowFormattingColumns = true;
    sheet.Protect("", options);
  }
};

long TableColumnCount(const std::string& path, const std::string& table) {
  return QueryColumnCount(GetQueryColumns(path, "", table));
}

void Notice(const std::string& text, const std::string& title, int style, long ms) { TimedMsgBox(text, title, style, ms); }

// Marks the rows of the data region that repeat stored rows or one another, with the protection
// lifted for the paint; when any does, the protection goes back on and the notice is told. The save
// goes on either way.
void MarkRepeatedRows(const SaveSheet& s, long columns, const vb::Variant& stored, const std::string& notice,
                      int style) {
  s.LiftProtection();
  if (CheckDuplicateRows(s.Region(columns), stored)) return;
  s.RestoreProtection();
  Notice(notice, "提示", style, 2500);
}

// Whether the header row of a list sheet is no longer the table's columns, in order: a column
// inserted, deleted or moved by hand shifts every field under another column's name, and the region,
// read at the table's width, would still have the table's column count. Tells the user when so.
bool ColumnsChanged(const SaveSheet& s, const std::string& path, long columns) {
  const vb::Variant names = GetQueryColumns(path, "", s.name);
  vb::Variant header = RangeValues(s.sheet.Range(s.sheet.Cells(1, 1), s.sheet.Cells(1, columns)));
  for (long c = 1; c <= columns; ++c) {
    const vb::Variant& cell = ValueAt(header, 1, c);
    const std::string shown = cell.IsEmpty() || cell.IsNull() || cell.IsError() ? std::string() : vb::Trim(vb::CStr(cell));
    if (shown != FieldText(FieldAt(names, 0, c - 1))) {
      Notice("变更数据库结构，不能保存", "提示", 64, 2000);
      return true;
    }
  }
  return false;
}

// The last step of every system-table branch: the column count must still be the table's.
void SaveRows(const std::string& path, const SaveSheet& s, vb::Variant& values, long columns, std::int16_t mode,
              const std::string& key, bool newKey = false) {
  if (!values.IsArray()) {
    // Nothing below the header: SaveSystemTableSheet tells the user there is nothing to save.
    SaveSystemTableSheet(path, s.name, values, mode, key);
    return;
  }
  if (ValueColumns(values) != columns) {
    Notice("变更数据库结构，不能保存", "提示", 64, 2000);
    return;
  }
  SaveSystemTableSheet(path, s.name, values, mode, key, newKey);
}

// The values of the data region, or Empty when there is no row below the header.
vb::Variant ReadRegion(const SaveSheet& s, long columns) {
  if (s.LastRow() <= 1) return vb::Variant();
  return RangeValues(s.Region(columns));
}

// Blank cells of columns 2 to the last become empty text; those in the required columns turn red.
bool PaintBlankCells(const SaveSheet& s, const vb::Variant& values, const std::set<long>& optional) {
  bool painted = false;
  for (long r = 1; r <= ValueRows(values); ++r)
    for (long c = 2; c <= ValueColumns(values); ++c) {
      vb::Variant& v = ValueAt(values, r, c);
      if (v.IsEmpty() || v.IsNull()) v = vb::Variant("");
      if (vb::CStr(v).empty() && !optional.contains(c)) {
        s.Paint(r + 1, c);
        painted = true;
      }
    }
  return painted;
}

void SaveKanban(const SaveSheet& s, std::int16_t mode, const std::string& key) {
  const std::string path = GetLocalSystemDatabasePath();
  const long n = path.empty() ? 0 : TableColumnCount(path, s.name);
  if (n == 0 || ColumnsChanged(s, path, n)) return;
  vb::Variant values = ReadRegion(s, n);
  // 标题1-3, the two date-times, 星期, 页码, 跑马灯内容 and columns past 22 may stay blank.
  std::set<long> optional = {5, 6, 7, 8, 9, 10, 11, 16};
  for (long c = 23; c <= n; ++c) optional.insert(c);
  if (PaintBlankCells(s, values, optional)) return Notice("数据区标色空格区域待录入", "保存提示", 64, 2500);
  SaveRows(path, s, values, n, mode, key);
}

void SaveAddressBook(const SaveSheet& s, std::int16_t mode, const std::string& key) {
  const std::string path = GetLocalSystemDatabasePath();
  const long n = path.empty() ? 0 : TableColumnCount(path, s.name);
  if (n == 0 || ColumnsChanged(s, path, n)) return;
  vb::Variant values = ReadRegion(s, n);
  if (!values.IsArray()) return SaveRows(path, s, values, n, mode, key);
  // The entry sheet is protected: the blank cells are painted with the protection lifted.
  s.LiftProtection();
  if (PaintBlankCells(s, values, {})) {
    s.RestoreProtection();
    return Notice("数据区有空格待填充", "保存提示", 64, 2500);
  }
  bool badAddress = false;
  for (long r = 1; r <= ValueRows(values); ++r)
    if (!IsValidMailAddress(ValueText(values, r, n))) {
      s.LiftProtection();
      s.Paint(r + 1, n);
      badAddress = true;
    }
  if (badAddress) {
    s.RestoreProtection();
    return Notice("标红色单元格的邮箱格式不正确", "提示", 64, 2500);
  }
  MarkRepeatedRows(s, n, QueryTableRows(path, "", "通讯录", ""), "标红色为重复数据，不保存", 64);
  SaveRows(path, s, values, n, mode, key);
}

void SaveOutbox(const SaveSheet& s, std::int16_t mode, const std::string& key) {
  const std::string path = GetLocalSystemDatabasePath();
  const long n = path.empty() ? 0 : TableColumnCount(path, s.name);
  if (n == 0 || ColumnsChanged(s, path, n)) return;
  vb::Variant values = ReadRegion(s, n);
  if (values.IsArray()) MarkRepeatedRows(s, n, vb::Variant(), "标红色为重复数据，不保存", 64);
  SaveRows(path, s, values, n, mode, key);
}

// 动态下拉列表, 单列录入规则设置, 单列录入基础数据 and 多列录入规则设置: checked against the stored rows.
void SaveListSettings(const SaveSheet& s, std::int16_t mode, const std::string& key) {
  if (!CheckInputRight()) return;
  const bool multi = s.name == "多列录入规则设置";
  const std::string path = GetSystemDatabasePath();
  const long n = TableColumnCount(path, s.name);
  if (n == 0) return Notice(multi ? "该工作表无需保存数据" : "保持程序完整，请重新安装", "提示", 64, 2500);
  if (ColumnsChanged(s, path, n)) return;
  vb::Variant values = ReadRegion(s, n);
  if (values.IsArray())
    MarkRepeatedRows(s, n, QueryTableRows(path, "", s.name, ""),
                     multi ? "标红色为重复数据，不保存" : "标红色为已录入数据，本次不保存", multi ? 64 : 0);
  SaveRows(path, s, values, n, mode, key);
}

void SaveFavoritesSheet(const SaveSheet& s, std::int16_t mode, const std::string& key) {
  const std::string path = GetLocalSystemDatabasePath();
  const long n = path.empty() ? 0 : TableColumnCount(path, s.name);
  if (n == 0) return Notice("该工作表无需保存数据", "提示", 64, 2500);
  if (ColumnsChanged(s, path, n)) return;
  if (s.LastRow() <= 1) {
    // Only the header: the favourites the sheet was shown are emptied; what it was never shown stays.
    try {
      db::Connection cn(ConnectionString(path, GetDatabasePassword()));
      long failed = 0;
      ShowFavoritesRewrite(s.sheet, RewriteFavorites(cn, s.name, s.sheet, vb::Variant(), failed));
    } catch (const std::exception&) {
      return Notice("设置不符要求出错，请重新设置", "提示", 64, 2500);
    }
    return Notice("数据已保存", "提示", 64, 2500);
  }
  vb::Variant values = ReadRegion(s, n);
  SaveRows(path, s, values, n, mode, key);
}

// ---- 项目明细规则 ----------------------------------------------------------------------------------

// The 分组 and 主键 of every row must be those of the first row; a group stored by group keeps the
// row count of its first key. False after the refusal was shown.
bool ItemRowsConsistent(const SaveSheet& s, const std::string& path, const vb::Variant& values, const std::string& k,
                        const std::string& caption) {
  const long n = ValueColumns(values);
  const std::string group = ValueText(values, 1, 2);
  bool painted = false;
  for (long r = 1; r <= ValueRows(values); ++r) {
    if (ValueText(values, r, 3) != k) {
      s.Paint(r + 1, 3);
      painted = true;
    }
    if (ValueText(values, r, 2) != group) {
      s.Paint(r + 1, 2);
      painted = true;
    }
  }
  if (painted) {
    Notice(std::string("1）分组列数据必须一致才能录入") + kCR + kCR + "2)【C】列数据必须一致才能录入" + kCR + kCR +
               "3)新增请保持" + caption + "选项为空" + kCR + kCR + "4)新增请保持【序号】列数据为空",
           "取消录入提示", 48, 5000);
    return false;
  }
  if (IsTrueText(ValueAt(values, 1, n - 1))) {
    const std::string firstKey = FirstKeyOfGroup(path, group);
    if (!firstKey.empty()) {
      const long stored = RowCount(QueryTableRows(path, "", "项目明细规则", firstKey));
      if (stored != ValueRows(values)) {
        Notice("分组中【" + firstKey + "】记录共" + std::to_string(stored) + "条" + kCR + "新增为" +
                   std::to_string(ValueRows(values)) + "条" + kCR + "分组记录数量必须一致",
               "提醒", 64, 3000);
        return false;
      }
    }
  }
  return true;
}

void SaveItemDetailSheet(const SaveSheet& s, std::int16_t mode, const std::string& key) {
  if (!CheckInputRight()) return;
  const std::string path = GetSystemDatabasePath();
  const long n = TableColumnCount(path, s.name);
  if (n == 0) return Notice("工作表为空，设置表头后才可保存数据", "提示", 64, 2500);
  const std::string caption = KeyColumnCaption();
  vb::Variant values = ReadRegion(s, n);
  // A sheet with only its header has no item row to check or save.
  if (!values.IsArray()) return Notice("没有数据需要保存", "提示", 64, 2500);
  if (ValueText(values, 1, 2).empty()) {
    Notice("分组列数据不能为空", "取消录入提示", 48, 2500);
    return s.Paint(2, 2);
  }
  if (ValueText(values, 1, 3).empty()) {
    Notice(caption + "列数据不能为空", "取消录入提示", 48, 2500);
    return s.Paint(2, 3);
  }
  // A new key is stored without blanks around it: its record table bears the name so, and a key that
  // differs from a defined one only by such blanks is that key (and refused as defined below).
  if (key.empty()) TrimKeyColumn(values);
  const std::string k = key.empty() ? ValueText(values, 1, 3) : key;
  if (!ItemRowsConsistent(s, path, values, k, caption)) return;
  if (ValueRows(values) > kMaxItemRows) {
    Notice("保存数据共" + std::to_string(ValueRows(values)) + "条，更多数据量,请和作者联系", "提示", 48, 2500);
    return ShowContactWindow();
  }
  // A new key is numbered here for the checks of the save, which numbers it again, and tests the
  // key again, inside its write transaction.
  if (key.empty()) {
    db::Connection cn(ConnectionString(path, GetDatabasePassword()));
    if (!NumberNewKeyRows(cn, values, k)) return TellKeyDefined(k);
  }
  SaveRows(path, s, values, n, mode, key.empty() ? k : key, key.empty());
}

void SaveRuleOrTemplateSheet(const SaveSheet& s, std::int16_t mode, const std::string& key, bool ruleSheet) {
  if (!CheckInputRight()) return;
  const std::string path = GetSystemDatabasePath();
  const long n = TableColumnCount(path, s.name);
  if (n == 0) {
    if (ruleSheet) return Notice("该工作表不能保存数据", "提示", 64, 2500);
    return Notice("该工作表无需保存数据", "提示", 0, 2500);
  }
  vb::Variant values = ReadRegion(s, n);
  SaveRows(path, s, values, n, mode, key);
}

// ---- other sheets: by sheet kind -------------------------------------------------------------------

constexpr const char* kNoRows = "无数据，保存操作忽略";

// The rows of a sheet with one column per item of name; Empty when there is no row below the header.
vb::Variant ItemColumnValues(const SaveSheet& s, const std::string& path, const std::string& name) {
  const long items = RowCount(QueryTableRows(path, "", "项目明细规则", name));
  if (s.LastRow() <= 1 || items < 1) return vb::Variant();
  return RangeValues(s.Region(items));
}

void SaveByKind(const SaveSheet& s) {
  if (!CheckInputRight()) return;
  const std::string path = GetSystemDatabasePath();
  SheetKind kind = GetSheetKind(path, s.name);
  bool saved = true;
  switch (kind) {
    case BaseDataSheet: {
      vb::Variant values = ItemColumnValues(s, path, s.name);
      if (!values.IsArray()) return Notice("无数据，本次保存忽略", "提示", 64, 2000);
      saved = UpdateBaseDataTable(2, values, s.name);
      break;
    }
    case GroupInputSheet: {
      std::string name = s.name;
      saved = SaveGroupInputSheet(name, kind);
      break;
    }
    case GroupRecordSheet:
    case GroupDirectRecordSheet: {
      if (s.LastRow() <= 1) return Notice("无数据，本次保存忽略", "提示", 64, 2000);
      const std::string group = kind == GroupRecordSheet ? vb::Left(s.name, vb::Len(s.name) - 2) : s.name;
      saved = SaveGroupRecordSheet(group, kind);
      break;
    }
    case KeyInputSheet: {
      std::string name = s.name;
      saved = SaveKeyInputSheet(name, path, kind);
      break;
    }
    case KeyRecordSheet: {
      const std::string k = vb::Left(s.name, vb::Len(s.name) - 2);
      vb::Variant values = ItemColumnValues(s, path, k);
      if (!values.IsArray()) return Notice(kNoRows, "提示", 64, 2000);
      saved = WriteRecordRows(values, k, false, kind);
      if (saved) QueueToleranceAlerts(values, k, kind);
      break;
    }
    case KeyDirectRecordSheet:
      if (s.LastRow() <= 1) return Notice(kNoRows, "提示", 64, 2000);
      saved = SaveKeyDirectRecordSheet(s.name, kind);
      break;
    default:
      // No save of its own (also a group or key whose sheets are not shown).
      return Notice(std::string("1.没有设置规则") + kCR + "2.没有打开对应录入或记录工作表" + kCR + "3.本工作表不支持保存数据",
                    "提示", 0, 5000);
  }
  if (saved) Notice("数据已保存", "提示", 0, 2000);
}

}  // namespace

void SaveSheetToDatabase(std::int16_t mode, const std::string& key) {
  xl::Application* host = State().HostApplication;
  if (!host || !host->ActiveWorkbook()) return;
  auto* sheet = dynamic_cast<xl::Worksheet*>(host->ActiveSheet());
  if (!sheet) return;
  const SaveSheet s{*sheet, sheet->Name()};
  const std::string& name = s.name;
  if (!SheetDataFilesWritable(name) || GetSystemDatabasePath().empty()) return;
  if (name == "看板") SaveKanban(s, mode, key);
  else if (name == "通讯录") SaveAddressBook(s, mode, key);
  else if (name == "发件箱") SaveOutbox(s, mode, key);
  else if (name == "批量打印") Notice("批量打印表不保存数据", "忽略提示", 0, 2000);
  else if (name == "动态下拉列表" || name == "单列录入规则设置" || name == "单列录入基础数据" || name == "多列录入规则设置")
    SaveListSettings(s, mode, key);
  else if (name == "收藏夹") SaveFavoritesSheet(s, mode, key);
  else if (name == "项目明细规则") SaveItemDetailSheet(s, mode, key);
  else if (name == "录入规则设置" || name == "输出规则设置") SaveRuleOrTemplateSheet(s, mode, key, true);
  else if (name == "录入模板清单" || name == "输出模板清单") SaveRuleOrTemplateSheet(s, mode, key, false);
  else if (name == "目录清单") Notice("数据由项目明细规则表自动生成，不能保存", "提示", 64, 2000);
  else SaveByKind(s);
}

bool CheckDuplicateRows(const xl::Range& region, const vb::Variant& existingRows) {
  const vb::Variant v = RangeValues(region);
  const long columns = ValueColumns(v);
  std::set<std::string> seen;
  if (existingRows.IsArray()) {
    const vb::Array& a = existingRows.AsArray();
    for (long j = a.LBound(2); j <= a.UBound(2); ++j) {
      std::vector<std::string> fields;
      for (long f = a.LBound(1) + 1; f <= a.UBound(1); ++f)
        fields.push_back(a(f, j).IsNull() || a(f, j).IsEmpty() ? std::string() : vb::CStr(a(f, j)));
      if (const std::string key = FieldsKey(fields); !key.empty()) seen.insert(key);
    }
  }
  bool result = true;
  for (long r = 1; r <= ValueRows(v); ++r) {
    const std::string key = RowFieldsKey(v, r, 2);
    if (key.empty()) continue;
    if (!seen.insert(key).second) {
      result = false;
      region.Resize(1, columns).Offset(r - 1, 0).Interior().SetColor(kRed);
    }
  }
  return result;
}

}  // namespace qor
