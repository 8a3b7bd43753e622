/*
 * Copies one range into a new workbook and saves that as an .xlsx file in the chosen folder. The
 * option boxes are stored at each click, not at the export, and are read back when the form loads.
 * Export first settles the folder, the file name and the range, and creates the workbook only
 * after that. A failure from then on closes the new workbook unsaved and keeps the dialog open,
 * while success unloads it.
 */
#include "addin/tools/frm_celltofile.h"

#include <filesystem>

#include "addin/frame/copies_without_password.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/new_workbook_file.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "common/timed_msgbox.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr const char* kSection = "celltofile";
constexpr const char* kFlagsKey = "checkvalue";
constexpr const char* kForbidden = "\\/:*?\"<>|";
// Colours hold red in the lowest byte, so 255 is pure red.
constexpr long kRed = 255;

}  // namespace

Frm_celltofile::Frm_celltofile() : Form("Frm_celltofile") {
  tools::SetUpToolWindow(*this, "导出区域至文件");
  Text1.Locked = true;
  Text2.Locked = true;
  Check1.Caption = "保留列宽";
  Check2.Caption = "保留格式";
  Check2.Value = forms::vbChecked;
  Check3.Caption = "保留公式";
  Check3.Value = forms::vbChecked;
  Check4.Caption = "导出数据后打开文件";
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Enabled = false;  // there is no PDF export
  Command1[0].Caption = "确定";
  Command1[1].Caption = "关闭";
  const char* labels[] = {"导出区域", "文件类型", "保存路径"};
  for (int i = 0; i < 3; ++i) Label1[i].Caption = labels[i];
  Text1.BorderStyle = 0;
  Text2.BorderStyle = 0;
  // The range, the four option boxes in two rows, the file type, the save folder, the buttons.
  forms::Layout(*this)
      .Field(Label1[0], forms::Cell(Text1).Width(3600))
      .Row({Check2, Check3})
      .Row({Check1, Check4})
      .Field(Label1[1], forms::Cell(Combo1).Width(1800))
      .Field(Label1[2], forms::Cell(Text2).Width(3600))
      .Buttons({Command1[0], Command1[1]})
      .Apply();
  On(Text1, &forms::Control::Click, this, &Frm_celltofile::Text1_Click);
  On(Text2, &forms::Control::Click, this, &Frm_celltofile::Text2_Click);
  for (forms::CheckBox* box : {&Check1, &Check2, &Check3, &Check4})
    On(*box, &forms::Control::Click, this, &Frm_celltofile::Check_Click);
  On(Command1, &forms::Control::Click, this, &Frm_celltofile::Command1_Click);
}

void Frm_celltofile::Form_Load() {
  try {
    Combo1.Clear();
    Combo1.AddItem("Excel工作薄");
    Combo1.AddItem("PDF");
    Combo1.ListIndex = 0;
    // With nothing stored, the fallback unticks Check2 and Check3 too, although the constructor
    // ticked them. Only the first four digits are read.
    const std::string flags =
        vb::Trim(vb::CStr(AccessIniFile("readpart", SettingsFile(), kSection, kFlagsKey, "000000")));
    forms::CheckBox* boxes[] = {&Check1, &Check2, &Check3, &Check4};
    for (int i = 0; i < 4; ++i) {
      const char flag = i < static_cast<int>(flags.size()) ? flags[i] : ' ';
      // The values 0 to 2 are the three states of a check box. A missing digit reads as a blank
      // and throws, which leaves the remaining boxes and Text1 as they were.
      if (flag < '0' || flag > '2') throw std::invalid_argument("flags");
      boxes[i]->Value = flag - '0';
    }
    Text1.Text = Host().Selection().Address();
  } catch (...) {
  }
  // Set outside the try, so the folder is filled in even when the flags or the selection fail. The
  // closing slash is needed because Export joins folder and file name as plain text.
  Text2.Text = sys::SpecialFolder("Desktop").string() + "/";
}

void Frm_celltofile::Check_Click() {
  std::string flags;
  // The order must match the array in Form_Load, which reads the digits by position.
  for (const forms::CheckBox* box : {&Check1, &Check2, &Check3, &Check4}) flags += std::to_string(box->Value());
  AccessIniFile("write", SettingsFile(), kSection, kFlagsKey, flags);
}

