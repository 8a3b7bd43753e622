#include "addin/records/output/workbook_reports.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/output/item_rule_slots.h"
#include "addin/records/output/output_merge.h"
#include "addin/records/output/output_run.h"
#include "addin/records/output/record_block.h"
#include "addin/records/output/report_files.h"
#include "addin/records/output/sheet_fill.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "common/db_access.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"

namespace qor {
namespace {

// Whether the host can open the template (not an .xls or a damaged file).
bool HostCanOpen(const std::string& path) {
  try {
    xl::Application probe;
    probe.Workbooks().Open(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The workbooks a refused run left open, unsaved (its refusal shows what was filled so far).
std::vector<std::weak_ptr<xl::Workbook>>& LeftByRefusal() {
  static std::vector<std::weak_ptr<xl::Workbook>> left;
  return left;
}

void LeaveOpenAfterRefusal(xl::Application& host, xl::Workbook& book) {
  std::erase_if(LeftByRefusal(), [](const std::weak_ptr<xl::Workbook>& w) { return w.expired(); });
  for (const auto& wb : host.Workbooks().All())
    if (wb.get() == &book) LeftByRefusal().push_back(wb);
}

bool IsLeftByRefusal(const xl::Workbook& book) {
  for (const auto& w : LeftByRefusal())
    if (w.lock().get() == &book) return true;
  return false;
}

// A workbook of the group's file still open in the host would be filled in place of the fresh copy
// of the template. One a refused run left, or one without unsaved changes, is closed unsaved (the
// file is replaced anyway); one holding a person's unsaved changes stays as it is and the group is
// reported. False when the group cannot be written.
bool FreeGroupFile(OutputRun& run, xl::Application& host, const std::string& value, const std::string& groupFile) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(groupFile, ec);
  const std::vector<std::shared_ptr<xl::Workbook>> open = host.Workbooks().All();
  for (const auto& wb : open) {
    if (wb->File().empty() || wb->File() != full) continue;
    bool closed = false;
    if (wb->Saved() || IsLeftByRefusal(*wb)) {
      try {
        closed = wb->Close(false);
      } catch (const std::exception&) {
      }
    }
    if (closed) continue;
    ReportGroupFailure(run, value, groupFile, "已打开且有未保存的修改", "请保存或关闭后再输出");
    return false;
  }
  return true;
}

// The group's fresh copy opened in the host; a copy the host cannot open is dropped and reported.
xl::Workbook* OpenGroupWorkbook(OutputRun& run, xl::Application& host, const std::string& value,
                                const std::string& groupFile) {
  try {
    xl::Workbook& book = host.Workbooks().Open(groupFile);
    book.Activate();
    return &book;
  } catch (const std::exception& e) {
    DropGroupFile(run, value, groupFile, "无法打开", e.what());
    return nullptr;
  }
}

}  // namespace

void WriteWorkbookReports(const vb::Variant& outputRules, const vb::Variant& rows, int sheetKind, const std::string& key) {
  OutputRun run;
  if (!PrepareOutputRun(run, rows, FieldText(FieldAt(outputRules, 1, 0)), true, {&HostCanOpen, "XLSX"})) return;
  xl::Application* host = State().HostApplication;
  if (host == nullptr || !SettleForeignFiles(run, "xlsx")) return;
  ShowOutputNotice();

  for (std::size_t i = 0; i < run.groupValues.size(); ++i) {
    const std::string& value = run.groupValues[i];
    ShowGroupProgress(run, i);
    const std::string groupFile = run.GroupFilePath(value, "xlsx");
    if (!FreeGroupFile(run, *host, value, groupFile)) continue;
    const GroupFile made = MakeGroupFile(run, value, groupFile, ".xlsx");
    if (made == GroupFile::Refused) return;
    if (made == GroupFile::Kept) continue;
    xl::Workbook* book = OpenGroupWorkbook(run, *host, value, groupFile);
    if (book == nullptr) continue;
    try {
      book->SheetAt(1).SetName(value);
    } catch (const std::exception&) {
      // a sheet name the host refuses leaves the template's
    }
    const vb::Variant groupRows = SelectGroupRows(rows, value, run.outputsort, 0);
    vb::Variant keyItemRules;
    GroupFill fill{run, outputRules, key, sheetKind, groupRows, keyItemRules, run.separator};
    if (!LoadGroupItemRules(run, groupRows, sheetKind, key, outputRules, kWorkbookSlotRefusal, keyItemRules) ||
        !FillSheetFromOutputRules(fill)) {
      LeaveOpenAfterRefusal(*host, *book);
      return;
    }
    FinishGroupWorkbook(run, *book, value, groupFile, i + 1 == run.groupValues.size());
  }
  if (run.mergeOutput == 1 && !run.groupValues.empty()) MergeWorkbookReports(run);
  EndOutputRun(run);
}

}  // namespace qor
