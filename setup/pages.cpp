#include "setup/pages.h"

#include "setup/frm_set_center.h"
#include "setup/frm_system_set.h"
#include "setup/program_end.h"

namespace qor::setup {

void ShowPage(forms::Form& page) {
  if (ProgramEnded()) return;
  page.Show(forms::vbModeless);
  page.WindowState = kMaximized;
}

void ShowGeneralPage() { ShowPage(forms::DefaultInstance<Frm_system_set>()); }

void MakePage(forms::Form& page) {
  page.SetMdiParent(&forms::DefaultInstance<Frm_set_center>());
  RegisterProgramWindow(page);
}

}  // namespace qor::setup
