#include "addin/input/input_sheet_commands.h"

#include <string>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/input/frm_input_single_set.h"
#include "addin/input/frm_many_set.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr long kNoticeMs = 2500;
constexpr const char* kProtected = "工作表保护，取消本次操作";
constexpr const char* kOneArea = "只能对一个选择区域进行限制输入重复值设置";

xl::Application* Host() { return State().HostApplication; }

// Protection without password over drawings, contents, scenarios and column formats: all four
// on, or all four off.
void ProtectAll(xl::Worksheet& sheet, bool on) {
  xl::ProtectOptions o;
  o.drawingObjects = o.contents = o.scenarios = o.allowFormattingColumns = on;
  sheet.Protect("", o);
}

// Only the 序号 column stays locked once the sheet is protected.
void LockColumnA(xl::Worksheet& sheet) {
  sheet.Cells().SetLocked(false);
  sheet.Columns("A:A").SetLocked(true);
}

// Opens a table on its sheet; the sheet that is active afterwards when it is the table's sheet.
// A missing table leaves another sheet active, and the user's own sheet is not touched.
xl::Worksheet* OpenTableSheet(const std::string& table) {
  const auto& open = pending::RecordStore().openTableOnSheet;
  if (open) open(table);
  xl::Application* host = Host();
  xl::Worksheet* sheet = host ? host->ActiveWorksheet() : nullptr;
  return sheet && sheet->Name() == table ? sheet : nullptr;
}

void Notice(const char* text, int style) { TimedMsgBox(text, "提示", style, kNoticeMs); }

// The active sheet and its single-area selection for a validation command; null after the
// refusing notice.
bool SelectionForValidation(xl::Range& selection) {
  xl::Application* host = Host();
  xl::Worksheet* sheet = host ? host->ActiveWorksheet() : nullptr;
  if (!sheet) return false;
  if (sheet->ProtectContents()) {
    Notice(kProtected, 0);
    return false;
  }
  selection = host->Selection();
  if (selection.IsNothing() || &selection.Parent() != sheet) return false;
  if (selection.AreasCount() > 1) {
    Notice(kOneArea, forms::vbCritical);
    return false;
  }
  return true;
}

// The switches every validation these commands add carries.
void SetCommonValidationFlags(const xl::Validation& v) {
  v.SetIgnoreBlank(true);
  v.SetInCellDropdown(true);
  v.SetIMEMode(0);
  v.SetShowInput(true);
  v.SetShowError(true);
}

}  // namespace

void OpenSingleInputRules() {
  ResumeNext([] {
    xl::Worksheet* sheet = OpenTableSheet("单列录入规则设置");
    if (!sheet) return;
    ProtectAll(*sheet, false);
    LockColumnA(*sheet);
    ProtectAll(*sheet, true);
    ShowSingleInputSetup();
  });
}

void OpenSingleInputBaseData() {
  ResumeNext([] {
    xl::Worksheet* sheet = OpenTableSheet("单列录入基础数据");
    if (!sheet) return;
    // No protection-off step: a sheet kept protected after a declined reload keeps its protection.
    LockColumnA(*sheet);
    ProtectAll(*sheet, true);
  });
}

void OpenMultiInputRules() {
  AddinState& state = State();
  state.EventsSuspended = true;
  bool opened = false;
  ResumeNext([&] {
    xl::Worksheet* sheet = OpenTableSheet("多列录入规则设置");
    if (!sheet) return;
    opened = true;
    ProtectAll(*sheet, false);
    LockColumnA(*sheet);
    ProtectAll(*sheet, true);
  });
  state.EventsSuspended = false;
  if (opened) ResumeNext([] { ShowMultiInputSetup(); });
}

void PreventDuplicateValues() {
  ResumeNext([] {
    xl::Range sel;
    if (!SelectionForValidation(sel)) return;
    if (forms::MsgBox("当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？", forms::vbYesNo,
                      "提示") != forms::vbYes)
      return;
    xl::Validation v = sel.Validation();
    v.Delete();
    const std::string formula =
        "=COUNTIF(" + sel.Address() + "," + vb::Replace(sel.Cells(1, 1).Address(), "$", "") + ")=1";
    v.Add(xl::xlValidateCustom, xl::xlValidAlertStop, xl::xlBetween, formula);
    SetCommonValidationFlags(v);
    v.SetErrorTitle("提醒：");
    v.SetErrorMessage("已有同样的值，不要重复输入！");
    v.SetInputTitle("");
    v.SetInputMessage("");
    Notice("所选区域已限制输入重复数据", 0);
  });
}

void ClearDataValidation() {
  ResumeNext([] {
    xl::Range sel;
    if (!SelectionForValidation(sel)) return;
    if (forms::MsgBox("你确定要清除当前选区的数据验证限制吗?", forms::vbYesNo, "提示") != forms::vbYes) return;
    xl::Validation v = sel.Validation();
    v.Delete();
    v.Add(xl::xlValidateInputOnly, xl::xlValidAlertStop, xl::xlBetween);
    SetCommonValidationFlags(v);
  });
}

}  // namespace qor
