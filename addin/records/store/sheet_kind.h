// The kind of a sheet in the record system, from the definition tables of the system database and the
// sheets open in the active workbook. The commands and the host's event handlers dispatch on it.
#pragma once

#include <cstdint>
#include <string>

#include "addin/frame/addin_state.h"

namespace qor {

enum SheetKind : std::int16_t {
  NotRecordSheet = 0,          // none of the below
  BaseDataSheet = 1,           // a multi-column base-data table of the system database
  GroupInputSheet = 2,         // a group with input rules, its sheet and record sheet open
  GroupRecordSheet = 3,        // the record sheet of a group with input rules, the group's sheet open
  GroupDirectRecordSheet = 4,  // a group whose records are typed on its own sheet
  KeyInputSheet = 5,           // a key's input sheet, active, beside its record sheet
  KeyRecordSheet = 6,          // the record sheet of a key, with the key's sheet open
  KeyDirectRecordSheet = 7,    // a key without template whose records are typed on its own sheet
  GroupNotShown = 8,           // a group not shown, or a key whose records belong to its group
  KeyNotShown = 9,             // a key not shown, or a key input sheet that is not the active sheet
};

// The one-entry cache of the classification (AddinState): the last name recorded and its kind.
// Kinds 1 to 7 are served from it for the same name; it is emptied whenever the work-area window
// is loaded.
ClassifiedSheet& ClassifiedSheetCache();

// Classifies a name (as a rule the active sheet's) with the definitions of the given system
// database. Shows nothing and writes nothing but the cache.
SheetKind GetSheetKind(const std::string& systemDatabase, const std::string& name);

}  // namespace qor
