#include "addin/records/store/column_widths.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kTitle = "Morvel工具箱";
constexpr const char* kDoNotModify = "请不用自行修改程序";
constexpr const char* kNoWidthsHere = "当前工作表不支持设置字段宽度";
constexpr const char* kNoWidthsForTemplate = "当前工作表或模板不支持设置字段宽度";

// Personal tables kept in the program folder: a missing one is told with a timed notice.
constexpr std::array<std::string_view, 5> kPersonalTables = {"通讯录", "发件箱", "批量打印", "启动打开文件",
                                                             "看板"};
// System tables shown on sheets: a missing one is told with a plain message box.
constexpr std::array<std::string_view, 13> kSystemTables = {
    "项目明细规则", "收藏夹",   "提醒",         "实时录入",     "动态下拉列表",
    "单列录入规则设置", "单列录入基础数据", "多列录入规则设置", "目录清单", "录入模板清单",
    "录入规则设置", "输出模板清单", "输出规则设置"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool EndsWithRecord(const std::string& name) {
  constexpr std::string_view kRecord = "记录";
  return name.size() >= kRecord.size() && name.compare(name.size() - kRecord.size(), kRecord.size(), kRecord) == 0;
}
std::string WithoutRecord(const std::string& name) { return name.substr(0, name.size() - std::string("记录").size()); }

// The column titles of a stored set, one per column from column A.
using Titles = std::vector<std::string>;

// The field names of a table's columns.
Titles ColumnNames(const vb::Variant& columns) {
  Titles names;
  if (!columns.IsArray()) return names;
  const vb::Array& a = columns.AsArray();
  for (long i = a.LBound(2); i <= a.UBound(2); ++i) names.push_back(FieldText(a(0, i)));
  return names;
}

// The 序号 of each item row.
Titles ItemNumbers(const vb::Variant& itemRows) {
  Titles numbers;
  for (long r = 0; r < RowCount(itemRows); ++r) numbers.push_back(FieldText(FieldAt(itemRows, 0, r)));
  return numbers;
}

// The titles of a record or base-data sheet from the program folder's item rows, or nothing after
// the user was told why the sheet takes no widths.
std::optional<Titles> RecordSheetTitles(const std::string& path, const std::string& name) {
  vb::Variant items;
  const SheetKind kind = GetSheetKind(path, name);
  switch (kind) {
    case BaseDataSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
      items = ReadItemRows(path, name);
      if (RowCount(items) == 0 && EndsWithRecord(name)) items = ReadItemRows(path, WithoutRecord(name));
      break;
    case GroupRecordSheet:
    case GroupDirectRecordSheet: {
      const std::string group = kind == GroupRecordSheet ? WithoutRecord(name) : name;
      const std::string key = FirstKeyOfGroup(path, group);
      if (key.empty()) return std::nullopt;
      items = ReadItemRows(path, key);
      break;
    }
    case NotRecordSheet:
    case GroupInputSheet:
    case KeyInputSheet:
      TimedMsgBox(kNoWidthsForTemplate, kTitle, 0, 2000);
      return std::nullopt;
    case GroupNotShown:
    case KeyNotShown:
      TimedMsgBox(kNoWidthsHere, kTitle, 0, 2000);
      return std::nullopt;
  }
  if (RowCount(items) == 0) {
    TimedMsgBox(kNoWidthsHere, kTitle, 0, 2000);
    return std::nullopt;
  }
  return ItemNumbers(items);
}

// The titles of the sheet's columns, or nothing after the user was told why it takes no widths.
std::optional<Titles> SheetTitles(const std::string& path, const std::string& name) {
  const bool personal = OneOf(kPersonalTables, name);
  if (personal || OneOf(kSystemTables, name)) {
    Titles fields = ColumnNames(GetQueryColumns(path, "", name));
    if (!fields.empty()) return fields;
    if (personal)
      TimedMsgBox(kDoNotModify, kTitle, 0, 2500);
    else
      forms::MsgBox(kDoNotModify, forms::vbOKOnly);
    return std::nullopt;
  }
  return RecordSheetTitles(path, name);
}

}  // namespace

void SaveColumnWidths() {
  const std::string path = GetLocalSystemDatabasePath();
  xl::Application* host = State().HostApplication;
  if (path.empty() || host == nullptr || host->ActiveWorkbook() == nullptr) return;
  xl::Worksheet* sheet = host->ActiveWorksheet();
  if (sheet == nullptr) {
    TimedMsgBox(kNoWidthsForTemplate, kTitle, 0, 2000);
    return;
  }
  const std::string workbook = host->ActiveWorkbook()->Name();
  const std::string name = sheet->Name();

  const Titles fields = ColumnNames(GetQueryColumns(path, "", kColumnWidthTable));
  if (fields.size() < 5) {
    forms::MsgBox(kDoNotModify, forms::vbOKOnly);
    return;
  }
  // The widths go into the system database: one marked read-only is named, not written.
  if (!DataFileWritable(path)) return;
  try {
    const std::string password = GetDatabasePassword();
    db::Connection cn(password.empty() ? ConnectionString(path) : ConnectionString(path, password));
    const std::optional<Titles> titles = SheetTitles(path, name);
    if (!titles) return;

    // The old set goes only together with the new one being written.
    std::string insert = "INSERT INTO 字段宽度 (";
    for (std::size_t f = 0; f < 5; ++f) insert += (f ? ", " : "") + db::QuoteIdentifier(fields[f]);
    insert += ") VALUES (?, ?, ?, ?, ?)";
    db::Transaction transaction(cn);
    cn.Execute("DELETE FROM 字段宽度 WHERE " + db::QuoteIdentifier(fields[2]) + " = ?", {name});
    for (std::size_t i = 0; i < titles->size(); ++i) {
      const long column = static_cast<long>(i) + 1;
      cn.Execute(insert, {column, workbook, name, (*titles)[i], sheet->Columns(column).ColumnWidth()});
    }
    transaction.Commit();
  } catch (const std::exception&) {
    TimedMsgBox("受限制或操作系统是精简版本，不支持本功能", kTitle, 0, 1500);
    return;
  }
  TimedMsgBox("【" + name + "】列宽设定完成", kTitle, 0, 2000);
}

vb::Variant GetSavedColumnWidths(const std::string& workbookName, const std::string& sheetName) {
  const std::string path = GetLocalSystemDatabasePath();
  if (path.empty()) return {};
  try {
    db::Connection cn(ConnectionString(path));
    db::Recordset rs = sheetName == "多级联动规则设置"
                           ? cn.Open("SELECT * FROM 字段宽度 WHERE 工作表名称 = ? AND 工作薄名称 = ? ORDER BY 序号",
                                     {sheetName, workbookName})
                           : cn.Open("SELECT * FROM 字段宽度 WHERE 工作表名称 = ? ORDER BY 序号", {sheetName});
    return rs.GetRows();
  } catch (const std::exception&) {
    return {};
  }
}

void ApplySavedColumnWidths(xl::Worksheet& sheet, const vb::Variant& widths) {
  for (long i = 0; i < RowCount(widths); ++i) {
    try {
      sheet.Columns(i + 1).SetColumnWidth(vb::Val(FieldText(FieldAt(widths, 4, i))));
    } catch (const std::exception&) {
      // The host refuses this width; the other columns still get theirs.
    }
  }
}

}  // namespace qor
