/*
 * Adapts the shared rule dialog to input templates by supplying the table and folder names, the
 * message wording, a close button and a digits-only filter. OpenInputRuleSetup first puts the rule
 * table on a sheet, then shows the dialog's default instance modeless. The base class reaches this
 * code through the overridden methods; RuleSheetOpened loads the key or group and then restores
 * the saved column widths.
 */
#include "addin/records/templates/frm_data_input_set.h"

#include "addin/frame/addin_state.h"
#include "addin/records/store/column_widths.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/key_selection.h"
#include "addin/records/store/table_on_sheet.h"
#include "common/data_files_reach.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kAppTitle = "Morvel工具箱";

RuleDialogKind InputRuleKind() {
  RuleDialogKind kind;
  kind.ruleSheet = std::string(kInputRuleTable);
  kind.templateList = std::string(kInputTemplateList);
  kind.templateFolder = "录入模板";
  kind.leftKey = "inputleft";
  kind.topKey = "inputtop";
  kind.designLeft = 13770;
  kind.designTop = 6120;
  return kind;
}

// Width row i of the saved widths sets column i + 1; the width is the row's fifth field.
void ApplySavedWidths(const std::string& sheetName) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr || host->ActiveWorkbook() == nullptr) return;
  xl::Sheet* found = host->ActiveWorkbook()->FindSheet(sheetName);
  // The cast gives null both when no sheet has the name and when the sheet is not a worksheet, so
  // either case leaves the widths alone.
  auto* sheet = dynamic_cast<xl::Worksheet*>(found);
  if (sheet == nullptr) return;
  const vb::Variant widths = GetSavedColumnWidths("", sheetName);
  for (long i = 0; i < RowCount(widths); ++i)
    sheet->Columns(i + 1).SetColumnWidth(vb::Val(FieldText(FieldAt(widths, 4, i))));
}

}  // namespace

Frm_data_input_set::Frm_data_input_set() : RuleSetupDialog("Frm_data_input_set", InputRuleKind()) {
  Caption = "录入规则设置";
  SetClientSize(4635, 4665);
  Command1.Caption = "关闭";
  // The bottom row below the picture folder's box (two lines high).
  LayOut(3780);
  Command1.Move(3000, 3780, 1095, 375);
  On(Combo2, &forms::Control::KeyPress, this, &Frm_data_input_set::Combo2_KeyPress);
  On(Command1, &forms::Control::Click, this, &Frm_data_input_set::Command1_Click);
}

// Setting keyAscii to 0 swallows the keystroke: "7" passes, "a" is dropped. Return and Backspace
// arrive here as key codes too, so they must be let through by name.
void Frm_data_input_set::Combo2_KeyPress(int& keyAscii) {
  const bool passes = keyAscii == forms::vbKeyReturn || keyAscii == forms::vbKeyBack ||
                      (keyAscii >= '0' && keyAscii <= '9');
  if (!passes) keyAscii = 0;
}

void Frm_data_input_set::Command1_Click() {
  // The place is saved while the window still exists, so this must stay ahead of Unload.
  SaveWindowPlace();
  Unload();
}

void Frm_data_input_set::TellNoItemColumns() {
  forms::MsgBox("请设置项目明细规则表字段", forms::vbOKOnly + forms::vbQuestion, kAppTitle);
}

void Frm_data_input_set::TellTemplateFileMissing() {
  forms::MsgBox("请通过程序设置【" + KeyCaption() + "】对应模板", forms::vbOKOnly, kAppTitle);
}

void Frm_data_input_set::TellNoTemplateChosen() {
  forms::MsgBox("请先设置【" + KeyCaption() + "】对应模板", forms::vbOKOnly, kAppTitle);
}

void Frm_data_input_set::RuleSheetOpened(const std::string& key, const std::string& group, bool byGroup) {
  LoadChosenKey(byGroup ? group : key);
  ApplySavedWidths(Kind().ruleSheet);
}

void OpenInputRuleSetup() {
  if (!DataFilesReachable()) return;
  // The flag covers only the filling of the sheet and is lowered again before the dialog shows,
  // since a modeless dialog leaves the user free to work in the sheets.
  State().EventsSuspended = true;
  OpenTableOnSheet(std::string(kInputRuleTable));
  State().EventsSuspended = false;
  forms::DefaultInstance<Frm_data_input_set>().Show(forms::vbModeless);
}

}  // namespace qor
