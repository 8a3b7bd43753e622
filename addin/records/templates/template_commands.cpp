#include "addin/records/templates/template_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/events_cleared.h"
#include "addin/frame/copies_without_password.h"
#include "common/open_in_shell.h"
#include "addin/frame/shell_commands.h"
#include "addin/records/store/column_widths.h"
#include "addin/records/store/sheet_rows.h"
#include "addin/records/store/table_on_sheet.h"
#include "common/data_paths.h"
#include "common/data_files_reach.h"
#include "common/data_subfolder.h"
#include "common/db_access.h"
#include "common/network_rights.h"
#include "common/timed_msgbox.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kTitle = "Morvel工具箱";

// What differs between the two template kinds.
struct TemplateKind {
  const char* question;
  int sheetRefusalStyle;  // icon of the refusal of a "Sheet…" name
  const char* folder;     // subfolder of the data folder
  const char* extension;
  int fileFormat;
  bool refuseOpenNamesake;  // refuse while a workbook of the file's name is open
};

constexpr TemplateKind kInputTemplate{"确认将本工作表保存为录入模板吗?", 32, "录入模板", ".xltx",
                                      xl::xlOpenXMLTemplate, false};
constexpr TemplateKind kOutputTemplate{"确认要将本工作表保存为输出模板吗?", 0, "输出模板", ".xlsx",
                                       xl::xlOpenXMLWorkbook, true};

// Deletes the sheets of the active workbook that would print no page, with the host's alerts off.
// The host refuses to delete the last sheet, which ends the command.
void DeleteSheetsWithoutPages(xl::Application& host) {
  xl::Workbook& book = *host.ActiveWorkbook();
  host.SetDisplayAlerts(false);
  try {
    const std::vector<std::shared_ptr<xl::Sheet>> sheets = book.Sheets();
    for (const auto& sheet : sheets) {
      sheet->Activate();
      if (host.ExecuteExcel4Macro("GET.DOCUMENT(50)").NumberOrZero() == 0) sheet->Delete();
    }
  } catch (...) {
    host.SetDisplayAlerts(true);
    throw;
  }
  host.SetDisplayAlerts(true);
}

bool AnyWorkbookNamed(const xl::Application& host, const std::string& name) {
  for (const auto& book : host.Workbooks().All())
    if (book->Name() == name) return true;
  return false;
}

void SaveSheetAsTemplate(const TemplateKind& kind) {
  if (!CheckInputRight() || !DataFilesReachable()) return;
  if (forms::MsgBox(kind.question, forms::vbYesNo + forms::vbInformation, "提示") != forms::vbYes) return;
  xl::Application* host = State().HostApplication;
  if (host == nullptr || host->ActiveWorksheet() == nullptr) return;
  // The template is a file of its own in the data folder: a sheet of a workbook opened with a
  // password goes there only when the person agrees that it carries none.
  if (!AgreeToCopiesWithoutPassword(host->ActiveWorksheet()->Parent())) return;
  if (kind.refuseOpenNamesake) State().EventsSuspended = true;
  EventsClearedAtEnd clearEvents;
  try {
    xl::Worksheet& source = *host->ActiveWorksheet();
    const std::string name = source.Name();
    xl::Workbook& target = host->Workbooks().Add();
    source.Copy(&target.SheetAt(1));
    if (vb::Left(name, 5) == "Sheet") {
      TimedMsgBox(name + "名称的当前工作表不能保存，请改名称", kTitle, kind.sheetRefusalStyle, 2000);
      return;
    }
    target.WorksheetAt(1).SetName(name);
    DeleteSheetsWithoutPages(*host);
    const std::string file = name + kind.extension;
    if (kind.refuseOpenNamesake && AnyWorkbookNamed(*host, file)) {
      TimedMsgBox(name + "文件已打开，请关闭或改名称才能保存同名输出模板", kTitle, 0, 2000);
      return;
    }
    const std::string dataFolder = WithSeparator(GetDataFolder());
    if (!EnsureDataSubfolder(kind.folder, dataFolder)) return;
    const std::string folder = dataFolder + kind.folder + "/";
    target.SaveAs(folder + file, kind.fileFormat);
    target.Close(false);
    OpenInShell(folder);
  } catch (const xl::ReadOnlyRefused& e) {
    // A template file marked read-only is not replaced: the host's refusal names it; the new
    // workbook stays open to be saved under another name.
    forms::MsgBox(e.what(), forms::vbOKOnly + forms::vbExclamation, kTitle);
  } catch (const std::exception&) {
    // A host step failed (the replace question declined, the last sheet not deletable, the file
    // not writable): the command ends here and the new workbook stays open.
  }
}

xl::Worksheet* WorksheetNamed(xl::Application& host, const std::string& name) {
  if (host.ActiveWorkbook() == nullptr) return nullptr;
  for (const auto& sheet : host.ActiveWorkbook()->Worksheets())
    if (sheet->Name() == name) return sheet.get();
  return nullptr;
}

// The rows of a list table below the header of its sheet, which OpenTableOnSheet has just built.
void FillListSheet(const std::string& table) {
  xl::Application* host = State().HostApplication;
  const std::string database = GetSystemDatabasePath();
  vb::Variant rows = QueryTableRows(database, "", table, "");
  xl::Worksheet* sheet = WorksheetNamed(*host, table);
  if (!rows.IsArray() || sheet == nullptr) return;
  sheet->Unprotect();
  const xl::Range used = sheet->UsedRange();
  const long lastRow = used.Row() + used.Rows().Count() - 1;
  ClearBelowHeader(*sheet, lastRow, rows.AsArray().Count(1));
  WriteRowsFromA2(*sheet, rows, TextColumnsOfList(GetQueryColumns(database, "", table)));
}

void OpenTemplateList(const std::string& table, bool applyWidths) {
  AddinState& state = State();
  if (state.HostApplication == nullptr) return;
  state.EventsSuspended = true;
  EventsClearedAtEnd clearEvents;
  try {
    if (OpenTableOnSheet(table)) {
      state.EventsSuspended = true;
      FillListSheet(table);
    }
    state.EventsSuspended = true;
    if (applyWidths) {
      if (xl::Worksheet* sheet = WorksheetNamed(*state.HostApplication, table))
        ApplySavedColumnWidths(*sheet, GetSavedColumnWidths("", table));
    }
    ProtectSheetColumnB(false);
  } catch (const std::exception&) {
    // A host step failed: the command ends with what it has written.
  }
}

}  // namespace

void SaveSheetAsInputTemplate() { SaveSheetAsTemplate(kInputTemplate); }
void SaveSheetAsOutputTemplate() { SaveSheetAsTemplate(kOutputTemplate); }

void OpenInputTemplateList() { OpenTemplateList("录入模板清单", true); }
void OpenOutputTemplateList() { OpenTemplateList("输出模板清单", false); }

void OpenDirectoryList() {
  if (State().HostApplication == nullptr) return;
  try {
    if (OpenTableOnSheet("目录清单")) FillListSheet("目录清单");
  } catch (const std::exception&) {
  }
}

}  // namespace qor
