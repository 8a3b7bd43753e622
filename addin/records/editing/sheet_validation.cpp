/*
 * Checks the data of the active sheet and shows the outcome in a notice window. ValidateSheetData
 * finds the kind of the sheet, answers the kinds it does not check with a message, and gives the
 * others to one Validation run. A run compares the record table with the item rows, makes the
 * sheet writable, lets the passes work and reports in End. The passes and the report share
 * SheetDataFits(): it is set to true before the run, decides whether the tolerance pass follows,
 * and selects the closing caption.
 */
#include "addin/records/editing/sheet_validation.h"

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/records/editing/cell_field_check.h"
#include "addin/records/editing/row_rule_check.h"
#include "addin/records/editing/sheet_cell_checks.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_rows.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/notice.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/system/clock.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/protection.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kProgressText = "  数据校验中，请稍候……";
constexpr const char* kFitsText = "     数据符合录入要求";
constexpr const char* kDoesNotFitText = "   部分数据不符合录入要求";
constexpr const char* kChangedSettingsText = "请不要更改程序设置";
constexpr const char* kNoCheckText = "本工作表无需校验数据";
constexpr const char* kGroupMismatchText = "同一分组检查项要一致";
constexpr const char* kKeyMismatchText = "检查项不一致，请确认";

void WaitOneSecond() { sys::Clock::Instance().Advance(1000); }

// One run of the command on the active sheet.
class Validation {
 public:
  // Host and sheet are held by reference and must outlive the run; the sheet's name is copied once
  // and used for all lookups.
  Validation(xl::Application& host, xl::Worksheet& sheet, std::string system, std::string flags)
      : host_(host), sheet_(sheet), name_(sheet.Name()), system_(std::move(system)), flags_(std::move(flags)) {}
  ~Validation() {
    // However the run ends, the host paints again.
    host_.SetScreenUpdating(true);
  }

  // The two record kinds of a group, and those of a key, share one routine. The kind is passed
  // along because it decides whether the suffix is cut from the sheet name.
  void Run(SheetKind kind) {
    switch (kind) {
      case GroupInputSheet: return GroupInput();
      case GroupRecordSheet:
      case GroupDirectRecordSheet: return GroupRecords(kind);
      case KeyInputSheet: return KeyInput();
      case KeyRecordSheet:
      case KeyDirectRecordSheet: return KeyRecords(kind);
      default: return;
    }
  }

 private:
  Frm_Number_check& Notice() { return NoticeWindow(); }
  // Arms the notice's timer instead of unloading it at once, so the last caption can still be
  // read.
  void CloseNoticeLater() { Notice().Timer1.Enabled = true; }

  vb::Variant RulesOf(const std::string& table) { return QueryTableRows(system_, "", kInputRuleTable, table); }

  // The table test: the record table exists and has one column per item row. Empty when it passes.
  std::string TableFault(const std::string& key, const std::string& table, const char* mismatch) {
    const long items = RowCount(QueryTableRows(system_, "", kItemDetailTable, key));
    // The columns are kept for CheckRecordRows, which takes the width of its block from them, so
    // this test must come before it. A table without columns yields the settings text; 11 columns
    // against 12 item rows yield the caller's mismatch text.
    columns_ = GetQueryColumns(GetRecordDatabasePath(), "", table);
    if (QueryColumnCount(columns_) == 0) return kChangedSettingsText;
    if (QueryColumnCount(columns_) != items) return mismatch;
    return "";
  }
  // A sheet without input rules has nothing to check: the person is told so rather than left with
  // a notice that closes without a result.
  void NothingToCheck() {
    Notice().Unload();
    TimedMsgBox(kNoCheckText, "提示", 0, 2500);
  }
  // Called before Prepare, so a refused sheet keeps its protection unchanged.
  void Refuse(const std::string& text) {
    Notice().Unload();
    TimedMsgBox(text, "提示", forms::vbInformation, 2500);
  }

  // The sheet becomes writable for the marks; the host stops painting until the end.
  void Prepare() {
    host_.SetScreenUpdating(false);
    xl::ProtectOptions options;
    options.drawingObjects = options.contents = options.scenarios = options.allowFormattingColumns = false;
    try {
      // A refusal by the host is swallowed here, and the check goes on regardless.
      sheet_.Protect("", options);
    } catch (...) {
    }
  }

  void End() {
    // Painting resumes before the caption and the wait, so the marks are visible while the result
    // is shown. The destructor sets it again, which does no harm.
    host_.SetScreenUpdating(true);
    Notice().Label1.Caption = SheetDataFits() ? kFitsText : kDoesNotFitText;
    WaitOneSecond();
    CloseNoticeLater();
  }

  void CheckRecordRows(const std::string& key, SheetKind kind) {
    // The row count serves as the number of the last row, which holds as long as the used range
    // starts at row 1. With 10 used rows the block covers sheet rows 2 to 10, nine rows. A sheet
    // with captions alone is not walked, SheetDataFits() stays true and End reports that the data
    // fits.
    const long rows = sheet_.UsedRange().Rows().Count();
    if (rows > 1) {
      const long columns = QueryColumnCount(columns_);
      const vb::Variant block = sheet_.Range(sheet_.Cells(2, 1), sheet_.Cells(rows, columns)).Value();
      CheckRecordSheetFields(name_, key, block, flags_, kind);
      // Both passes receive the same block, read once, so they judge the same values.
      if (SheetDataFits()) CheckRowsAgainstRules(name_, key, block, flags_, kind);
    }
  }

