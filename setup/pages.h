// The pages of the set-up centre lie inside its main window; each is shown modeless, maximised
// (filling the main window's work area) and with the focus.
#pragma once

#include "platform/forms/form.h"

namespace qor::setup {

// Shows a page of the main window as every opener does.
void ShowPage(forms::Form& page);
// Back to the general page.
void ShowGeneralPage();
// Makes a form a page of the main window (its constructor calls it).
void MakePage(forms::Form& page);

}  // namespace qor::setup
