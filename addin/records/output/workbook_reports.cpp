#include "addin/records/output/workbook_reports.h"

#include <exception>

#include "addin/frame/addin_state.h"
#include "addin/records/output/item_rule_slots.h"
#include "addin/records/output/output_merge.h"
#include "addin/records/output/output_run.h"
#include "addin/records/output/record_block.h"
#include "addin/records/output/sheet_fill.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "common/db_access.h"
#include "platform/xl/application.h"
#include "platform/xl/workbook.h"
#include "platform/xl/workbooks.h"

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

}  // namespace

void WriteWorkbookReports(const vb::Variant& outputRules, const vb::Variant& rows, int sheetKind, const std::string& key) {
  OutputRun run;
  if (!PrepareOutputRun(run, rows, FieldText(FieldAt(outputRules, 1, 0)), true, {&HostCanOpen, "XLSX"})) return;
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return;
  ShowOutputNotice();

  for (std::size_t i = 0; i < run.groupValues.size(); ++i) {
    const std::string& value = run.groupValues[i];
    ShowGroupProgress(run, i);
    const std::string groupFile = run.GroupFilePath(value, "xlsx");
    if (!MakeGroupFile(run, value, groupFile, ".xlsx")) return;

    xl::Workbook* book = nullptr;
    try {
      book = &host->Workbooks().Open(groupFile);
      book->Activate();
      book->SheetAt(1).SetName(value);
    } catch (const std::exception&) {
      // a sheet name the host refuses leaves the template's
    }
    const vb::Variant groupRows = SelectGroupRows(rows, value, run.outputsort, 0);
    vb::Variant keyItemRules;
    if (!LoadGroupItemRules(run, groupRows, sheetKind, key, outputRules, kWorkbookSlotRefusal, keyItemRules)) return;
    if (book == nullptr) continue;
    GroupFill fill{run, outputRules, key, sheetKind, groupRows, keyItemRules, run.separator};
    if (!FillSheetFromOutputRules(fill)) return;
    FinishGroupWorkbook(run, *book, value, groupFile, i + 1 == run.groupValues.size());
  }
  if (run.mergeOutput == 1 && !run.groupValues.empty()) MergeWorkbookReports(run);
  EndOutputRun(run);
}

}  // namespace qor
