/*
 * Passes host application events on to the add-in's display, record-store, validation and
 * input-list routines. The sink object registers itself with the host when constructed and takes
 * itself off when destroyed. In between, each handler first tests the shared suspension flag, so
 * add-in code that edits cells can set that flag without being called back here. Several of the
 * routines are reached through function tables whose entries may be null. Errors are swallowed
 * inside the handlers, so none passes into the host.
 */
#include "addin/frame/xl_events.h"

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/selection_file_pickers.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

bool Suspended() { return State().EventsSuspended; }

// The [sheetset] allsheetset switch of the settings file; unreadable counts as off.
bool AllSheetsSetting() {
  try {
    // Val takes the leading number of a text, so "1x" still counts as on and plain words give 0.
    return vb::Val(vb::CStr(AccessIniFile("readpart", SettingsFile(), "sheetset", "allsheetset", "0"))) == 1;
  } catch (...) {
    return false;
  }
}

// The first `count` rows of a (field, row) array: a sheet gets a saved width only for each column its
// table has.
vb::Variant FirstRows(const vb::Variant& rows, long count) {
  const vb::Array& a = rows.AsArray();
  // Dimension 2 holds the rows. With 5 saved widths and a count of 3, a lower bound of 0 gives a
  // copy of rows 0 to 2; with 3 or fewer saved, the array goes back uncut.
  if (count >= a.Count(2)) return rows;
  if (count <= 0) return {};
  vb::Array first(a.LBound(1), a.UBound(1), a.LBound(2), a.LBound(2) + count - 1);
  for (long f = a.LBound(1); f <= a.UBound(1); ++f)
    for (long r = a.LBound(2); r < a.LBound(2) + count; ++r) first(f, r) = a(f, r);
  return vb::Variant(std::move(first));
}

// [movelist] movelistcheck as a whole number; a text that is no number counts as off.
bool DynamicListsOn() {
  try {
    // CLng rounds before the comparison, so "0.6" becomes 1 and counts as on.
    return vb::CLng(AccessIniFile("readpart", SettingsFile(), "movelist", "movelistcheck", "0")) == 1;
  } catch (...) {
    return false;
  }
}

}  // namespace

XLEvents::XLEvents(xl::Application* application) : application_(application) {
  if (application_ == nullptr) return;
  application_->AddEventSink(this);
  if (application_->VersionNumber() > 11) pending::CallIfSet(pending::Kanban().applySheetDisplaySettings);
}

XLEvents::~XLEvents() {
  // The application is not owned here and is called once more, so it must outlive this object.
  if (application_ != nullptr) application_->RemoveEventSink(this);
}

void XLEvents::SheetActivate(xl::Sheet&) {
  if (Suspended()) return;
  try {
    if (State().KanbanOn && AllSheetsSetting()) {
      xl::Sheet* active = application_ != nullptr ? application_->ActiveSheet() : nullptr;
      if (active != nullptr && !active->IsWorksheet()) return;
      pending::CallIfSet(pending::Kanban().applySheetDisplaySettings);
    }
    InvalidateRibbon();
  } catch (...) {
  }
}

void XLEvents::WorkbookBeforeClose(xl::Workbook&, bool&) {
  if (Suspended()) return;
  try {
    pending::UnloadInputPopups();
  } catch (...) {
  }
  // A separate try block, so that a failed unload of the pop-ups does not cost the ribbon its
  // refresh.
  try {
    InvalidateRibbon();
  } catch (...) {
  }
}

void XLEvents::WorkbookOpen(xl::Workbook&) {
  if (Suspended()) return;
  try {
    const std::string database = GetSystemDatabasePath();
    if (database.empty() || application_ == nullptr) return;
    xl::Workbook* book = application_->ActiveWorkbook();
    xl::Sheet* sheet = application_->ActiveSheet();
    if (book != nullptr && sheet != nullptr && sheet->IsWorksheet()) {
      const pending::RecordStoreCommands& store = pending::RecordStore();
      vb::Variant widths;
      if (store.getSavedColumnWidths != nullptr) widths = store.getSavedColumnWidths(book->Name(), sheet->Name());
      if (widths.IsArray()) {
        vb::Variant columns = GetQueryColumns(database, "", sheet->Name());
        // This return leaves the whole handler, ribbon refresh included, whereas an exception ends
        // just this block and the refresh still runs.
        if (!columns.IsArray()) return;  // no table of the sheet's name
        if (store.applySavedColumnWidths != nullptr)
          store.applySavedColumnWidths(book->WorksheetNamed(sheet->Name()),
                                       FirstRows(widths, columns.AsArray().Count(2)));
      }
    }
  } catch (...) {
  }
  try {
    InvalidateRibbon();
  } catch (...) {
  }
}

void XLEvents::SheetChange(xl::Worksheet& sheet, const xl::Range& target) {
  if (Suspended()) return;
  try {
    if (!State().ValidationOn) return;
    // CountLarge, because a whole sheet of 1048576 by 16384 cells exceeds a 32-bit count.
    if (target.CountLarge() != 1) return;
    std::string value;
    try {
      value = vb::CStr(target.Value());
    } catch (...) {
      return;  // a value that cannot be read as text is not checked
    }
    if (value.empty()) return;
    if (GetSystemDatabasePath().empty()) return;
    auto check = pending::RecordStore().checkChangedCell;
    if (check != nullptr) check(sheet, target.Row(), static_cast<int>(target.Column()), value);
  } catch (...) {
  }
}

void XLEvents::SheetSelectionChange(xl::Worksheet& sheet, const xl::Range& target) {
  if (Suspended()) return;
  try {
    if (GetSystemDatabasePath().empty()) return;
    auto liveInputStep = pending::LiveInput().liveInputStep;
    if (State().LiveInputOn && liveInputStep != nullptr && !liveInputStep(sheet, target)) return;
    // The host's selection decides the cell count and goes to the file pickers, while both list
    // steps get the event's target. A selection of several cells skips the dynamic lists and goes
    // straight to the pickers.
    xl::Range selection = application_ != nullptr ? application_->Selection() : target;
    if (DynamicListsOn() && selection.CountLarge() == 1 && !pending::DynamicListStep(sheet, target)) return;
    PickFilesForSelection(sheet, selection);
  } catch (...) {
  }
}

}  // namespace qor
