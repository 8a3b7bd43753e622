/*
 * Fills one table of function pointers with the live-input routines and passes it to the frame,
 * which can then call them without being linked against them.
 */
#include "addin/input/live_input_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/input/dynamic_list_step.h"
#include "addin/input/frm_input_movelist.h"
#include "addin/input/frm_input_reject.h"
#include "addin/input/frm_input_set.h"
#include "addin/input/frm_input_simplelist.h"
#include "addin/input/frm_input_singlemany_set.h"
#include "addin/input/input_sheet_commands.h"
#include "addin/input/live_input_step.h"

namespace qor {

void InstallLiveInputCalls() {
  pending::LiveInputCalls calls;
  calls.showInputSettings = &ShowInputSettings;
  calls.showInputAssist = &ShowInputAssist;
  calls.showSimpleList = &ShowSimpleListSetup;
  calls.openDynamicListSetup = &OpenDynamicListSetup;
  calls.showInputReject = &ShowInputReject;
  calls.unloadInputPopups = &UnloadInputPopups;
  calls.liveInputStep = &RunLiveInputStep;
  calls.dynamicListStep = &RunDynamicListStep;
  calls.openSingleInputRules = &OpenSingleInputRules;
  calls.openSingleInputBaseData = &OpenSingleInputBaseData;
  calls.openMultiInputRules = &OpenMultiInputRules;
  calls.preventDuplicateValues = &PreventDuplicateValues;
  calls.clearDataValidation = &ClearDataValidation;
  // Handed over last, once the fields above are set; a routine added to the table needs its
  // assignment before this line.
  pending::SetLiveInputCalls(calls);
}

}  // namespace qor
