#include "addin/records/store/table_on_sheet.h"

#include <optional>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/column_widths.h"
#include "addin/records/store/dialog_numbering.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/table_from_field_list.h"
#include "common/data_paths.h"
#include "common/data_files_reach.h"
#include "common/db_access.h"
#include "platform/db/catalog.h"
#include "platform/db/identifier.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kKanbanTable = "看板";
constexpr const char* kStartupFileTable = "启动打开文件";
constexpr const char* kBatchPrintTable = "批量打印";
constexpr long kKanbanColumnCount = 22;

FieldList StartupFileFields() {
  return {{"序号", "100"}, {"文件名", "100"}, {"文件路径", "100"}, {"启用", "8"}};
}

FieldList KanbanFields() {
  FieldList fields;
  for (const char* name : {"序号", "滚动行", "标题行", "间隔秒", "标题1", "标题2", "标题3", "日期时间1", "日期时间2",
                           "星期", "页码", "标题显示设置", "跑马灯滚动", "跑马灯宽", "跑马灯速度", "跑马灯内容",
                           "状态栏底部高", "状态栏顶部高", "状态栏背景色图片", "工作薄", "工作表", "路径"})
    fields.push_back({name, "100"});
  return fields;
}

// A free table name for the rows of a replaced 看板 table: 看板备份, 看板备份2, …
std::string FreeBackupName(const db::Catalog& catalog) {
  const std::string base = std::string(kKanbanTable) + "备份";
  std::string name = base;
  for (int n = 2; catalog.HasTable(name); ++n) name = base + std::to_string(n);
  return name;
}

// A 看板 table without its 22 columns is made anew. Its rows are not thrown away: a table that holds
// rows is renamed first (and named back when the new table cannot be made), and the user is told
// where they are.
void RebuildKanbanTable(const std::string& path) {
  std::string backup;
  try {
    db::Connection cn(ConnectionString(path));
    const std::string table = db::Catalog(cn).CheckedTable(kKanbanTable);
    if (cn.Open("SELECT 1 FROM " + table + " LIMIT 1").Eof()) {
      cn.Close();
    } else {
      backup = FreeBackupName(db::Catalog(cn));
      cn.Execute("ALTER TABLE " + table + " RENAME TO " + db::QuoteIdentifier(backup));
    }
  } catch (const std::exception&) {
    return;  // the table cannot be looked at: it stays as it is
  }
  const bool created = CreateTableFromFieldList(path, KanbanFields(), kKanbanTable);
  if (backup.empty()) return;
  if (!created) {
    SkipOnError([&] {
      db::Connection cn(ConnectionString(path));
      cn.Execute("ALTER TABLE " + db::QuoteIdentifier(backup) + " RENAME TO " + db::QuoteIdentifier(kKanbanTable));
    });
    return;
  }
  forms::MsgBox("【看板】表的列数不符，已按看板设置重新建立。原有数据保留在表【" + backup + "】中",
                forms::vbOKOnly + forms::vbInformation, "提示");
}

// The columns of the table from the database it lives in, creating the two personal tables that
// the program makes itself; empty when the table is missing. Nothing when a personal table's
// program-folder database is missing: the caller then ends without a message (收藏夹 excepted,
// which is looked for without that test and so is told as missing).
std::optional<vb::Variant> ReadTableColumns(const std::string& table, const std::string& systemDatabase) {
  if (table == kKanbanTable || table == kStartupFileTable) {
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return std::nullopt;
    vb::Variant columns = GetQueryColumns(local, "", table);
    const bool remake = !columns.IsArray() ||
                        (table == kKanbanTable && QueryColumnCount(columns) != kKanbanColumnCount);
    // The table is made anew in the program folder's database: one marked read-only is named.
    if (remake && !DataFileWritable(local)) return std::nullopt;
    if (table == kKanbanTable && columns.IsArray() && QueryColumnCount(columns) != kKanbanColumnCount) {
      RebuildKanbanTable(local);
      columns = GetQueryColumns(local, "", table);
    } else if (!columns.IsArray()) {
      CreateTableFromFieldList(local, table == kKanbanTable ? KanbanFields() : StartupFileFields(), table);
      columns = GetQueryColumns(local, "", table);
    }
    return columns;
  }
  if (table == "收藏夹") return GetQueryColumns(GetLocalSystemDatabasePath(), "", table);
  for (const char* personal : {"通讯录", "发件箱", "colourset", "定时提醒", "批量打印"}) {
    if (table != personal) continue;
    const std::string local = GetLocalSystemDatabasePath();
    if (local.empty()) return std::nullopt;
    return GetQueryColumns(local, "", table);
  }
  return GetQueryColumns(systemDatabase, "", table);
}

