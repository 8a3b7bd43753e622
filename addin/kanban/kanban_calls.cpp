/*
 * Fills one set of callbacks with the kanban windows and settings functions and hands it to the
 * pending layer, whose users then need not include these forms.
 */
#include "addin/kanban/kanban_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/kanban/frm_sheetset.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/frm_workarea_set.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/sheet_display_settings.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"

namespace qor {

void InstallKanbanCalls() {
  pending::KanbanCalls calls;
  // At ribbon load: shown modeless off screen, where it hosts the start-up timer.
  calls.showWorkArea = [] {
    // A modeless Show returns at once, so the window comes from Instance() and not from a local
    // variable.
    Frm_workarea& workarea = Frm_workarea::Instance();
    workarea.Show(forms::vbModeless);
    workarea.Timer2.Enabled = true;
    workarea.Left = -5000;
    workarea.Top = -5000;
  };
  calls.unloadWorkArea = [] { Frm_workarea::Instance().Unload(); };
  calls.startDisplaySwitch = [] { Frm_workarea::Instance().Timer1.Enabled = true; };
  calls.showSheetDisplaySettings = [] {
    // A local form is enough, because the modal Show returns only once the dialog is closed.
    Frm_sheetset dialog;
    dialog.Show(forms::vbModal);
  };
  calls.applySheetDisplaySettings = &ApplySheetDisplaySettings;
  calls.openKanbanSettings = &OpenKanbanSettings;
  calls.showKanbanSettingsDialog = &ShowKanbanSettings;
  pending::SetKanbanCalls(calls);
}

}  // namespace qor
