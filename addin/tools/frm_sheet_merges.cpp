/*
 * Stacks the rows of chosen worksheets of the active workbook on one target sheet, block below
 * block. Form_Load lists the worksheets, the chooser works on the two lists, and Command1_Click
 * checks the active workbook and the footer count before it calls Merge, which takes the names in
 * List2 in order. Merge sets the busy flag and turns screen updating off but restores neither;
 * Command1_Click does that whether Merge returns or throws.
 */
#include "addin/tools/frm_sheet_merges.h"

#include <algorithm>

#include "addin/frame/addin_state.h"
#include "addin/tools/block_stack.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/sheet_extent.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/layout.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

Frm_sheet_Merges::Frm_sheet_Merges() : Form("Frm_sheet_Merges") {
  tools::SetUpToolWindow(*this, "工作表合并");
  Text1.Locked = true;
  Command3.Caption = "-";
  tools::LayOutChooser(List1, List2, Command2);
  Combo1.Style = forms::vbComboDropdownList;
  Combo2.Style = forms::vbComboDropdownList;
  // The position of a caption fixes the meaning of its box: Merge asks Ticked(0) to Ticked(3) by
  // index, so captions and those tests must change together. The rows laid out below show the
  // boxes in another order.
  const char* captions[] = {"追加[表名]列", "保留公式", "保留格式", "生成新工作表"};
  for (int i = 0; i < 4; ++i) {
    Check2[i].Caption = captions[i];
    Check2[i].Value = forms::vbChecked;
  }
  Command1[0].Caption = "合并";
  Command1[1].Caption = "关闭";
  const char* frames[] = {"路径", "依据", "选项"};
  for (int i = 0; i < 3; ++i) Frame1[i].Caption = frames[i];
  const char* labels[] = {"路径", "工作表列表", "待合并工作表", "表头标题行数", "表尾标题行数"};
  for (int i = 0; i < 5; ++i) Label1[i].Caption = labels[i];
  Text1.BorderStyle = 0;
  Text2.BorderStyle = 0;
  // Three framed groups from top to bottom, the buttons below them.
  forms::Layout(*this)
      .Group(Frame1[0],
             [&](forms::Layout& path) {
               path.Field(Label1[0], {forms::Cell(Text1).Stretch(), forms::Cell(Command3).Width(375)});
             })
      .Group(Frame1[1],
             [&](forms::Layout& lists) {
               tools::ChooserListRows(lists, Label1[1], List1, Label1[2], List2);
               tools::ChooserButtonRows(lists, Text2, Command2);
             })
      .Group(Frame1[2],
             [&](forms::Layout& options) {
               options.Row({Label1[3], forms::Cell(Combo1).Width(900), Label1[4], forms::Cell(Combo2).Width(900)})
                   .Row({Check2[1], Check2[2]})
                   .Row({Check2[0], Check2[3]});
             })
      .Buttons({Command1[0], Command1[1]})
      .Apply();
  On(Command1, &forms::Control::Click, this, &Frm_sheet_Merges::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_sheet_Merges::Command2_Click);
  On(Command3, &forms::Control::Click, this, &Frm_sheet_Merges::Command3_Click);
}

void Frm_sheet_Merges::Form_Load() {
  ResumeNext([this] {
    xl::Workbook* book = Host().ActiveWorkbook();
    Text1.Text = book->FullName();
    List1.Clear();
    List2.Clear();
    // Only worksheets can be merged. A chart sheet is announced and left out, and a sheet of
    // another kind is left out without a message.
    for (const auto& sheet : book->Sheets()) {
      if (sheet->IsWorksheet())
        List1.AddItem(sheet->Name());
      else if (sheet->Type() == xl::xlChart)
        forms::MsgBox(sheet->Name() + "是一个图表工作表。", forms::vbOKOnly);
    }
  });
  tools::FillRowCounts(Combo1, 1);
  tools::FillRowCounts(Combo2, 0);
  Check2[3].Value = forms::vbChecked;
}

bool Frm_sheet_Merges::Ticked(int index) const { return Check2[index].Value() == forms::vbChecked; }

void Frm_sheet_Merges::Command2_Click(int index) { chooser_.Click(index); }

// "-": another workbook is opened and the dialog comes back on the workbook that is active then.
void Frm_sheet_Merges::Command3_Click() {
  Unload();
  forms::FileDialogRequest request;
  const std::vector<std::string> picked = forms::PickFiles(request);
  if (!picked.empty()) {
    try {
      Host().Workbooks().Open(picked.front()).Activate();
    } catch (const std::exception& e) {
      forms::MsgBox(e.what(), forms::vbOKOnly, kAppTitle);
    }
  }
  // Reached after a successful open, an empty pick and a reported open failure alike, so the
  // person gets the dialog back in each case.
  Show(forms::vbModal);
}

