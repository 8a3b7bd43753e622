/*
 * Adapts the shared rule dialog to output templates, where the template's file type decides
 * whether cells can be mapped at all. OpenOutputRuleSetup puts the rule table on a sheet, sets its
 * protection and shows the dialog modeless; the base class then reaches this code through the
 * overridden methods. TemplateChosen opens or locks the cell boxes, and RefuseAdding depends on
 * the record operation held in the add-in's shared state. A hidden check box switches the lists
 * between the workbook's sheets and the stored items.
 */
#include "addin/records/templates/frm_data_output_set.h"

#include <exception>

#include "addin/frame/addin_state.h"
#include "addin/frame/shell_commands.h"
#include "addin/records/store/key_selection.h"
#include "addin/records/store/table_on_sheet.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/timed_msgbox.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kAppTitle = "Morvel工具箱";
constexpr const char* kOutputRuleTable = "输出规则设置";

RuleDialogKind OutputRuleKind() {
  RuleDialogKind kind;
  kind.ruleSheet = kOutputRuleTable;
  kind.templateList = "输出模板清单";
  kind.templateFolder = "输出模板";
  kind.leftKey = "outputleft";
  kind.topKey = "outputtop";
  return kind;
}

}  // namespace

OutputTemplateType OutputTemplateTypeOf(const std::string& templateFile) {
  // Upper-casing first makes the comparison ignore case, so "a.docx" and "A.DOCX" are both Word.
  // An extension outside the two lists, such as "xlsb", gives Other.
  const std::string extension = vb::UCase(GetFileExtension(templateFile));
  if (extension == "DOC" || extension == "DOCX" || extension == "DOCM") return OutputTemplateType::Word;
  if (extension == "XLS" || extension == "XLSM" || extension == "XLSX") return OutputTemplateType::Excel;
  return OutputTemplateType::Other;
}

Frm_data_output_set::Frm_data_output_set() : RuleSetupDialog("Frm_data_output_set", OutputRuleKind()) {
  Caption = "输出规则设置";
  // A client area of 4665 × 4590 twips inside the fixed dialog's border and caption.
  SetClientSize(4665, 4590);
  Command0.Caption = "关闭";
  LayOut(4080, 240);
  Command0.Move(3000, 4080, 1095, 375);
  Check2.Caption = "工作表";
  Check2.Move(240, 5340, 855, 255);
  Combo5.Move(1200, 5310, 3255);
  Combo5.Enabled = false;
  // Both lie below the client area and are never seen.
  Check2.Visible = false;
  Combo5.Visible = false;
  On(Command0, &forms::Control::Click, this, &Frm_data_output_set::Command0_Click);
  On(Check2, &forms::Control::Click, this, &Frm_data_output_set::Check2_Click);
}

void Frm_data_output_set::Command0_Click() { Unload(); }

void Frm_data_output_set::Form_Unload(int& /*cancel*/) {
  // "关闭" and the close box alike keep the window place.
  SaveWindowPlace();
}

void Frm_data_output_set::TellNoItemColumns() {
  forms::MsgBox("请设置项目明细规则表字段", forms::vbOKOnly, kAppTitle);
}

void Frm_data_output_set::TellTemplateFileMissing() {
  // Only the opening words depend on the network mode; the key caption and the rest of the
  // sentence are shared.
  forms::MsgBox((State().NetworkModeOn ? "请通过程序设置【" : "联网电脑未设置【") + KeyCaption() + "】对应模板",
                forms::vbOKOnly, kAppTitle);
}

void Frm_data_output_set::TellNoTemplateChosen() {
  forms::MsgBox((State().NetworkModeOn ? "请通过程序设置【" : "联网电脑未设置【") + KeyCaption() + "】输出模板",
                forms::vbOKOnly, kAppTitle);
}

void Frm_data_output_set::TemplateChosen(const std::string& templateFile) {
  // The cell text is cleared for every type, so a cell picked for the previous template, or the
  // Word notice, does not carry over to the new one.
  Text1[1].Text = "";
  switch (OutputTemplateTypeOf(templateFile)) {
    case OutputTemplateType::Word:
      // The two boxes and Command5 are locked together, as the rules of a Word template live in
      // the document. The red box carries the notice that says so.
      Text1[1].Enabled = false;
      Text1[2].Enabled = false;
      Command5.Enabled = false;
      Text1[1].BackColor = vb::RGB(255, 0, 0);
      Text1[1].Text = "请在Word模板中设置规则";
      break;
    case OutputTemplateType::Excel:
      // This undoes each setting of the Word case; a control locked there must be unlocked here
      // too, or it stays locked after switching from a Word to an Excel template.
      Text1[1].Enabled = true;
      Text1[2].Enabled = true;
      Command5.Enabled = true;
      Text1[1].BackColor = forms::vbWindowBackground;
      break;
    // The controls keep the state the previous template gave them; only the text has been cleared.
    case OutputTemplateType::Other:
      break;
  }
}

