// The comment manager's bulk tools: deleting the comments of a range, giving every comment the
// format of a model comment, the comment list on a new sheet, and batch text or picture comments.
#include <exception>

#include "addin/frame/addin_state.h"
#include "addin/pictures/frm_comment_add.h"
#include "addin/pictures/frm_comment_set.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/write_refusals.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr long kHeaderFill = 16777164;  // RGB(204, 255, 255)

std::string SelectionAddress() {
  try {
    const xl::Range selection = Host().Selection();
    return selection.IsNothing() ? std::string() : selection.Address();
  } catch (...) {
    return {};
  }
}

// A range question of the tools; Nothing when cancelled or when the question failed.
xl::Range Ask(forms::Form& dialog, const std::string& prompt, const std::string& title, const std::string& fallback) {
  try {
    return tools::AskRange(dialog, prompt, title, fallback);
  } catch (...) {
    return {};
  }
}

// The cells holding the comments of the sheet, in the host's order, each once.
std::vector<xl::Range> GetCommentCells(xl::Worksheet& sheet) {
  std::vector<xl::Range> cells;
  for (const xl::Comment& comment : sheet.Comments()) cells.push_back(sheet.Cells(comment.Row(), comment.Column()));
  return cells;
}

}  // namespace

void Frm_Comment_set::DeleteRangeComments() {
  const xl::Range range = Ask(*this, "批注单元格区域", "删除批注", SelectionAddress());
  if (!range.IsNothing()) {
    // The comments go on the picked range's own sheet; a protected one keeps them, and says so.
    tools::WriteRefusals refusals;
    refusals.Run([&] { range.ClearComments(); });
    refusals.Tell();
    try {
      ShowRecordOrEmpty();
    } catch (...) {
    }
  }
  tools::ShowAgain(*this);
}

bool Frm_Comment_set::CollectCommentSheets() {
  CommentSheets.clear();
  xl::Worksheet* sheet = Host().ActiveWorksheet();
  if (sheet == nullptr) return false;
  if (sheet->ProtectContents()) {
    forms::MsgBox("活动工作表被保护", forms::vbInformation, "提示");
  } else if (CommentCount(*sheet) == 0) {
    forms::MsgBox("活动工作表没有包含批注的单元格", forms::vbInformation, "提示");
  } else {
    CommentSheets.push_back(sheet);
  }
  return !CommentSheets.empty();
}

void Frm_Comment_set::Command4_Click() {
  if (!CollectCommentSheets()) {
    forms::MsgBox("在未被保护的工作表中没有发现批注", forms::vbInformation, kAppTitle);
    return;
  }
  std::string active;
  try {
    active = Host().ActiveCell().Address();
  } catch (...) {
  }
  const xl::Range picked = Ask(*this, "请选择一个有批注的单元格,批注格式将应用到所有单元格批注。", "批注格式替换", active);
  if (picked.IsNothing()) {
    tools::ShowAgain(*this);
    return;
  }
  if (picked.Parent().ProtectContents()) {
    forms::MsgBox("工作表被保护\r\n\r\n在未被保护的工作表中选择一个带批注的单元格", forms::vbInformation, kAppTitle);
    tools::ShowAgain(*this);
    return;
  }
  const xl::Range model = picked.MergeArea().Cells(1, 1);
  if (!model.Comment()) {
    forms::MsgBox("单元格 " + model.Address(false, false) + " 不包含一个批注", forms::vbInformation, kAppTitle);
    tools::ShowAgain(*this);
    return;
  }
  FormatLikeModel(model);
  tools::ShowAgain(*this);
}

void Frm_Comment_set::FormatLikeModel(const xl::Range& model) {
  xl::Application& host = Host();
  const int indicator = host.DisplayCommentIndicator();
  xl::Worksheet* remembered = host.ActiveWorksheet();
  host.SetScreenUpdating(false);
  host.SetDisplayCommentIndicator(1);
  State().EventsSuspended = true;
  try {
    for (xl::Worksheet* sheet : CommentSheets) {
      if (CommentCount(*sheet) == 0) continue;
      sheet->Activate();
      for (const xl::Range& cell : GetCommentCells(*sheet)) {
        if (cell.Parent().Name() == model.Parent().Name() && cell.Address() == model.Address()) continue;
        const std::string text = cell.Comment()->Text();
        model.Copy();
        cell.PasteSpecial(xl::xlPasteComments);
        cell.Comment()->SetText(text);
      }
    }
    if (remembered != nullptr) remembered->Activate();
    model.Parent().Activate();
    model.Select();
    host.SetCutCopyMode(false);
  } catch (const std::exception& error) {
    host.SetCutCopyMode(false);
    host.SetDisplayCommentIndicator(indicator);
    host.SetScreenUpdating(true);
    State().EventsSuspended = false;
    forms::MsgBox(std::string("批注格式未能全部应用：") + error.what(), forms::vbExclamation, kAppTitle);
    return;
  }
  host.SetDisplayCommentIndicator(indicator);
  host.SetScreenUpdating(true);
  State().EventsSuspended = false;
}

