#include "platform/xl/model/dialog.h"

#include "platform/print/printers.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/page_drawing.h"

namespace xl {
namespace {

constexpr const char* kPrinterSetupTitle = "打印机设置";

// The printer set-up dialog: the person picks one of the installed printers, which becomes the
// active printer. Without printers there is nothing to choose from.
bool ShowPrinterSetup(Application& app) {
  const std::vector<print::Printer> printers = print::InstalledPrinters();
  if (printers.empty()) return false;
  PrinterSetupRequest request{kPrinterSetupTitle, {}, app.ActivePrinterName()};
  for (const print::Printer& p : printers) request.printers.push_back(p.name);
  std::optional<std::string> chosen = app.AskPrinterSetup(request);
  if (!chosen) return false;
  for (const print::Printer& p : printers) {
    if (p.name != *chosen) continue;
    app.SetActivePrinter(p.name);
    return true;
  }
  return false;
}

}  // namespace

bool Dialog::Show() {
  if (index_ == xlDialogPrinterSetup) return ShowPrinterSetup(*app_);
  if (index_ == xlDialogPageSetup) return ShowPageSetupDialog(*app_);
  if (index_ == xlDialogCustomLists) return app_->AskDialog(index_);
  return false;
}

}  // namespace xl
