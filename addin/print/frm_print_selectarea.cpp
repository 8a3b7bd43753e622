/*
 * Lets the user collect ranges as text entries in List1, then pastes each one as a picture down a
 * temporary sheet and prints, keeps or deletes that sheet. The entries are resolved to ranges
 * again at each use, so a sheet renamed in between makes its entry drop out. The current step and
 * the two numbered options live in the captions of hidden labels, which the click handlers write
 * and Finish reads. The temporary sheet is made at most once, either by the page setup button or
 * by Finish, and SheetAdded tells the later caller to reuse it. Picking ranges and setting up the
 * page hide the modal dialog and show it again afterwards.
 */
#include "addin/print/frm_print_selectarea.h"

#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/print/multi_area_print.h"
#include "addin/print/paper_settings_copy.h"
#include "addin/print/print_host.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/r1c1_reference.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/page_setup_dialog.h"

namespace qor {
namespace {

using print_tools::Host;
using print_tools::kAppTitle;

// ShowStep appends the step number and a space, so this text has to end where the number belongs.
constexpr const char* kCaption = "打印多选择区域向导 - 步骤 3步之 ";
constexpr double kLimit = 900;        // points: the host's limit of a linked picture
constexpr double kBlankGap = 12.75;  // points between two pictures with "在选区中添加空行"
constexpr const char* kCrLf = "\r\n";

// The list's text for an area: the sheet's name quoted (an apostrophe in it doubled, so that the
// text resolves again) and the area's absolute address.
std::string EntryText(const std::string& sheetName, const std::string& address) {
  // For a sheet named It's and the address $A$1 the result is 'It''s'!$A$1. The text carries no
  // workbook name, so it resolves only against the active workbook, which is why CheckAreas
  // refuses ranges of other workbooks.
  std::string quoted;
  for (char c : sheetName) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "'" + quoted + "'!" + address;
}

void TimedBox(const char* text) { forms::MessageBoxTimeout(text, kAppTitle, 0, 800); }

// Reads a step or option back from its hidden label. The constructor sets those captions to "0",
// so an option nobody has chosen yet reads as 0.
int Number(const forms::Label& label) { return static_cast<int>(vb::Val(label.Caption())); }

}  // namespace

// Builds all three wizard pages at once and connects the handlers last, after every caption,
// position and start value is set. No option is chosen here; Form_Load does that from the stored
// flags.
Frm_print_selectArea::Frm_print_selectArea() : Form("Frm_print_selectArea") {
  Caption = "多选择区域打印";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  SetClientSize(5850, 3765);
  forms::Font font = Font;
  font.Name = "宋体";
  font.Size = 10.5;
  SetFormFont(font);  // the window's font reaches its captions
  // The three pages share one rectangle, so exactly one of them may be visible at a time. ShowStep
  // keeps that rule.
  for (forms::PictureBox* page : {&Picture1, &Picture2, &Picture3}) {
    page->BorderStyle = 0;
    page->Move(0, 120, 5800, 3000);
  }
  const char* wizard[] = {"退出", "< 上一步", "下一步 >", "完成"};
  // The indexes are the ones Command2_Click switches on. With a step of 1200 and a width of 1000
  // the buttons start at 480, 1680, 2880 and 4080, and the last ends at 5080, inside the client
  // width of 5850.
  for (int i = 0; i < 4; ++i) {
    Command2[i].Caption = wizard[i];
    Command2[i].Move(480 + i * 1200, 3180, 1000, 375);
  }

  Label1.Caption = "本工具不设置页面分割线前提下，实现连续打印多个区域";
  Label1.Move(120, 60, 5500, 255);
  List1.Move(120, 420, 4200, 2100);
  const char* listButtons[] = {"添加", "移除"};
  for (int i = 0; i < 2; ++i) {
    Command1[i].Caption = listButtons[i];
    Command1[i].Move(4500, 420 + i * 480, 1100, 375);
  }
  Cmd_up.Caption = "上移";
  Cmd_up.Move(4500, 1380, 1100, 375);
  Cmd_down.Caption = "下移";
  Cmd_down.Move(4500, 1860, 1100, 375);
  Label4.Caption = "要打印的区域：双击可跳转到该区域";
  Label4.Move(120, 2640, 5500, 255);
  // These controls belong to the first page, so ShowStep only has to switch the page itself and
  // never the single controls.
  for (forms::Control* c : std::vector<forms::Control*>{&Label1, &List1, &Command1[0], &Command1[1], &Cmd_up,
                                                        &Cmd_down, &Label4})
    c->Container = "Picture1";

  Label5.Caption = "标注打印设置来源";
  Label5.Move(120, 60, 5500, 255);
  Frame1.Caption = "打印设置";
  Frame1.Move(120, 420, 5500, 1500);
  const char* sources[] = {"使用默认打印设置", "使用当前工作表的打印设置", "使用新的打印设置"};
  for (int i = 0; i < 3; ++i) {
    Check2[i].Caption = sources[i];
    Check2[i].Move(240, 300 + i * 360, 3600, 300);
    Check2[i].Container = "Frame1";
  }
  CheckBoxBlankRow.Caption = "在选区中添加空行";
  CheckBoxBlankRow.Value = forms::vbChecked;
  CheckBoxBlankRow.Move(240, 2100, 3000, 300);
  Command3.Caption = "页面设置";
  Command3.Move(4320, 2040, 1200, 375);
  for (forms::Control* c : std::vector<forms::Control*>{&Label5, &Frame1, &CheckBoxBlankRow, &Command3})
    c->Container = "Picture2";

  Label7.Caption = "在第一步中选择的每个区域将被拷贝并做为一个链接图片对象粘贴到一个新的临时工作表。";
  Label7.WordWrap = true;
  Label7.Move(120, 60, 5500, 510);
  Frame2.Caption = "临时工作表的动作";
  Frame2.Move(120, 720, 5500, 1500);
  const char* actions[] = {"激活工作表，但是不打印它", "打印工作表并保持", "打印工作表，然后删除"};
  for (int i = 0; i < 3; ++i) {
    Check4[i].Caption = actions[i];
    Check4[i].Move(240, 300 + i * 360, 3600, 300);
    Check4[i].Container = "Frame2";
  }
  Label7.Container = "Picture3";
  Frame2.Container = "Picture3";

  // The captions are the wizard's state, not display text. Starting at "0" matters when Form_Load
  // returns before it applies the stored options: Finish then reads source 0 and action 0, which
  // copies no page setup and prints nothing.
  for (forms::Label* hidden : {&Label6, &Label2, &Label3}) {
    hidden->Visible = false;
    hidden->Caption = "0";
  }
  forms::On(Command1, &forms::Control::Click, this, &Frm_print_selectArea::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &Frm_print_selectArea::Command2_Click);
  forms::On(Command3, &forms::Control::Click, this, &Frm_print_selectArea::Command3_Click);
  forms::On(Check2, &forms::Control::Click, this, &Frm_print_selectArea::Check2_Click);
  forms::On(Check4, &forms::Control::Click, this, &Frm_print_selectArea::Check4_Click);
  forms::On(Cmd_up, &forms::Control::Click, this, &Frm_print_selectArea::Cmd_up_Click);
  forms::On(Cmd_down, &forms::Control::Click, this, &Frm_print_selectArea::Cmd_down_Click);
  forms::On(List1, &forms::Control::DblClick, this, &Frm_print_selectArea::List1_DblClick);
}

// Shows step 1 before anything can return early, so that the dialog is usable on every path. The
// active sheet is remembered before the selection is looked at, because Command3_Click goes back
// to it and CopyOriginalPageSetup reads from it.
void Frm_print_selectArea::Form_Load() {
  ShowStep(1);
  xl::Application& app = Host();
  xl::Worksheet* active = app.ActiveWorksheet();
  if (active != nullptr) OriginalSheet = active->Self();
  xl::Range selection;
  try {
    selection = app.Selection();
  } catch (...) {
  }
  // A shape, picture or chart in place of the cells: nothing to list, no option applied.
  if (selection.IsNothing() || active == nullptr) return;
  // One refused area keeps the whole selection out of the list. The user can still add ranges by
  // hand.
  if (!CheckAreas(selection, kAppTitle)) return;
  ListMoving = false;
  // A single selected cell counts as no choice, since some cell is nearly always selected. B2:C3
  // gives one entry, and A1 together with C3 gives two, because there the number of areas is 2.
  if (app.SelectionTypeName() == "Range" && !(selection.AreasCount() == 1 && selection.Count() == 1)) {
    PrintRanges = selection;
    for (const xl::Range& area : selection.Areas()) List1.AddItem(EntryText(active->Name(), area.Address()));
  }
  SheetAdded = false;
  if (List1.ListCount() > 0) List1.ListIndex = 0;
  const MultiAreaPrintOptions options = ParseMultiAreaPrintFlags(ReadMultiAreaPrintFlags());
  CheckBoxBlankRow.Value = options.blankRow ? forms::vbChecked : forms::vbUnchecked;
  // Calling the click handlers directly takes the same path as a user's click, so the hidden
  // labels, the boxes and the page setup button agree from the start.
  Check2_Click(options.source);
  Check4_Click(options.action);
}

// Stops at the first refused area, so the user sees one message at a time. A width or height of
// exactly 900 points passes and 900.5 is refused. The title argument applies to the width message
// alone.
bool Frm_print_selectArea::CheckAreas(const xl::Range& range, const std::string& tooWideTitle) {
  const xl::Workbook* activeBook = Host().ActiveWorkbook();
  for (const xl::Range& area : range.Areas()) {
    const std::string address = area.Address();
    if (area.Width() > kLimit) {
      forms::MsgBox("选区 " + address + " 太宽了！" + kCrLf + kCrLf + "Excel对链接图片对象的宽有一定限制。",
                    forms::vbCritical, tooWideTitle);
      return false;
    }
    if (area.Height() > kLimit) {
      forms::MsgBox("选区 " + address + " 太高了！" + kCrLf + kCrLf + "Excel对链接图片对象的高有一定限制。",
                    forms::vbCritical, kAppTitle);
      return false;
    }
    // Workbooks are compared by name, not by address. A missing workbook on either side counts as
    // a refusal, and the message then shows an empty name if the area's own is the missing one.
    const xl::Workbook* book = area.Parent().Parent();
    if (book == nullptr || activeBook == nullptr || book->Name() != activeBook->Name()) {
      forms::MsgBox((book ? book->Name() : std::string()) + kCrLf + area.Parent().Name() + "!" + address + kCrLf +
                        kCrLf + "选区必须在活动工作簿内",
                    forms::vbCritical, kAppTitle);
      return false;
    }
  }
  return true;
}

// Takes a step from 1 to 3; any other value would index outside the page array. Label6 receives
// the number because Command2_Click works out the next step from it. The finish button stays
// enabled on every page.
void Frm_print_selectArea::ShowStep(int step) {
  forms::PictureBox* pages[] = {&Picture1, &Picture2, &Picture3};
  for (int i = 0; i < 3; ++i) pages[i]->Visible = i + 1 == step;
  pages[step - 1]->Move(0, 120);
  Command2[1].Enabled = step > 1;
  Command2[2].Enabled = step < 3;
  Label6.Caption = std::to_string(step);
  Caption = std::string(kCaption) + std::to_string(step) + " ";
}

// Makes three check boxes behave like option buttons and stores the chosen index in the given
// label. The index must be from 0 to 2.
void Frm_print_selectArea::ChooseOption(forms::ControlArray<forms::CheckBox>& group, int index, forms::Label& choice) {
  choice.Caption = std::to_string(index);
  // The boxes are disabled while they change: the clicks this raises end at once.
  for (int i = 0; i < 3; ++i) group[i].Enabled = false;
  // Clearing all three and then setting the chosen one also restores the tick when the user clicks
  // the box that was already ticked, which the click itself had just removed. The group therefore
  // never ends up without a choice.
  for (int i = 0; i < 3; ++i) group[i].Value = forms::vbUnchecked;
  group[index].Value = forms::vbChecked;
  for (int i = 0; i < 3; ++i) group[i].Enabled = true;
}

// The page setup button belongs to source 2, new settings, and is off for the other two sources
// and while the boxes change.
void Frm_print_selectArea::Check2_Click(int index) {
  if (!Check2[index].Enabled()) return;
  Command3.Enabled = false;
  ChooseOption(Check2, index, Label2);
  Command3.Enabled = index == 2;
}

void Frm_print_selectArea::Check4_Click(int index) {
  if (!Check4[index].Enabled()) return;
  ChooseOption(Check4, index, Label3);
}

// Finish may be started from any step, not just the last. The step tests repeat what the disabled
// buttons already enforce, so ShowStep cannot receive 0 or 4.
void Frm_print_selectArea::Command2_Click(int index) {
  const int step = Number(Label6);
  switch (index) {
    case 0:
      Unload();
      break;
    case 1:
      if (step > 1) ShowStep(step - 1);
      break;
    case 2:
      if (step < 3) ShowStep(step + 1);
      break;
    default:
      Finish();
  }
}

void Frm_print_selectArea::Command1_Click(int index) {
  if (index == 0) AddRanges();
  else RemoveEntry();
}

// The dialog hides so that the user can reach the sheet. A cancelled or failed pick leaves the
// range empty and nothing is added, but the dialog comes back in every case. Each area becomes its
// own entry, named after the sheet it lies on, and unlike in Form_Load a single cell is accepted.
void Frm_print_selectArea::AddRanges() {
  Hide();
  xl::Range picked;
  try {
    picked = Host().InputBoxRange(std::string("选中打印区域") + kCrLf + kCrLf + "支持多区域打印再一起", kAppTitle);
  } catch (...) {
  }
  if (!picked.IsNothing() && CheckAreas(picked, "")) {
    for (const xl::Range& area : picked.Areas()) {
      List1.AddItem(EntryText(area.Parent().Name(), area.Address()));
      List1.ListIndex = List1.ListCount() - 1;
    }
  }
  ResumeNext([this] { Show(forms::vbModal); });
}

// A sole entry is removed even when it is not selected; with more entries a selection is needed.
// The selection then stays at the same position or moves to the new last entry: removing index 2
// of three selects index 1.
void Frm_print_selectArea::RemoveEntry() {
  const int count = List1.ListCount();
  if (count == 0) return;
  if (count == 1) {
    List1.Clear();
    return;
  }
  const int at = List1.ListIndex();
  if (at < 0) {
    TimedBox("请选中待删除行");
    return;
  }
  List1.RemoveItem(at);
  List1.ListIndex = at < List1.ListCount() ? at : List1.ListCount() - 1;
}

void Frm_print_selectArea::Cmd_up_Click() { MoveEntry(-1); }
void Frm_print_selectArea::Cmd_down_Click() { MoveEntry(1); }

// Swaps an entry with its neighbour; by is -1 for up and 1 for down. ListMoving keeps
// List1_DblClick from jumping to a range while the list changes.
void Frm_print_selectArea::MoveEntry(int by) {
  ListMoving = true;
  const int at = List1.ListIndex();
  if (List1.ListCount() == 0) {
    TimedBox("没有录入数据");
  } else if (at < 0) {
    TimedBox(by < 0 ? "没有选中待移动行" : "没有选中移动行");
  } else if ((by < 0 && at == 0) || (by > 0 && at == List1.ListCount() - 1)) {
    TimedBox(by < 0 ? "已经是第一行了" : "已经是最后一行了");
    ResumeNext([this] { List1.SetFocus(); });
  } else {
    // The copy goes before the predecessor (after the successor) and is selected; the entry at its
    // old place goes.
    const std::string text = List1.List(at);
    // With A, B, C and B selected, up inserts at 0, giving B, A, B, C, and removes index 2; down
    // inserts at 3, giving A, B, C, B, and removes index 1. The last entry was turned away above,
    // so at + 2 never exceeds the count.
    const int insertAt = by < 0 ? at - 1 : at + 2;
    List1.AddItem(text, insertAt);
    List1.ListIndex = insertAt;
    List1.RemoveItem(by < 0 ? at + 1 : at);
    List1.ListIndex = by < 0 ? at - 1 : at + 1;
  }
  ListMoving = false;
}

// An entry that no longer resolves is passed over silently and the wizard stays open.
void Frm_print_selectArea::List1_DblClick() {
  if (ListMoving) return;
  ResumeNext([this] {
    xl::Application& app = Host();
    const xl::Range range = app.Range(List1.Text());
    xl::Goto(app, range.Parent().Name() + "!" + xl::AddressR1C1(range));
  });
}

// Reads a header only to learn whether page setup is available at all. The test comes before Hide,
// so a failure leaves the dialog where it was.
void Frm_print_selectArea::Command3_Click() {
  xl::Application& app = Host();
  try {
    (void)xl::ActivePageSetup(app).LeftHeader();
  } catch (...) {
    forms::MsgBox("不能取得页面设置对象 - 你的系统上可能没有安装打印机", forms::vbInformation, kAppTitle);
    return;
  }
  Hide();
  State().EventsSuspended = true;
  if (!SheetAdded) AddTempPrintSheet();
  // Only the sheet made here takes the page setup: without one there is nothing to set up.
  if (std::shared_ptr<xl::Worksheet> temp = TempSheet.lock()) {
    // The host's page setup dialog works on the active sheet, so the temporary sheet is activated
    // first. Screen updating is switched on again because AddTempPrintSheet leaves it off.
    ResumeNext([&] {
      temp->Activate();
      app.SetScreenUpdating(true);
      app.Dialogs(xl::xlDialogPageSetup).Show();
    });
  }
  // Goes back to the user's sheet so that later picks start there. The temporary sheet remains,
  // and Finish pastes into it with the page setup just chosen.
  ResumeNext([this] {
    if (std::shared_ptr<xl::Worksheet> original = OriginalSheet.lock()) original->Activate();
  });
  app.SetScreenUpdating(true);
  State().EventsSuspended = false;
  ResumeNext([this] { Show(forms::vbModal); });
}

// Leaves screen updating off, so each caller has to switch it on again. SheetAdded is set only
// once the sheet exists, which lets a later call try again after a failure.
void Frm_print_selectArea::AddTempPrintSheet() {
  xl::Application& app = Host();
  app.SetScreenUpdating(false);
  State().EventsSuspended = true;
  // A workbook that takes no new sheet leaves TempSheet empty: no other sheet ever stands in for it.
  ResumeNext([&] {
    xl::Worksheet& added = app.ActiveWorkbook()->AddWorksheet();
    TempSheet = added.Self();
    SheetAdded = true;
    app.ActiveWindow().SetDisplayGridlines(false);
  });
  State().EventsSuspended = false;
}

// Goes over the entries twice: first to check sizes, then to paste. A range that is too large
// therefore stops the run before this method makes a sheet, and the dialog stays open for a
// correction.
void Frm_print_selectArea::Finish() {
  xl::Application& app = Host();
  if (List1.ListCount() == 0) {
    forms::MsgBox("在第一步中你最少需要选定一个选区", forms::vbOKOnly, kAppTitle);
    ShowStep(1);
    return;
  }
  std::vector<std::string> entries;
  for (int i = 0; i < List1.ListCount(); ++i) entries.push_back(List1.List(i));
  for (const std::string& entry : entries) {
    xl::Range range;
    try {
      range = app.Range(entry);
    } catch (...) {
      continue;  // a sheet renamed or deleted since: the entry is skipped below too
    }
    const std::string address = range.Address();
    if (range.Width() > kLimit) {
      forms::MsgBox("选区 " + address + " 太宽了" + kCrLf + kCrLf + "Excel对于链接图片对象的宽度有一定限制。",
                    forms::vbCritical, kAppTitle);
      return;
    }
    if (range.Height() > kLimit) {
      forms::MsgBox("选区 " + address + " 太高了" + kCrLf + kCrLf + "Excel对于链接图片对象的高度有一定限制。",
                    forms::vbCritical, kAppTitle);
      return;
    }
  }
  if (!SheetAdded) AddTempPrintSheet();
  // The sheet is held only weakly, so this comes back empty both when none could be made and when
  // it has been deleted since.
  const std::shared_ptr<xl::Worksheet> temp = TempSheet.lock();
  if (!temp) {
    // No sheet of our own to paste into: nothing is pasted, printed or deleted.
    app.SetScreenUpdating(true);
    return;
  }
  // The paste loop fetches each new picture as the application's selected shape, so the temporary
  // sheet should be the active one by then.
  ResumeNext([&] { temp->Activate(); });
  const MultiAreaPrintOptions options{CheckBoxBlankRow.Value() == forms::vbChecked, Number(Label2), Number(Label3)};
  // Source 0 leaves the new sheet's own page setup, and source 2 keeps whatever was set through
  // Command3_Click.
  if (options.source == 1) CopyOriginalPageSetup(*temp);
  // Pictures are stacked from 1 point down. With the gap, two pictures 100 points high start at 1
  // and 113.75; without it the second starts at 101.
  double top = 1;
  const double gap = options.blankRow ? kBlankGap : 0;
  app.SetScreenUpdating(false);
  for (const std::string& entry : entries) {
    // An entry that no longer resolves gets no picture: the clipboard still holds the one before.
    ResumeNext([&] {
      const xl::Range range = app.Range(entry);
      range.Copy();
      xl::PastePicture(app, *temp, true);
      std::shared_ptr<xl::Shape> picture = app.SelectedShape();
      // Leaving here keeps top unchanged, so a failed paste makes no hole in the stack.
      if (!picture) return;
      xl::PlaceShape(*temp, *picture, 0, top, picture->width, picture->height);
      top = picture->top + picture->height + gap;
    });
  }
  // Action 0 only shows the sheet, 1 prints and keeps it, and anything else prints and deletes it.
  // Each step is guarded on its own, so a failed print does not prevent the delete.
  switch (options.action) {
    case 0:
      ResumeNext([&] { temp->Range("A1").Select(); });
      break;
    case 1:
      ResumeNext([&] { xl::PrintOut(*temp); });
      break;
    default:
      ResumeNext([&] { xl::PrintOut(*temp); });
      // Excel asks for confirmation before it deletes a sheet; with alerts off the delete runs
      // without that question.
      app.SetDisplayAlerts(false);
      ResumeNext([&] { temp->Delete(); });
      app.SetDisplayAlerts(true);
  }
  app.SetScreenUpdating(true);
  WriteMultiAreaPrintFlags(options);
  Unload();
}

// Each property is copied under its own guard, so one that the printer or host refuses does not
// stop the others. The locked pointer keeps the source sheet alive while its page setup is read.
void Frm_print_selectArea::CopyOriginalPageSetup(xl::Worksheet& temp) {
  xl::Application& app = Host();
  const std::shared_ptr<xl::Worksheet> original = OriginalSheet.lock();
  if (!original) return;
  const xl::PageSetup& from = original->PageSetup();
  // If page setup cannot be read, the user is told and the copy is skipped, but Finish goes on
  // with the temporary sheet's own settings.
  try {
    (void)xl::ActivePageSetup(app).LeftHeader();
  } catch (...) {
    forms::MsgBox(std::string("不能取得页面设置对象 -- 你的系统上可能没有安装打印机。") + kCrLf + kCrLf +
                      "将不能进行页面设置的改变。",
                  forms::vbInformation, kAppTitle);
    return;
  }
  xl::PageSetup& to = temp.PageSetup();
  // The percentages are fixed marks between groups of properties, not a measured progress.
  app.SetStatusBar("转换打印设置： 0%");
  ResumeNext([&] { to.SetLeftHeader(from.LeftHeader()); });
  ResumeNext([&] { to.SetCenterHeader(from.CenterHeader()); });
  ResumeNext([&] { to.SetRightHeader(from.RightHeader()); });
  ResumeNext([&] { to.SetLeftFooter(from.LeftFooter()); });
  app.SetStatusBar("转换打印设置：25%");
  ResumeNext([&] { to.SetCenterFooter(from.CenterFooter()); });
  ResumeNext([&] { to.SetRightFooter(from.RightFooter()); });
  ResumeNext([&] { to.SetLeftMargin(from.LeftMargin()); });
  ResumeNext([&] { to.SetRightMargin(from.RightMargin()); });
  ResumeNext([&] { to.SetTopMargin(from.TopMargin()); });
  app.SetStatusBar("转换打印设置： 50%");
  ResumeNext([&] { to.SetBottomMargin(from.BottomMargin()); });
  ResumeNext([&] { to.SetHeaderMargin(from.HeaderMargin()); });
  ResumeNext([&] { to.SetFooterMargin(from.FooterMargin()); });
  ResumeNext([&] { to.SetPrintQuality(from.PrintQuality()); });
  ResumeNext([&] { to.SetCenterHorizontally(from.CenterHorizontally()); });
  ResumeNext([&] { to.SetCenterVertically(from.CenterVertically()); });
  ResumeNext([&] { to.SetOrientation(from.Orientation()); });
  app.SetStatusBar("转换打印设置： 75%");
  CopyPaperSettings(from, to);
  app.SetStatusBar("");
}

}  // namespace qor