void Frm_Comment_set::Command5_Click() {
  xl::Application& host = Host();
  xl::Worksheet* sheet = host.ActiveWorksheet();
  const long n = sheet == nullptr ? 0 : CommentCount(*sheet);
  if (n == 0) {
    forms::MsgBox("当前表没有批注。", forms::vbOKOnly, kAppTitle);
    return;
  }
  vb::Array table(1, n + 1, 1, 6);
  const char* header[] = {"工作表", "单元格", "行", "列", "数值", "批注"};
  for (int c = 0; c < 6; ++c) table(1, c + 1) = std::string(header[c]);
  long i = 1;
  for (const xl::Comment& comment : sheet->Comments()) {
    const xl::Range cell = sheet->Range(sheet->Cells(comment.Row(), comment.Column()).Address(false, false));
    ++i;
    table(i, 1) = sheet->Name();
    table(i, 2) = cell.Address(false, false);
    table(i, 3) = cell.Row();
    table(i, 4) = cell.Column();
    table(i, 5) = cell.Text();
    table(i, 6) = comment.Text();
  }
  try {
    xl::Workbook& book = *host.ActiveWorkbook();
    // After the last sheet when that one is a worksheet; else where the host adds a sheet.
    xl::Sheet* last = book.Sheets().back().get();
    xl::Worksheet& list = last->TypeName() == "Worksheet" ? book.AddWorksheet(nullptr, last) : book.AddWorksheet();
    list.Select();
    // Every text as the text it is: a comment "=HYPERLINK(…)" stays words, a cell showing 001 is listed as 001.
    xl::PutValues(list.Range("A1").Resize(n + 1, 6), vb::Variant(table));
    list.Range("A1:F1").Interior().SetColor(kHeaderFill);
  } catch (const std::exception& error) {
    forms::MsgBox(std::string("批注列表未能写完：") + error.what(), forms::vbExclamation, kAppTitle);
  }
  State().EventsSuspended = false;
}

void Frm_Comment_set::Command6_Click() {
  if (Check1[0].Value() == forms::vbChecked) {
    Unload();
    {
      Frm_Comment_ADD pictures;
      pictures.Show(forms::vbModal);
    }
    Frm_Comment_set manager;
    manager.Show(forms::vbModal);
    return;
  }
  AddTextComments();
  tools::ShowAgain(*this);
}

void Frm_Comment_set::AddTextComments() {
  try {
    const xl::Range target = Ask(*this, "批注单元格区域", "批量添加批注", SelectionAddress());
    if (target.IsNothing()) return;
    if (target.Columns().Count() > 1) {
      forms::MsgBox("只能对一列进行操作.", forms::vbInformation, "提示");
      return;
    }
    const xl::Range content = Ask(*this, "批注内容区域", "批量添加批注", "");
    if (content.IsNothing()) return;
    if (content.Columns().Count() > 1) {
      forms::MsgBox("只能对一列进行操作.", forms::vbInformation, "提示");
      return;
    }
    if (target.Count() != content.Count()) {
      forms::MsgBox("添加区域请保持一致.", forms::vbInformation, "提示");
      return;
    }
    // The texts come from the content range's sheet, the comments go to the target range's sheet,
    // whichever sheet is active; a comment the host refuses (a protected sheet) is told once.
    xl::Worksheet& texts = content.Parent();
    xl::Worksheet& sheet = target.Parent();
    const long offset = content.Row() - target.Row();
    const long rows = target.Rows().Count();
    tools::WriteRefusals refusals;
    for (long r = target.Row(); r < target.Row() + rows; ++r) {
      refusals.Run([&] {
        const xl::Range source = texts.Cells(r + offset, content.Column());
        if (vb::CStr(source.Value()).empty()) return;
        const xl::Range cell = sheet.Cells(r, target.Column());
        cell.ClearComments();
        cell.AddComment(source.Text());
      });
    }
    refusals.Tell();
  } catch (...) {
  }
}

}  // namespace qor