  void GroupInput() {
    const vb::Variant rules = RulesOf(name_);
    if (RowCount(rules) == 0) return NothingToCheck();
    // The item rows belong to keys, not groups, so the group's first key stands for the whole
    // group in the table test.
    const std::string key = FirstKeyOfGroup(system_, name_);
    if (const std::string fault = TableFault(key, name_, kGroupMismatchText); !fault.empty()) return Refuse(fault);
    Prepare();
    CheckInputSheetFields(name_, key, rules, flags_, GroupInputSheet);
    if (SheetDataFits()) CheckInputSheetTolerance(name_, key, rules, GroupInputSheet);
    End();
  }

  void KeyInput() {
    const vb::Variant rules = RulesOf(name_);
    if (RowCount(rules) == 0) return NothingToCheck();
    // Table and key have the same name here. Unlike the other runs, this one writes the fault into
    // the notice itself, so the notice is not unloaded but left to its timer.
    if (const std::string fault = TableFault(name_, name_, kGroupMismatchText); !fault.empty()) {
      Notice().Label1.Caption = "   " + fault;
      WaitOneSecond();
      return CloseNoticeLater();
    }
    Prepare();
    CheckInputSheetFields(name_, name_, rules, flags_, KeyInputSheet);
    if (SheetDataFits()) CheckInputSheetTolerance(name_, name_, rules, KeyInputSheet);
    End();
  }

  void GroupRecords(SheetKind kind) {
    const std::string table =
        kind == GroupRecordSheet && vb::Right(name_, 2) == "记录" ? vb::Left(name_, vb::Len(name_) - 2) : name_;
    // Rules are looked up under the table name, after the suffix is cut, and only their number
    // matters here. This holds for both group kinds.
    if (RowCount(RulesOf(table)) == 0) return NothingToCheck();
    const std::string key = FirstKeyOfGroup(system_, table);
    if (const std::string fault = TableFault(key, table, kGroupMismatchText); !fault.empty()) return Refuse(fault);
    Prepare();
    CheckRecordRows(key, kind);
    End();
  }

  void KeyRecords(SheetKind kind) {
    std::string table = name_;
    if (kind == KeyRecordSheet && vb::Right(name_, 2) == "记录") {
      // Right, Left and Len count characters, so the two characters of 记录 are cut: 温度记录 has length
      // 4 and leaves 温度. Only this kind needs input rules to go on; a KeyDirectRecordSheet
      // proceeds straight to the table test.
      table = vb::Left(name_, vb::Len(name_) - 2);
      if (RowCount(RulesOf(table)) == 0) return NothingToCheck();
    }
    if (const std::string fault = TableFault(table, table, kKeyMismatchText); !fault.empty()) return Refuse(fault);
    Prepare();
    CheckRecordRows(table, kind);
    End();
  }

  xl::Application& host_;
  xl::Worksheet& sheet_;
  std::string name_;
  std::string system_;
  std::string flags_;
  // Filled by TableFault and read by CheckRecordRows within the same run.
  vb::Variant columns_;
};

}  // namespace

void ValidateSheetData() {
  xl::Application* host = State().HostApplication;
  if (host == nullptr || !DataFilesReachable()) return;
  std::string system;
  try {
    // A failing lookup leaves the path empty, and the command then ends without a message.
    system = GetSystemDatabasePath();
  } catch (...) {
  }
  if (system.empty()) return;
  std::string flags;
  try {
    flags = ToleranceAlertFlags();
  } catch (...) {
  }
  // A failed read and an empty setting both end up as "1111", so the passes never receive empty
  // flags.
  if (flags.empty()) flags = "1111";
  // Must be reset for each command: a false left by an earlier run would skip the tolerance pass
  // and bring up the failure caption.
  SheetDataFits() = true;

  xl::Sheet* active = host->ActiveSheet();
  if (active == nullptr) return;
  // A chart sheet holds no cells: it is refused like any sheet the record system does not know.
  SheetKind kind = NotRecordSheet;
  try {
    // If the lookup throws, the kind remains NotRecordSheet and the sheet is refused below.
    if (active->IsWorksheet()) kind = GetSheetKind(system, active->Name());
  } catch (...) {
  }
  switch (kind) {
    case NotRecordSheet:
    case GroupNotShown:
    case KeyNotShown:
      return TimedMsgBox(kNoCheckText, "提示", 0, 2500);
    case BaseDataSheet:
      return TimedMsgBox("本工作表为多列基础数据，请检查无重复数据", "提示", 0, 2500);
    default:
      break;
  }

  // The cast holds because only a worksheet can have received a kind other than NotRecordSheet,
  // and that kind has returned above.
  auto& sheet = static_cast<xl::Worksheet&>(*active);
  Frm_Number_check& notice = NoticeWindow();
  notice.Show();
  notice.Label1.Caption = kProgressText;
  try {
    // The run may unload the notice itself, as Refuse does, which is why the handler asks whether
    // it is still loaded before arming the timer.
    Validation(*host, sheet, system, flags).Run(kind);
  } catch (...) {
    // A step that fails ends the run; the host paints again (the run's scope saw to it) and the
    // notice goes away.
    if (notice.Loaded()) notice.Timer1.Enabled = true;
  }
}

}  // namespace qor
