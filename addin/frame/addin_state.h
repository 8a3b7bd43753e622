// The add-in's process-wide run-time state: one record from the loading of the add-in's code to its
// unloading. A second connection in the same process finds every field that connection does not
// reset. Nothing of it is stored as a whole. The fields the shared services use as well (network
// mode, rights, batch printing and the cached data-file paths) are kept in their run-time record
// (RuntimeState()); AddinState refers to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/runtime_state.h"
#include "platform/vb/variant.h"

namespace xl {
class Application;
class IRibbonUI;
}  // namespace xl

namespace qor {

class XLEvents;

// The one-entry cache of the sheet classification: the last name recorded and its kind (a
// SheetKind of the record store).
struct ClassifiedSheet {
  std::string ClassifiedSheetName;
  std::int16_t ClassifiedSheetKind = 0;
};

struct AddinState {
  xl::Application* HostApplication = nullptr;  // the host, from connection to disconnection
  std::unique_ptr<XLEvents> EventSink;          // the host's application event sink
  std::string HostName;                         // "WPS" or "Excel", fixed at connection
  std::string RecordOperation;                  // "保存", "查询", "修改", "删除" or empty
  std::string CurrentGroup;                     // the group chosen in Combo510
  std::string CurrentKey;                       // the key (record table) chosen in Combo511
  vb::Variant FavoriteRows;                     // rows of 收藏夹 (field, row), or Empty
  std::string ManyDataTableName;                // base-data table of the multi-column list
  std::string SingleListFieldName;              // list name (字段名) of the single-column list
  bool ManyDataFormLoaded = false;              // the multi-column pop-up list is loaded
  bool LiveInputOn = false;                     // the live-input pop-ups are switched on
  bool EventsSuspended = false;                 // host events are to be ignored
  bool& BatchPrintOn;                           // a batch print is running
  bool KanbanOn = false;                        // the kanban display is on
  bool ValidationOn = false;                    // record checks while typing are on
  xl::IRibbonUI* RibbonUi = nullptr;            // the ribbon, kept at ribbon load
  std::string LoginPassed;                      // "1" once the start-up login passed or is not needed
  std::string SystemFormStartPage;              // "2": the system page opens on its network tab
  ClassifiedSheet Classified;                   // the last sheet classified and its kind
  bool& NetworkModeOn;                          // network (shared data) mode is on
  std::string& NetworkRights;                   // six "0"/"1" characters

  AddinState();
  ~AddinState();
  AddinState(const AddinState&) = delete;
  AddinState& operator=(const AddinState&) = delete;
};

// The one record of the process.
AddinState& State();

// Empties the fields that live with the hidden work-area window (the login passed, the system page's
// start page, the classified sheet, the cached data-file paths and the version stamp), as they are
// whenever that window is loaded anew.
void ClearWorkAreaFields();

// Refreshes the whole ribbon, when one has been loaded.
void InvalidateRibbon();

}  // namespace qor