void Frm_data_output_set::RuleSheetOpened(const std::string& key, const std::string& group, bool byGroup) {
  LoadChosenKey(key);
  LoadChosenKey(byGroup ? group : key);
  // Combo1 is open only when the rules go by key; for a group it is locked.
  Combo1.Enabled = !byGroup;
}

// Returns true when adding is refused, after the user has been told, and false when the operation
// is 保存 or 修改. The dialog is hidden while the timed message shows and then comes back modeless, as
// it was opened.
bool Frm_data_output_set::RefuseAdding() {
  const std::string& operation = State().RecordOperation;
  if (operation == "保存" || operation == "修改") return false;
  Hide();
  TimedMsgBox("操作请选择【保存】或【修改】项后再进行添加", kAppTitle, 0, 2000);
  Show(forms::vbModeless);
  return true;
}

void Frm_data_output_set::Check2_Click() {
  // Combo3 is emptied here for both branches; ListSheetsAndColumns adds to it without clearing it
  // itself, so sheet names would pile up otherwise.
  Combo3.Clear();
  if (Check2.Value() == forms::vbChecked)
    ListSheetsAndColumns();
  else
    ListAllItems();
}

void Frm_data_output_set::ListSheetsAndColumns() {
  try {
    Combo4.Clear();
    Combo4.Enabled = false;
    Combo3.Enabled = true;
    Combo2.Enabled = false;
    xl::Application* host = State().HostApplication;
    // Without a host or an open workbook the boxes are already switched over, but Combo1 keeps its
    // former entries, as it is cleared only further down.
    if (host == nullptr || host->ActiveWorkbook() == nullptr) return;
    for (const auto& sheet : host->ActiveWorkbook()->Sheets()) {
      Combo3.AddItem(sheet->Name());
      Combo4.AddItem(sheet->Name());
    }
    Combo1.Clear();
    xl::Worksheet* active = host->ActiveWorksheet();
    if (active == nullptr) return;
    // Cells(1, i) counts from the corner of the used range, while the letters must name the
    // sheet's own column. With a used range starting at column C (3), i = 1 gives 3 + 1 - 1 = 3,
    // so the entry reads "heading(C)".
    const xl::Range used = active->UsedRange();
    const long columns = used.Columns().Count();
    for (long i = 1; i <= columns; ++i)
      Combo1.AddItem(vb::CStr(used.Cells(1, i).Value()) + "(" + xl::ColumnLetters(used.Column() + i - 1) + ")");
    // An empty list has no entry 0 to select, hence the check.
    if (Combo1.ListCount() > 0) Combo1.ListIndex = 0;
  } catch (const std::exception&) {
    // A host error ends the listing where it stands.
  }
}

void Frm_data_output_set::ListAllItems() {
  // Reverses the enabling done by ListSheetsAndColumns and empties the lists first, so a missing
  // database or a failed read leaves them blank rather than showing sheet names as items.
  Combo3.Enabled = false;
  Combo2.Enabled = true;
  Combo1.Clear();
  Combo2.Clear();
  Combo4.Clear();
  Combo4.Enabled = true;
  try {
    const std::string systemDatabase = GetSystemDatabasePath();
    if (systemDatabase.empty()) return;
    // Without titles the user is told and the record list is not read.
    if (!FillTitleList(systemDatabase, false)) {
      TellNoItemColumns();
      return;
    }
    FillRecordList(systemDatabase, "");
  } catch (const std::exception&) {
  }
}

void OpenOutputRuleSetup() {
  if (!DataFilesReachable()) return;
  State().EventsSuspended = true;
  OpenTableOnSheet(kOutputRuleTable);
  // The protection applies to the sheet just opened, so it follows OpenTableOnSheet, and both run
  // while the event flag is raised.
  ProtectSheetColumnB(false);
  State().EventsSuspended = false;
  forms::DefaultInstance<Frm_data_output_set>().Show(forms::vbModeless);
}

}  // namespace qor