void Frm_celltofile::Text1_Click() {
  Text1.Text = "";
  bool picked = false;
  try {
    const xl::Range range = tools::AskRange(*this, "选择单元格", "在Excel中选取", Host().Selection().Address());
    if (!range.IsNothing()) {
      // Set before the check for several areas, so that such a pick gets its own notice and not
      // the one for a missing choice as well.
      picked = true;
      Text1.Text = tools::RangeBoxText(range);
      if (range.AreasCount() > 1) {
        TimedMsgBox("不支持对多区域进行操作", kAppTitle, forms::vbExclamation, 2000);
        Text1.Text = "";
      }
    }
  } catch (...) {
    // An error after the pick counts as no pick, so the box is emptied and the person is told.
    picked = false;
  }
  if (!picked) {
    Text1.Text = "";
    forms::MsgBox("请选择单元格区域后再选择", forms::vbOKOnly, kAppTitle);
  }
  tools::ShowAgain(*this);
}

void Frm_celltofile::Text2_Click() {
  // Takes back the red that Export gives the box when no folder is set.
  Text2.BackColor = forms::vbWindowBackground;
  ResumeNext([this] { tools::PickFolderInto(Text2); });
}

void Frm_celltofile::Command1_Click(int index) {
  if (index == 1) {
    Unload();
    return;
  }
  Export();
}

void Frm_celltofile::Export() {
  if (Text2.Text().empty()) {
    Text2.BackColor = kRed;
    return;
  }
  // The suggested name is the range's address with its colon replaced, since a colon is forbidden
  // in file names: $A$1:$B$2 becomes $A$1-$B$2.
  const std::string name = forms::InputBox("   请输入保存文件的名称." + Combo1.Text(), "导出区域至文件",
                                           vb::Replace(Text1.Text(), ":", "-"));
  // Cancelling and leaving the name empty both end the export without a notice.
  if (name.empty()) return;
  if (name.find_first_of(kForbidden) != std::string::npos) {
    forms::MsgBox(std::string("文件名不能包含下列任何字符：") + kForbidden, forms::vbOKOnly, kAppTitle);
    return;
  }
  xl::Application& host = Host();
  // Both conditions are worked out before the loop starts, and the first that holds shows its text
  // and ends the export.
  for (const auto& [refused, text] : {std::pair{Text1.Text().empty(), "引用无效"},
                                      std::pair{tools::NamesSeveralAreas(Text1.Text()),
                                                "该功能不支持对多区域进行操作"}}) {
    if (!refused) continue;
    Hide();
    TimedMsgBox(text, kAppTitle, forms::vbCritical, 2000);
    tools::ShowAgain(*this);
    return;
  }
  // Stays null until the workbook exists, which tells the handler below whether there is one to
  // close.
  xl::Workbook* made = nullptr;
  try {
    const xl::Range range = tools::FieldRange(Text1.Text());
    // Asked before anything is copied or created, so a refusal leaves nothing to undo.
    if (!AgreeToCopiesWithoutPassword(range.Parent().Parent())) return;
    // The file is named after the sheet the range lies on, which need not be the active one.
    const std::string base = range.Parent().Name() + "!" + name;
    range.Copy();
    made = &host.Workbooks().Add();
    // Adding a workbook makes it the active one, so the active sheet is now the new, empty one.
    xl::Worksheet& sheet = *host.ActiveWorksheet();
    sheet.Paste();
    host.SetCutCopyMode(false);
    // A plain paste does not bring column widths along. The paste starts in column A, so column k
    // of the range matches column k of the sheet: D:F gives its widths to A:C.
    if (Check1.Value() == forms::vbChecked)
      for (long k = 1; k <= range.Columns().Count(); ++k)
        sheet.Columns(k).SetColumnWidth(range.Columns(k).ColumnWidth());
    // Each box does what its caption says: 保留公式 (Check3) the formulas, 保留格式 (Check2) the formats.
    tools::ApplyKeepBoxes(sheet, Check3.Value() == forms::vbChecked, Check2.Value() == forms::vbChecked);
    // The range $A$1-$B$2 on Sheet1 gives the file name Sheet1!$A$1-$B$2.xlsx.
    const std::filesystem::path file = Text2.Text() + base + ".xlsx";
    tools::SaveAsNewFile(*made, file);
    made->Save();
    sys::NoteFileWritten(file);
  } catch (const std::exception& e) {
    // An error while closing is swallowed, so the message below still reports the first failure.
    if (made != nullptr) ResumeNext([&] { made->Close(false); });
    // Declining the save is the person's own choice and gets no message.
    if (std::string(e.what()) != xl::kSaveAsDeclinedText) forms::MsgBox(e.what(), forms::vbOKOnly, kAppTitle);
    return;
  }
  if (Check4.Value() != forms::vbChecked) made->Close();
  Unload();
}

}  // namespace qor
