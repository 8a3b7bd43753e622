// Opening a tool dialog from the ribbon: one instance per dialog class, a loaded one shown again
// rather than made twice, modal unless the dialog is one of the floating ones; nothing is passed in
// and an error while showing is swallowed.
#pragma once

#include "common/resume_next.h"
#include "platform/forms/form.h"

namespace qor::tools {

template <class Dialog>
void OpenToolDialog(int modal = forms::vbModal) {
  ResumeNext([modal] { forms::DefaultInstance<Dialog>().Show(modal); });
}

}  // namespace qor::tools
