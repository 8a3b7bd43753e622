#include "setup/pages.h"

#include "setup/frm_set_center.h"
#include "setup/frm_system_set.h"
#include "setup/program_end.h"

namespace qor::setup {
namespace {

// A maximised page fills the main window's work area, the client area right of its menu column:
// its client area lies there and is as large.
void FillWorkArea(forms::Form& page) {
  Frm_set_center& main = forms::DefaultInstance<Frm_set_center>();
  const long left = main.Picture1.Width();
  page.WindowState = forms::vbMaximized;
  page.Move(left, 0);
  page.SetClientSize(main.ScaleWidth() - left, main.ScaleHeight());
}

}  // namespace

void ShowPage(forms::Form& page) {
  if (ProgramEnded()) return;
  page.Load();
  FillWorkArea(page);
  page.Show(forms::vbModeless);
}

void ShowGeneralPage() { ShowPage(forms::DefaultInstance<Frm_system_set>()); }

void MakePage(forms::Form& page) {
  page.SetMdiParent(&forms::DefaultInstance<Frm_set_center>());
  RegisterProgramWindow(page);
}

}  // namespace qor::setup