// The header texts: the column names, with the user's captions for the key and custom columns of
// the definition, list and rule tables.
std::vector<std::string> HeaderTexts(const std::string& table, const vb::Variant& columns) {
  std::vector<std::string> header;
  for (long i = 0; i < QueryColumnCount(columns); ++i) header.push_back(FieldText(FieldAt(columns, 0, i)));
  long keyColumn = 0;  // from 1; 0: no caption
  if (table == "项目明细规则" || table == "目录清单" || table == "录入规则设置" || table == "输出规则设置")
    keyColumn = 3;
  else if (table == "录入模板清单" || table == "输出模板清单")
    keyColumn = 4;
  if (keyColumn > 0 && keyColumn <= static_cast<long>(header.size()))
    header[keyColumn - 1] = FieldCaption("主键");
  if (table == "项目明细规则") {
    for (const char* custom : {"自定义1", "自定义2", "自定义3"})
      for (std::size_t i = kFirstCustomColumn; i < header.size(); ++i)
        if (header[i] == custom) {
          header[i] = FieldCaption(custom);
          break;
        }
  }
  return header;
}

// The worksheet of exactly that name in the workbook, or nullptr.
xl::Worksheet* WorksheetNamed(const xl::Workbook& workbook, const std::string& name) {
  for (const auto& sheet : workbook.Worksheets())
    if (sheet->Name() == name) return sheet.get();
  return nullptr;
}

}  // namespace

bool OpenTableOnSheet(const std::string& tableName) {
  if (!DataFilesReachableFor(tableName)) return false;
  const std::string systemDatabase = GetSystemDatabasePath();
  if (systemDatabase.empty() || GetSettingsFilePath().empty()) return false;
  AddinState& state = State();
  xl::Application* host = state.HostApplication;
  if (host == nullptr) return false;
  if (host->ActiveWorkbook() == nullptr) host->Workbooks().Add();
  xl::Workbook& workbook = *host->ActiveWorkbook();

  xl::Worksheet* sheet = WorksheetNamed(workbook, tableName);
  const bool added = sheet == nullptr;
  if (sheet != nullptr) {
    if (tableName == kBatchPrintTable ||
        forms::MsgBox("工作表【" + tableName + "】已打开，重新加载数据吗？", forms::vbYesNo, "提示") != forms::vbYes) {
      SkipOnError([&] { sheet->Activate(); });
      return false;
    }
  } else {
    sheet = &workbook.AddWorksheet();
    SkipOnError([&] { sheet->SetName(tableName); });
  }
  SkipOnError([&] { sheet->Activate(); });
  if (sheet->ProtectContents()) SkipOnError([&] { sheet->Unprotect(); });

  // A table that cannot be read leaves the workbook as it was: the sheet added for it goes again.
  const auto removeAdded = [&] {
    if (!added) return;
    host->SetDisplayAlerts(false);
    SkipOnError([&] { sheet->Delete(); });
    host->SetDisplayAlerts(true);
  };
  const std::optional<vb::Variant> read = ReadTableColumns(tableName, systemDatabase);
  if (!read) {
    removeAdded();
    return false;
  }
  const vb::Variant& columns = *read;
  const long n = QueryColumnCount(columns);
  if (n == 0) {
    if (tableName != "项目明细规则")
      forms::MsgBox("未查询到【" + tableName + "】表，请确认", forms::vbOKOnly, "打开错误提示");
    removeAdded();
    return false;
  }

  host->SetScreenUpdating(false);
  state.EventsSuspended = true;
  for (long c = 1; c <= n; ++c) SkipOnError([&] { sheet->Columns(c).Clear(); });
  ForgetDialogNumbers(*sheet);  // what its caller fills in below comes from the table
  const std::vector<std::string> header = HeaderTexts(tableName, columns);
  SkipOnError([&] {
    vb::Array row(0, 0, 0, n - 1);
    for (long c = 0; c < n; ++c) row(0, c) = header[static_cast<std::size_t>(c)];
    xl::Range cells = sheet->Cells(1, 1).Resize(1, n);
    xl::PutValues(cells, vb::Variant(std::move(row)));
    cells.Interior().SetColor(kHeaderFillColor);
  });
  // 看板 is shown whole: its page rows, in 序号 order, below the header.
  if (tableName == kKanbanTable)
    SkipOnError([&] {
      WriteRowsFromA2(*sheet, QueryTableRows(GetLocalSystemDatabasePath(), "", kKanbanTable, ""), TextColumnsOfList(columns));
    });
  ApplySavedColumnWidths(*sheet, GetSavedColumnWidths("", tableName));
  state.EventsSuspended = false;
  host->SetScreenUpdating(true);
  return true;
}

}  // namespace qor
