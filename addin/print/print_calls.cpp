/*
 * Fills a table of print commands and registers it, so the ribbon side can start them without
 * including the print dialogs. Nothing is shown or printed here; the work starts when an entry is
 * called.
 */
#include "addin/print/print_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/print/batch_print_run.h"
#include "addin/print/chosen_pages.h"
#include "addin/print/frm_print_title.h"
#include "addin/print/frm_printset.h"
#include "addin/print/multi_area_print.h"
#include "addin/print/print_list.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"

namespace qor {

void InstallPrintCalls() {
  pending::PrintCommands commands;
  commands.showBatchPrintSettings = [] {
    ResumeNext([] { forms::DefaultInstance<Frm_printset>().Show(forms::vbModal); });
  };
  // The dialog commands are wrapped so that an error ends the command quietly; the entries
  // assigned directly below pass their exceptions on to the caller.
  commands.showPrintChosenPages = [] { ResumeNext(ShowPrintChosenPages); };
  commands.showMultiAreaPrint = [] { ResumeNext(ShowMultiAreaPrint); };
  commands.addFilesToPrintList = AddFilesToPrintList;
  commands.addFolderToPrintList = AddFolderToPrintList;
  commands.runBatchPrint = RunBatchPrint;
  commands.showPrintTitle = ShowPrintTitle;
  pending::SetPrintCommands(commands);
}

}  // namespace qor
