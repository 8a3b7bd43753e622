/*
 * Decides for a selected cell which live-input pop-up opens beside it. RunLiveInputStep reads the
 * mode, closes the old pop-ups, and leads to the single list (modes 1 and 4), the multi-column
 * list (2 and 5) or both rule sets in turn (6). The name of the chosen source is left in the
 * shared state, as SingleListFieldName or ManyDataTableName, before the pop-up is shown. False
 * comes back when a check or an error stops the step.
 */
#include "addin/input/live_input_step.h"

#include <cmath>

#include "addin/frame/addin_state.h"
#include "addin/input/frm_input_manydata.h"
#include "addin/input/frm_input_single.h"
#include "addin/input/live_input_rules.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

Frm_input_single& SinglePopup() { return forms::DefaultInstance<Frm_input_single>(); }
Frm_input_manydata& MultiPopup() { return forms::DefaultInstance<Frm_input_manydata>(); }

// Step M: the multi-column rules of the sheet. False ends the handler.
bool MultiColumnRuleStep(xl::Worksheet& sheet, const xl::Range& target, bool unloadSingleFirst) {
  AddinState& state = State();
  const std::string system = GetSystemDatabasePath(), records = GetRecordDatabasePath();
  // Cleared first, so that an early return leaves no name from an earlier cell.
  state.ManyDataTableName.clear();
  vb::Variant rules = GetInputRulesForSheet(sheet, 5);
  // A sheet without multi-column rules is no failure, but a cell outside the areas of existing
  // rules returns false below.
  if (!rules.IsArray()) return true;
  const std::string name = FindRuleFieldForCell(rules, target, 5);
  if (name.empty()) return false;
  state.ManyDataTableName = name;
  const SheetKind kind = GetSheetKind(system, name);
  const bool recordKind = kind == KeyDirectRecordSheet || kind == GroupNotShown || kind == KeyNotShown;
  if (recordKind && !records.empty() && TableExists(records, name)) {
    // A rule of the group kind stores the group name, so a key of that group is looked up; for the
    // other kinds the name is the key.
    const std::string key = kind == GroupNotShown ? FindGroupKey(system, name) : name;
    if (key.empty()) return false;
    vb::Variant items = QueryTableRows(system, "", "项目明细规则", key);
    if (RuleCount(items) == 0) return false;
    // Each rule of this source must name one of the key's aliases; rules of another source on the
    // same sheet belong to their own key.
    rules = GetInputRulesForSheet(sheet, 5);
    for (long r = 0; r < RuleCount(rules); ++r) {
      if (RuleText(rules, 4, r) != name) continue;
      bool found = false;
      for (long i = 0; i < RuleCount(items) && !found; ++i) found = RuleText(items, 11, i) == RuleText(rules, 3, r);
      if (!found) return false;
    }
  } else {
    if (!TableExists(system, name)) return false;
    if (!LoadSingleInputBaseData(system, name, 5)) return false;
  }
  // In mode 6 the single list may have opened a moment before; it gives way once the multi-column
  // rule has passed its checks.
  if (unloadSingleFirst) SinglePopup().Unload();
  ShowMultiInputList(sheet, target, 5);
  return true;
}

}  // namespace

ScreenPoint PopupPointOf(const xl::Range& target) {
  xl::Application* host = State().HostApplication;
  xl::Window window = host->ActiveWindow();
  // Points per screen pixel: at zoom 100 and 96 dpi f is 0.75, so 48 points become 64 pixels; at
  // zoom 200 f is 0.375 and they become 128.
  const float f = static_cast<float>((100.0 / window.Zoom()) * (72.0 / forms::ScreenDpi()));
  // The top left of the cell one down and one right is the bottom right corner of the target's
  // first cell, so the pop-up opens without covering it.
  const xl::Range corner = target.Cells(1, 1).Offset(1, 1);
  ScreenPoint p;
  p.x = static_cast<long>(std::nearbyint(window.PointsToScreenPixelsX(0) + corner.Left() / f));
  p.y = static_cast<long>(std::nearbyint(window.PointsToScreenPixelsY(0) + corner.Top() / f));
  return p;
}

void ShowSingleInputList(const std::string& databasePath, xl::Worksheet& sheet, const xl::Range& target, int mode) {
  AddinState& state = State();
  state.SingleListFieldName.clear();
  vb::Variant rules = GetInputRulesForSheet(sheet, mode);
  if (!rules.IsArray()) return;
  const std::string name = FindRuleFieldForCell(rules, target, mode);
  if (name.empty() || !LoadSingleInputBaseData(databasePath, name, mode)) return;
  // Stored after the source has passed its check and before the window loads.
  state.SingleListFieldName = name;
  const ScreenPoint p = PopupPointOf(target);
  Frm_input_single& popup = SinglePopup();
  popup.Load();
  // The pop-up moves its own window: the set-up dialogs share its caption.
  forms::MoveWindow(popup, p.x, p.y, 305, 479);
  popup.Show(forms::vbModeless);
}

void ShowMultiInputList(xl::Worksheet&, const xl::Range& target, int) {
  Frm_input_manydata& popup = MultiPopup();
  const ScreenPoint p = PopupPointOf(target);
  // The point is written before the first activation, so that a new pop-up opens at the cell.
  popup.Load();
  popup.Label1.Caption = std::to_string(p.x);
  popup.Label2.Caption = std::to_string(p.y);
  popup.Show(forms::vbModeless);
}

void UnloadInputPopups() {
  SinglePopup().Unload();
  if (State().ManyDataFormLoaded) MultiPopup().Unload();
}

bool RunLiveInputStep(xl::Worksheet& sheet, const xl::Range& target) {
  try {
    AddinState& state = State();
    const std::string system = GetSystemDatabasePath();
    const int mode = GetLiveInputMode();
    if (mode < 1 || mode > 6) return true;
    // Closed before the rules are searched, so leaving a rule's area also closes its list; in mode
    // 0 the pop-ups are not touched.
    UnloadInputPopups();
    switch (mode) {
      case 1:
      case 4: ShowSingleInputList(system, sheet, target, mode); return true;
      case 2: {
        state.ManyDataTableName.clear();
        vb::Variant rules = GetInputRulesForSheet(sheet, 2);
        if (!rules.IsArray()) return false;
        const std::string name = FindRuleFieldForCell(rules, target, 2);
        if (name.empty()) return false;
        state.ManyDataTableName = name;
        if (!TableExists(system, name)) return false;
        ShowMultiInputList(sheet, target, 2);
        return true;
      }
      case 3: return true;
      case 5: return MultiColumnRuleStep(sheet, target, false);
      // Mode 6 is what remains: single rules first, then multi-column rules, and a single source
      // that cannot serve ends the step before the second part.
      default: {
        vb::Variant rules = GetInputRulesForSheet(sheet, 4);
        if (rules.IsArray()) {
          const std::string name = FindRuleFieldForCell(rules, target, 4);
          if (!name.empty()) {
            if (!LoadSingleInputBaseData(system, name, 4)) return false;
            ShowSingleInputList(system, sheet, target, 4);
          }
        }
        return MultiColumnRuleStep(sheet, target, true);
      }
    }
  } catch (...) {
    return false;
  }
}

}  // namespace qor
