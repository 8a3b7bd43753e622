/*
 * Carries out print, preview and unprotect requests. Printing and preview both start from
 * SelectedSheets, which yields one sheet or none; with none, printing does nothing while the
 * preview throws. Printing hands over each sheet separately, whereas the preview draws its sheets
 * into one job.
 */
#include "platform/xl/pages/sheet_print_jobs.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/print/spool.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"

namespace fs = std::filesystem;

namespace xl {

std::vector<Worksheet*> SelectedSheets(const Application& app) {
  Worksheet* sheet = app.ActiveWorksheet();
  if (sheet == nullptr) return {};
  return {sheet};
}

void PrintOutSelectedSheets(const Application& app, long from, long to, long copies) {
  for (Worksheet* sheet : SelectedSheets(app)) PrintOut(*sheet, from, to, copies);
}

void PrintPreview(const Application& app) {
  const std::vector<Worksheet*> sheets = SelectedSheets(app);
  if (sheets.empty()) throw HostError("PrintPreview 方法无效");
  print::PrintJob job;
  job.kind = "preview";
  job.source = sheets.front()->Parent() ? sheets.front()->Parent()->FullName() : sheets.front()->Name();
  for (const Worksheet* sheet : sheets) job.what += (job.what.empty() ? "" : ",") + sheet->Name();
  // The drawing callback borrows the local sheet list, so it must have finished before this
  // function returns.
  SpoolDrawn(std::move(job), [&sheets](int drawn, print::PrintJob& spooled) {
    spooled.pages = DrawSheetPages(sheets, drawn, &spooled.pageLines);
  });
}

void UnprotectAskingPassword(Application& app, Worksheet& sheet) {
  if (!sheet.Protection().on) return;
  // A zero hash stands for protection without a password, which is lifted without asking.
  if (sheet.Protection().passwordHash == 0) {
    sheet.Unprotect();
    return;
  }
  const vb::Variant answer = app.InputBox("密码:", "撤消工作表保护", "", 2);
  if (!answer.IsString()) return;  // cancelled: the sheet stays protected
  sheet.Unprotect(vb::CStr(answer));
}

}  // namespace xl
