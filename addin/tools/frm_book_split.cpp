/*
 * Lists the sheets of the active workbook, lets the person move some of them to a second list, and
 * writes each chosen sheet to an .xlsx file of its own in one folder. The confirm button first
 * makes sure of the folder and of the person's consent, then hands over to the split, which works
 * through the second list from top to bottom. Copying a sheet changes which workbook is active, so
 * the split goes back to its source by name on each pass. The first failure ends the run and keeps
 * the dialog open.
 */
#include "addin/tools/frm_book_split.h"

#include <filesystem>

#include "addin/frame/copies_without_password.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/new_workbook_file.h"
#include "addin/tools/sheet_extent.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/system/files.h"
#include "platform/system/shell.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;

namespace {

void TellCancelled(const std::string& name) {
  TimedMsgBox("【" + name + "】工作簿已打开，本次工作簿拆分取消", "提示", 0, 3500);
}

}  // namespace

Frm_book_split::Frm_book_split() : Form("Frm_book_split") {
  tools::SetUpToolWindow(*this, "拆分工作薄");
  tools::LayOutChooser(List1, List2, Command2);
  Text1.Locked = true;
  Command3.Caption = "-";
  tools::SetUpKeepBoxes(Check1, Check2);
  Command1[0].Caption = "拆分";
  Command1[1].Caption = "关闭";
  const char* labels[] = {"工作表列表", "待拆分工作表", "存放路径"};
  for (int i = 0; i < 3; ++i) Label1[i].Caption = labels[i];
  Text1.BorderStyle = 0;
  forms::Layout layout(*this);
  tools::ChooserListRows(layout, Label1[0], List1, Label1[1], List2);
  tools::ChooserButtonRows(layout, Text2, Command2);
  layout.Field(Label1[2], {forms::Cell(Text1).Stretch(), forms::Cell(Command3).Width(375)})
      .Row({Check1, Check2})
      .Buttons({Command1[0], Command1[1]})
      .Apply();
  On(Command1, &forms::Control::Click, this, &Frm_book_split::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_book_split::Command2_Click);
  On(Command3, &forms::Control::Click, this, &Frm_book_split::Command3_Click);
}

void Frm_book_split::Form_Load() {
  // Nothing is chosen yet when the dialog opens; the chooser was given this button together with
  // the lists.
  Command1[0].Enabled = false;
  ResumeNext([this] {
    xl::Workbook* book = Host().ActiveWorkbook();
    if (book == nullptr) return;
    for (const auto& sheet : book->Sheets()) List1.AddItem(sheet->Name());
    std::string folder = book->Path();
    // An empty path must stay empty: with a slash added it would become "/" and pass the empty
    // check in Command1_Click.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Text1.Text = folder;
  });
}

void Frm_book_split::Command2_Click(int index) { chooser_.Click(index); }

void Frm_book_split::Command3_Click() {
  ResumeNext([this] { tools::PickFolderInto(Text1); });
}

void Frm_book_split::Command1_Click(int index) {
  if (index == 1) {
    Unload();
    return;
  }
  std::string folder = Text1.Text();
  if (folder.empty()) {
    forms::MsgBox("请选择保存路径！", forms::vbInformation, "提示");
    return;
  }
  // Consent is asked before the folder is made, so a refusal leaves no new folder behind.
  if (!AgreeToCopiesWithoutPassword(Host().ActiveWorkbook())) return;
  if (!tools::MakeFolderPath(folder)) return;
  // The split joins folder and sheet name directly, so "/a/b" has to become "/a/b/" first.
  if (folder.back() != '/') folder += '/';
  Text1.Text = folder;
  if (!SplitChosenSheets(folder)) return;
  Unload();
  TimedMsgBox("工作薄拆分完毕！", tools::kAppTitle, 0, 2000);
  ResumeNext([&] { sys::ShellExecute("open", folder); });
}

bool Frm_book_split::SplitChosenSheets(const std::string& folder) {
  xl::Application& host = Host();
  host.SetScreenUpdating(false);
  xl::Workbook* active = host.ActiveWorkbook();
  const std::string sourceName = active != nullptr ? active->Name() : "";
  const bool keepFormulas = Check1.Value() == forms::vbChecked;
  const bool keepFormats = Check2.Value() == forms::vbChecked;
  // Declared outside the try block so that the handler can name the sheet at which the run
  // stopped.
  std::string current;
  try {
    for (int i = 0; i < List2.ListCount(); ++i) {
      current = List2.List(i);
      xl::Workbook& source = host.Workbooks().Item(sourceName);
      source.Activate();
      xl::Sheet& chosen = source.SheetNamed(current);
      // The cast below is valid for a worksheet only; the throw sends a chart sheet to the same
      // handler as a failed save.
      if (!chosen.IsWorksheet()) throw xl::HostError("a chart sheet has no cells to split");
      auto& sheet = static_cast<xl::Worksheet&>(chosen);
      // An empty sheet is passed over without a file or a message, and the run still counts as a
      // success.
      if (tools::HoldsNothing(sheet)) continue;
      // The host cannot select a hidden sheet: the run ends with that sheet named.
      if (sheet.Visible() != xl::xlSheetVisible) throw xl::HostError("the sheet is hidden");
      sheet.Select();
      // A copy without a target lands in a new workbook that becomes the active one, which is why
      // the next line takes the active workbook.
      sheet.Copy();
      xl::Workbook& made = *host.ActiveWorkbook();
      const std::filesystem::path file = folder + current + ".xlsx";
      tools::SaveAsNewFile(made, file);
      tools::ApplyKeepBoxes(*host.ActiveWorksheet(), keepFormulas, keepFormats);
      // The keep boxes change the copy after its file was first written, so a second save is
      // needed to bring those changes into the file.
      made.Save();
      sys::NoteFileWritten(file);
      made.Close(false);
    }
    host.Workbooks().Item(sourceName).Activate();
  } catch (const std::exception&) {
    // The copy of a failed save stays open, as the host leaves it; the person's workbook is the
    // active one again, so that what the person saves next is that workbook.
    ResumeNext([&] { host.Workbooks().Item(sourceName).Activate(); });
    host.SetScreenUpdating(true);
    // A folder that takes no file is the cause, not an open workbook: the person hears which.
    if (sys::IsMarkedReadOnly(folder))
      TimedMsgBox("文件夹 " + folder + " 不能写入，本次工作簿拆分取消", "提示", 0, 3500);
    else
      TellCancelled(current);
    // Files finished in earlier passes stay in the folder.
    return false;
  }
  host.SetScreenUpdating(true);
  return true;
}

}  // namespace qor
