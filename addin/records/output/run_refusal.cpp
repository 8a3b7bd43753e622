/*
 * Clears the screen state before the box, which holds the caller until it is answered; stopping
 * the run is left to the caller's return value.
 */
#include "addin/records/output/run_refusal.h"

#include "addin/frame/addin_state.h"
#include "common/notice.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"

namespace qor {

void RefuseOutputRun(std::string_view message) {
  if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(true);
  if (NoticeWindow().Loaded()) NoticeWindow().Unload();
  forms::MsgBox(message, forms::vbOKOnly, kOutputTitle);
}

}  // namespace qor
