/*
 * Collects what a print run with repeated title rows needs and hands it to PrintWithTitleRows.
 * Each pick is kept twice: as readable text in Text2 and as row numbers in the hidden Text1 boxes,
 * which ReadTitleRowSettings later turns into settings_. Form_Load adds the first page's last row
 * and the page count, without which the run has no measure of the pages. The pickers hide the
 * modal dialog and must show it again on every way out.
 */
#include "addin/print/frm_print_title.h"

#include <optional>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/print/print_host.h"
#include "addin/print/printer_check.h"
#include "addin/frame/picked_sheet.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/pagination.h"

namespace qor {
namespace {

using print_tools::Host;

constexpr const char* kNote =
    "注意：\r\n"
    "   1）顶端标题：用鼠标选择顶端标题区域；\r\n"
    "   2) 底端标题：用鼠标选择底端标题区域(可选)；\r\n"
    "   3）逐页预览：可以选择继续预览还是打印；\r\n"
    "   4）连续打印：可以一次打印所有页；\r\n"
    "   5）操作在临时表，完成自动删除，不影响原数据\r\n";
// Serves both as a list entry and as the text that Run compares with, so the two uses have to
// share this one constant.
constexpr const char* kWithTotal = "第1页，共？页";

// The rows a pick names: its first row and the last row of its first area.
std::string RowsText(long first, long last) { return "$" + std::to_string(first) + ":$" + std::to_string(last); }

}  // namespace

// A check that throws counts as refused, because ready is still false then. Once the check has
// passed the result is true, even if the dialog itself fails.
bool ShowPrintTitle() {
  bool ready = false;
  ResumeNext([&] { ready = CheckPrinterReady(); });
  if (!ready) return false;
  ResumeNext([] {
    Frm_print_title dialog;
    dialog.Show(forms::vbModal);
  });
  return true;
}

Frm_print_title::Frm_print_title() : Form("Frm_print_title") {
  Caption = "标题打印";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  Width = 5600;
  Height = 4500;
  Label1.Caption = "顶端标题行";
  Label1.Move(240, 240, 1100, 255);
  Text2[0].Move(1400, 200, 3800, 300);
  Label2.Caption = "底端标题行";
  Label2.Move(240, 660, 1100, 255);
  Text2[3].Move(1400, 620, 3800, 300);
  Label3.Caption = "显示位置";
  Label3.Move(240, 1080, 1100, 255);
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Move(1400, 1040, 1300, 300);
  Label4.Caption = "页脚格式";
  Label4.Move(2800, 1080, 900, 255);
  Combo2.Style = forms::vbComboDropdownList;
  Combo2.Move(3700, 1040, 1500, 300);
  // These boxes are filled only by picking: a click opens the range box and typing is blocked.
  // Text2 has no index 2, hence the explicit list.
  for (int i : {0, 3}) Text2[i].Locked = true;
  Text2[1].MultiLine = true;
  Text2[1].Locked = true;
  Text2[1].Enabled = false;
  Text2[1].Text = kNote;
  Text2[1].Move(240, 1500, 4960, 1800);
  // The hidden boxes hold, by index, the top title's first and last row, the first page's last
  // row, and the bottom title's first and last row.
  for (int i = 0; i <= 4; ++i) Text1[i].Visible = false;
  const char* buttons[] = {"退出", "预览", "打印"};
  // Positions follow the button index, not the order on screen: preview stands left, print in the
  // middle, and exit, index 0, on the right.
  const long lefts[] = {3900, 1000, 2450};
  for (int i = 0; i < 3; ++i) {
    Command1[i].Caption = buttons[i];
    Command1[i].Move(lefts[i], 3500, 1215, 375);
  }
  Command1[1].Enabled = false;
  Command1[2].Enabled = false;
  On(Text2, &forms::Control::Click, this, &Frm_print_title::Text2_Click);
  On(Text1, &forms::Control::KeyPress, this, &Frm_print_title::Text1_KeyPress);
  On(Command1, &forms::Control::Click, this, &Frm_print_title::Command1_Click);
}

// Fills both combo boxes before it returns for a missing sheet, so that they have a selection in
// any case.
void Frm_print_title::Form_Load() {
  xl::Application* app = State().HostApplication;
  // A chart sheet has no rows to take titles from: the dialog opens without them.
  xl::Worksheet* sheet = app != nullptr ? app->ActiveWorksheet() : nullptr;
  if (sheet != nullptr) {
    // The view and the page order are left so afterwards.
    ResumeNext([&] { app->ActiveWindow().SetView(xl::xlPageBreakPreview); });
    ResumeNext([&] { sheet->PageSetup().SetOrder(xl::xlOverThenDown); });
  }
  for (const char* place : {"不显示", "左", "中", "右"}) Combo1.AddItem(place);
  Combo1.ListIndex = 0;
  for (const char* form : {"第1页", kWithTotal}) Combo2.AddItem(form);
  Combo2.ListIndex = 0;
  if (sheet == nullptr) return;
  ResumeNext([&] {
    // The first break's row less one is the last row of page 1: a break at row 51 gives 50. A
    // sheet without breaks leaves the box empty, and the run buttons then stay disabled.
    const std::vector<xl::PageBreak> breaks = xl::HPageBreaks(*sheet);
    if (!breaks.empty()) Text1[2].Text = std::to_string(breaks.front().at - 1);
  });
  // Excel's old macro function returns the number of pages the active sheet prints on. If it
  // fails, the total remains 0.
  ResumeNext([&] { totalPages_ = vb::CLng(app->ExecuteExcel4Macro("GET.DOCUMENT(50)")); });
}

void Frm_print_title::Text2_Click(int index) {
  if (index == 0) PickTopTitle();
  else if (index == 3) PickBottomTitle();
}

namespace {

// The host's range box with the current selection as its default; none when the box was cancelled
// or the selection is no range (then the box is not shown).
std::optional<xl::Range> PickRows(const char* prompt, const char* title) {
  std::optional<xl::Range> picked;
  ResumeNext([&] {
    xl::Application& app = Host();
    // A selected drawing object has no address to offer.
    const xl::Range selection = app.Selection();
    if (selection.IsNothing()) return;
    const std::string current = selection.Address();
    xl::Range range = app.InputBoxRange(prompt, title, current);
    if (!range.IsNothing()) picked = range;
  });
  return picked;
}

void RefuseAreas() { TimedMsgBox("请只选择一个区域", "提示", forms::vbOKOnly, 2000); }

}  // namespace

// Nothing is stored until all checks have passed, so a cancelled or refused pick leaves an earlier
// top title in place.
void Frm_print_title::PickTopTitle() {
  Hide();
  const std::optional<xl::Range> picked = PickRows("选择顶端标题行，如$1:$1或者$1:$2等", "选择顶端标题");
  // The title rows are rows of the sheet printed, the active one.
  if (!picked || RefusedOffActiveSheet(*picked)) return Show(forms::vbModal);
  if (picked->AreasCount() > 1) {
    RefuseAreas();
    return Show(forms::vbModal);
  }
  // A pick of $1:$2 starts at row 1 and has 2 rows, so last is 1 + 2 - 1 = 2 and the text becomes
  // $1:$2.
  const long first = picked->Row(), last = first + picked->Rows().Count() - 1;
  if (first != 1) {
    TimedMsgBox("顶端标题行须从第一行开始", "提示", forms::vbOKOnly, 2000);
    return Show(forms::vbModal);
  }
  Text2[0].Text = RowsText(first, last);
  Text1[0].Text = std::to_string(first);
  Text1[1].Text = std::to_string(last);
  EnableRunButtons();
}

void Frm_print_title::PickBottomTitle() {
  Hide();
  const std::optional<xl::Range> picked = PickRows("选择底端标题行，如$1:$1或者$1:$2等", "选择底端标题");
  if (!picked || RefusedOffActiveSheet(*picked)) return Show(forms::vbModal);
  ResumeNext([&] { Text2[3].Text = xl::SheetReference(picked->Parent().Name(), picked->Address()); });
  if (picked->AreasCount() > 1) {
    RefuseAreas();
    return Show(forms::vbModal);
  }
  // Unlike the top title, this block may start at any row: rows 48 to 50 give first 48, a count of
  // 3 and last 50.
  const long first = picked->Row(), last = first + picked->Rows().Count() - 1;
  Text2[3].Text = RowsText(first, last);
  Text1[3].Text = std::to_string(first);
  Text1[4].Text = std::to_string(last);
  EnableRunButtons();
}

// Both run buttons need a top title, a bottom title and the first page's last row.
void Frm_print_title::EnableRunButtons() {
  // A pick made second completes the set, whichever title came first. The buttons are set before
  // Show, because a modal Show does not return until the dialog is left.
  const bool ready = !Text2[0].Text().empty() && !Text2[3].Text().empty() && !Text1[2].Text().empty();
  Command1[1].Enabled = ready;
  Command1[2].Enabled = ready;
  Show(forms::vbModal);
}

// Lets through digits, backspace (8) and Enter (13); setting the code to 0 discards any other key.
void Frm_print_title::Text1_KeyPress(int, int& keyAscii) {
  const bool digit = keyAscii >= '0' && keyAscii <= '9';
  if (!digit && keyAscii != 8 && keyAscii != 13) keyAscii = 0;
}

// Checks and converts all five values before it touches settings_, so a missing one leaves the
// settings as they were. bReady_ is cleared first and set last, so every early return counts as
// not ready.
void Frm_print_title::ReadTitleRowSettings() {
  bReady_ = false;
  double values[5] = {};
  for (int i = 0; i <= 4; ++i) {
    const vb::Variant text(Text1[i].Text());
    if (Text1[i].Text().empty() || !vb::IsNumeric(text)) {
      forms::MsgBox("请正确、完整填写所需的信息。", forms::vbInformation + forms::vbOKOnly, "设置提示");
      return;
    }
    values[i] = vb::CDbl(text);
  }
  settings_.titleBegin = values[0];
  settings_.titleEnd = vb::CLng(vb::Variant(values[1]));
  settings_.pageBreak = vb::CLng(vb::Variant(values[2]));
  settings_.footerBegin = values[3];
  settings_.footerEnd = vb::CLng(vb::Variant(values[4]));
  bReady_ = true;
}

// The combo index is passed on as the footer's place: 0 for none, then 1 left, 2 centre and 3
// right.
void Frm_print_title::Run(bool print, bool preview) {
  settings_.footerPlace = Combo1.ListIndex();
  settings_.footerWithTotal = Combo2.Text() == kWithTotal;
  ResumeNext([&] { PrintWithTitleRows(Host(), settings_, print, preview, totalPages_); });
}

// Index 1 previews and index 2 prints; exactly one of the two flags given to Run is true. Run
// catches its own failures, so the event flag is reset afterwards. The dialog closes in every
// case, also when a value was missing.
void Frm_print_title::Command1_Click(int index) {
  if (index == 0) {
    Unload();
    return;
  }
  State().EventsSuspended = true;
  ReadTitleRowSettings();
  if (index == 1) Hide();
  if (bReady_) Run(index == 2, index == 1);
  State().EventsSuspended = false;
  Unload();
}

}  // namespace qor