void Frm_sheet_Merges::Command1_Click(int index) {
  if (index == 1) {
    Unload();
    return;
  }
  if (List2.ListCount() == 0) return;
  xl::Application& host = Host();
  const std::string full = Text1.Text();
  // Cuts the folder off: "/data/book.xlsx" has its last slash at 5, so the name starts at 6 and is
  // "book.xlsx". A text without a slash is taken whole.
  const std::string name = full.substr(full.rfind('/') == std::string::npos ? 0 : full.rfind('/') + 1);
  // Merge looks the listed names up in whatever workbook is active at that moment, so it must
  // still be the one the lists were filled from.
  if (host.ActiveWorkbook() == nullptr || name != host.ActiveWorkbook()->Name()) {
    forms::MsgBox("请选中" + name + "工作薄再进行合并！", forms::vbOKOnly, "提示");
    return;
  }
  // The footer count is tested before Merge starts, while no sheet has been added or changed yet.
  const long f = static_cast<long>(vb::Val(Combo2.Text()));
  if (const std::string shorter = SheetShorterThanFooter(f); !shorter.empty()) {
    forms::MsgBox("表尾标题行数" + std::to_string(f) + "多于工作表“" + shorter + "”的行数，请重新设置后再合并",
                  forms::vbOKOnly + forms::vbExclamation, kAppTitle);
    return;
  }
  std::string stopped;
  try {
    stopped = Merge();
  } catch (const std::exception& e) {
    // Blocks placed before the failure are not taken back; only the flag and the screen are
    // restored here.
    host.SetScreenUpdating(true);
    State().EventsSuspended = false;
    forms::MsgBox("工作表合并失败：" + std::string(e.what()), forms::vbOKOnly, kAppTitle);
    return;
  }
  host.SetScreenUpdating(true);
  State().EventsSuspended = false;
  Unload();
  // A stop at the sheet's last row is no exception: the earlier blocks are on the target, and the
  // dialog is already closed when the message comes.
  if (!stopped.empty()) {
    forms::MsgBox("工作表合并未完成：" + stopped, forms::vbOKOnly + forms::vbExclamation, kAppTitle);
    return;
  }
  TimedMsgBox("工作表合并完毕！", kAppTitle, 0, 2000);
}

// Names that are not found as worksheets and sheets that hold nothing are passed over, the latter
// because Merge skips them as well.
std::string Frm_sheet_Merges::SheetShorterThanFooter(long f) const {
  xl::Workbook* book = Host().ActiveWorkbook();
  if (book == nullptr) return "";
  for (int i = 0; i < List2.ListCount(); ++i) {
    auto* sheet = dynamic_cast<xl::Worksheet*>(book->FindSheet(List2.List(i)));
    if (sheet != nullptr && !tools::HoldsNothing(*sheet) && !tools::FooterFits(tools::LastUsedRow(*sheet), f))
      return sheet->Name();
  }
  return "";
}

std::string Frm_sheet_Merges::Merge() {
  xl::Application& host = Host();
  State().EventsSuspended = true;
  xl::Workbook& book = *host.ActiveWorkbook();
  // The target is read from ActiveWorksheet next, so this relies on AddWorksheet leaving the new
  // sheet active. Without the tick the rows go onto the sheet that is active already.
  if (Ticked(3)) book.AddWorksheet();
  xl::Worksheet* target = host.ActiveWorksheet();
  if (target == nullptr) throw xl::HostError("请选择一个工作表再进行合并");
  host.SetScreenUpdating(false);
  const long h = static_cast<long>(vb::Val(Combo1.Text()));
  const long f = static_cast<long>(vb::Val(Combo2.Text()));
  const bool valuesOnly = !Ticked(1) && !Ticked(2);
  long lastRow = 1;
  tools::LabelColumn names;
  tools::PlacedCells merged;
  std::string stopped;
  for (int i = 0; i < List2.ListCount() && stopped.empty(); ++i) {
    xl::Worksheet& source = book.WorksheetNamed(List2.List(i));
    // The target may be in the list itself and must not be copied onto itself.
    if (&source == target || source.Name() == target->Name() || tools::HoldsNothing(source)) continue;
    // Rows are unhidden before the extent is measured and the block copied; they are not hidden
    // again afterwards.
    source.Cells().EntireRow().SetHidden(false);
    const long s = tools::LastUsedRow(source);
    const long w = tools::LastUsedColumn(source);
    lastRow = std::max(lastRow, tools::LowestFilledRow(*target));
    // The header rows come along only while the target is filled no lower than row 1. With h = 2
    // and an empty target the first block is first; once rows reach 40, lastRow is 40 and later
    // blocks are not. With h = 0 it is never true.
    const bool first = lastRow == 1 && h > 0;
    const long at = tools::NextBlockRow(*target, lastRow, f);
    bool placed = false;
    try {
      placed = tools::PlaceBlock(source, *target, first, at, h, s, w, valuesOnly, merged);
    } catch (const tools::BlockPastLastRow& stop) {
      // The text set here ends the loop through its condition, so no later sheet is placed after a
      // gap.
      stopped = tools::PastLastRowText(source.Name(), stop);
      continue;
    }
    if (!Ticked(0)) continue;
    // Measured after the block was placed, so its columns count: with 5 as the last used column
    // the names start from column 7 and column 6 stays blank.
    if (first || !names.IsSet()) names.Set(tools::LastUsedColumn(*target) + 2);
    if (placed && s - h > 0)
      tools::WriteLabel(*target, names.ForBlock(w), first ? h + 1 : at, s - h, source.Name(), merged);
  }
  // The keep boxes apply to what the merge placed: the target's own cells keep their formulas and formats.
  merged.ApplyKeepBoxes(*target, Ticked(1), Ticked(2));
  return stopped;
}

}  // namespace qor
