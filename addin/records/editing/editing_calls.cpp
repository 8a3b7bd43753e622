/*
 * Fills the slots through which the record store and the templates call the tolerance check and
 * the viewer windows, and opens the two settings dialogs. The slots hold calls, not windows: a
 * lambda asks for the form's default instance when it runs.
 */
#include "addin/records/editing/editing_calls.h"

#include "addin/records/editing/frm_colour.h"
#include "addin/records/editing/frm_data_all_set.h"
#include "addin/records/editing/frm_size_picture.h"
#include "addin/records/editing/pdf_viewer.h"
#include "addin/records/editing/tolerance_check.h"
#include "addin/records/store/editing_calls.h"
#include "addin/records/templates/record_file_viewers.h"
#include "platform/forms/constants.h"

namespace qor {

void InstallRecordEditingCalls() {
  SetCellToleranceCheck(&CheckCellTolerance);
  RecordFileViewers viewers;
  viewers.closeAll = [] {
    forms::DefaultInstance<Frm_size_picture>().Unload();
    forms::DefaultInstance<Frm_size_pdf>().Unload();
  };
  // Modeless, so the sheets stay usable while a file is shown; the settings dialogs below hold the
  // caller until they are closed.
  viewers.showPdfViewer = [] { forms::DefaultInstance<Frm_size_pdf>().Show(forms::vbModeless); };
  viewers.showPictureViewer = [] { forms::DefaultInstance<Frm_size_picture>().Show(forms::vbModeless); };
  SetRecordFileViewers(viewers);
}

void ShowToleranceAlertSettings() { forms::DefaultInstance<Frm_colour>().Show(forms::vbModal); }

void ShowDataOptions() { forms::DefaultInstance<Frm_data_all_set>().Show(forms::vbModal); }

}  // namespace qor
