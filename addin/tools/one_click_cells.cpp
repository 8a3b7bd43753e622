#include "addin/tools/one_click_cells.h"

#include "addin/tools/dialog_idioms.h"
#include "addin/tools/write_refusals.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/window_scroll.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {
namespace {

// Pastes the selection onto itself (values or formats) and gives it a number format. A host error
// at any step ends the command there; when the host refused the write (a locked cell of a protected
// sheet, part of an array, a merged area it would cut) the person is told why nothing changed, in
// the host's words.
void ConvertSelection(int paste, const char* numberFormat) {
  WriteRefusals refusals;
  try {
    xl::Application& host = Host();
    const xl::Range selection = host.Selection();
    if (selection.IsNothing()) return;
    if (selection.AreasCount() > 1) {
      TimedMsgBox("不能对多重选区使用此命令", "提示", forms::vbCritical, 2500);
      return;
    }
    selection.Copy();
    selection.PasteSpecial(paste);
    host.SetCutCopyMode(false);
    selection.SetNumberFormatLocal(numberFormat);
  } catch (const std::exception& e) {
    refusals.Keep(e);
  } catch (...) {
  }
  refusals.Tell();
}

}  // namespace

void ConvertToValues() { ConvertSelection(xl::xlPasteValues, "G/通用格式"); }

void ConvertNumbersToText() { ConvertSelection(xl::xlPasteFormats, "@"); }

void SetAllBorders() {
  xl::Range selection;
  ResumeNext([&selection] { selection = Host().Selection(); });
  if (selection.IsNothing()) return;
  WriteRefusals refusals;
  for (int index : {xl::xlEdgeLeft, xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeRight, xl::xlInsideVertical,
                    xl::xlInsideHorizontal}) {
    const xl::Border border = selection.Borders(index);
    refusals.Run([&border] { border.SetLineStyle(xl::xlContinuous); });
    refusals.Run([&border] { border.SetColorIndex(xl::xlAutomatic); });
    // The tint stays 0: the cell model keeps no tint of its own for border colours.
    refusals.Run([&border] { border.SetWeight(xl::xlThin); });
  }
  refusals.Tell();
}

void ScrollActiveCellToTopLeft() {
  xl::Application& host = Host();
  const xl::Range active = host.ActiveCell();
  xl::Window window = host.ActiveWindow();
  xl::SmallScroll(window, 0, active.Column() - xl::VisibleRange(window).Column());
  xl::SmallScroll(window, active.Row() - xl::VisibleRange(window).Row(), 0);
}

void DeleteAllShapes() {
  xl::Worksheet* sheet = Host().ActiveWorksheet();
  if (sheet == nullptr) return;
  if (sheet->ProtectContents()) {
    forms::MsgBox("工作表已保护,不能执行命令！", forms::vbInformation, "提示");
    return;
  }
  if (forms::MsgBox("将删除本工作表所用图片，确认删除吗?", forms::vbYesNo, "提示") != forms::vbYes) return;
  xl::DeleteDrawingObjects(*sheet);
}

}  // namespace qor::tools
