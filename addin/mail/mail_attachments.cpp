/*
 * Appends the files chosen in a dialog to the selected cells of the outbox's attachment column.
 * PickMailAttachments checks the sheet, its titles and the selection before it shows the dialog,
 * so a wrong selection costs the user no file picking. The answer then becomes a list through
 * AttachmentList, is joined to the values read from the selection in memory, and goes back to the
 * sheet in one write.
 */
#include "addin/mail/mail_attachments.h"

#include <vector>

#include "addin/mail/mail_sheets.h"
#include "addin/tools/write_refusals.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "addin/frame/addin_state.h"

namespace qor {
namespace {

constexpr int kAttachmentColumn = 6;

void Notice(const std::string& text, const char* title, long ms) { TimedMsgBox(text, title, 0, ms); }

// The cell's text followed by ";" and the list, or the list alone for an empty cell.
vb::Variant Appended(const vb::Variant& cell, const std::string& list) {
  std::string text;
  // A value that cannot be converted to text leaves text empty, so the list then replaces it.
  ResumeNext([&] { text = cell.IsEmpty() || cell.IsNull() ? std::string() : vb::CStr(cell); });
  return vb::Variant(text.empty() ? list : text + ";" + list);
}

}  // namespace

std::string AttachmentList(const std::string& answer) {
  // "C:\docs", NUL, "a.txt", NUL, "b.txt" gives "C:\docs/a.txt;C:\docs/b.txt"; an answer without
  // NUL is a single part and comes back unchanged.
  const std::vector<std::string> parts = vb::Split(answer, std::string(1, '\0'));
  if (parts.size() <= 1) return answer;
  std::string list;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (!list.empty()) list += ";";
    list += parts[0] + "/" + parts[i];
  }
  return list;
}

void PickMailAttachments() {
  xl::Worksheet* sheet = ActiveOutboxSheet();
  xl::Application* host = State().HostApplication;
  if (sheet == nullptr || host == nullptr) return;
  if (!HasOutboxTitles(*sheet, 8)) {
    Notice(std::string("当前表与发件箱工作表标题不符") + "\r\r" + "请打开发件箱后再进行添加", "提示", 2500);
    return;
  }
  xl::Range selection = host->Selection();
  // Tested before the column number, because Column gives only the first column: F:G would pass
  // the next check.
  if (selection.Columns().Count() > 1) {
    Notice("选择了多列，只选择附件列(F列)中录入单元格", "提示", 2500);
    return;
  }
  if (selection.Column() != kAttachmentColumn) {
    Notice("请先选择附件列(F列)中录入单元格", "提示", 2500);
    return;
  }
  const std::string answer = ShowFileDialog(false, "选择文件", "所有文件(*.*)|*.*", "", "", "");
  if (answer.empty()) {
    Notice("没有选择附件", "录入提示", 2000);
    return;
  }
  vb::Variant values;
  ResumeNext([&] { values = selection.Value(); });
  // Several cells whose first piece is a single cell: the selection is made of separate pieces.
  const bool severalCells = selection.Cells().Count() / selection.Columns().Count() > 1;
  const bool rowsRead = values.IsArray() && values.AsArray().Count(1) > 1;
  if (severalCells && !rowsRead) {
    Notice(std::string("录入区域开始必须连续") + "\r\r" + "有间隔区域，请执行多次录入操作", "选择提示", 2500);
    return;
  }
  const bool oneFile = answer.find('\0') == std::string::npos;
  // A single shortcut file ends the command without a notice and without a write.
  if (oneFile && vb::LCase(GetFileExtension(answer)) == "lnk") return;
  const std::string list = AttachmentList(answer);
  if (selection.Count() > 1 && values.IsArray()) {
    // rows refers to the array inside values, so the loop changes what PutEntered writes below.
    vb::Array& rows = values.AsArray();
    for (long r = rows.LBound(1); r <= rows.UBound(1); ++r)
      rows(r, rows.LBound(2)) = Appended(rows(r, rows.LBound(2)), list);
  } else {
    values = Appended(values, list);
  }
  // A refused write (a locked cell of a protected outbox) is told in the host's words.
  tools::WriteRefusals refusals;
  refusals.Run([&] { xl::PutEntered(selection, values); });
  refusals.Tell();
}

}  // namespace qor
