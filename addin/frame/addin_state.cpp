/*
 * Holds the one process-wide state record, built at the first State() call, with its work-area
 * reset and ribbon refresh.
 */
#include "addin/frame/addin_state.h"

#include "addin/frame/xl_events.h"
#include "platform/xl/model/addin_host.h"

namespace qor {

AddinState::AddinState()
    : BatchPrintOn(RuntimeState().BatchPrintOn),
      NetworkModeOn(RuntimeState().NetworkModeOn),
      NetworkRights(RuntimeState().NetworkRights) {}
// Defined here, after xl_events.h, because destroying EventSink needs the complete XLEvents type.
AddinState::~AddinState() = default;

AddinState& State() {
  static AddinState state;
  return state;
}

void ClearWorkAreaFields() {
  AddinState& s = State();
  s.LoginPassed.clear();
  s.SystemFormStartPage.clear();
  s.Classified = {};
  RuntimeState().ClearPathCaches();
  RuntimeState().VersionStampCache.clear();
}

void InvalidateRibbon() {
  if (State().RibbonUi != nullptr) State().RibbonUi->Invalidate();
}

}  // namespace qor
