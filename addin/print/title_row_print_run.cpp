#include "addin/print/title_row_print_run.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "addin/print/print_host.h"
#include "common/resume_next.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/print/spool.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"
#include "platform/xl/pages/pagination.h"
#include "platform/xl/pages/sheet_print_jobs.h"

namespace qor {
namespace {

using print_tools::kAppTitle;

constexpr const char* kProbe = "$$$";

long PageCount(const xl::Application& app) { return vb::CLng(app.ExecuteExcel4Macro("GET.DOCUMENT(50)")); }

bool IsEmptyCell(const xl::Range& cell) {
  const vb::Variant v = cell.Value();
  return v.IsEmpty() || (v.IsString() && vb::CStr(v).empty());
}

// The page rows (or columns) the breaks make: one more than there are breaks, unless the last
// break has no printed page beyond it, which the probe of the break's first cell shows.
long BandsAcross(const xl::Application& app, std::size_t breaks, xl::Range probe, long totalPages) {
  if (breaks == 0) return 1;
  bool nothingBeyond = false;
  ResumeNext([&] {
    if (IsEmptyCell(probe)) probe.SetValue(vb::Variant(std::string(kProbe)));
  });
  ResumeNext([&] { nothingBeyond = PageCount(app) > totalPages; });
  ResumeNext([&] {
    const vb::Variant v = probe.Value();
    if (v.IsString() && vb::CStr(v) == kProbe) probe.ClearContents();
  });
  return static_cast<long>(breaks) + (nothingBeyond ? 0 : 1);
}

// The sum of the heights of the visible rows first to last (a hidden row has no height).
double VisibleHeight(const xl::Worksheet& sheet, long first, long last) {
  double height = 0;
  for (double h : sheet.RowHeightsOf(first, last)) height += h;
  return height;
}

void SetRowsHidden(xl::Worksheet& sheet, long first, long last, bool hidden) {
  if (first > last) return;
  ResumeNext([&] { sheet.Rows(std::to_string(first) + ":" + std::to_string(last)).SetHidden(hidden); });
}

// SelectedSheets.PrintOut Copies:=1: each selected sheet whole, a job of its own.
void PrintSelectedSheets(const xl::Application& app) {
  for (xl::Worksheet* sheet : xl::SelectedSheets(app)) xl::PrintOut(*sheet);
}

// The copy of the source at the end of its workbook, found as the one sheet the copy added; none
// when the host refused to copy.
std::shared_ptr<xl::Worksheet> CopyToEnd(xl::Worksheet* source) {
  if (source == nullptr || source->Parent() == nullptr) return nullptr;
  xl::Workbook& book = *source->Parent();
  const std::vector<std::shared_ptr<xl::Sheet>> before = book.Sheets();
  try {
    source->Copy(nullptr, book.Sheets().back().get());
  } catch (...) {
  }
  for (const auto& sheet : book.Sheets()) {
    bool known = false;
    for (const auto& old : before) known = known || old == sheet;
    if (!known && sheet->IsWorksheet()) return std::static_pointer_cast<xl::Worksheet>(sheet);
  }
  return nullptr;
}

// The end of a run, also after Cancel in the preview question: the copy deleted, the source
// selected, screen updating and alerts on.
void EndRun(xl::Application& app, const std::shared_ptr<xl::Worksheet>& copy, xl::Worksheet* source) {
  if (copy != nullptr) ResumeNext([&] { copy->Delete(); });
  if (source != nullptr) ResumeNext([&] { source->Select(); });
  app.SetScreenUpdating(true);
  app.SetDisplayAlerts(true);
}

constexpr const char* kPreviewQuestion =
    "是否继续直接跳到预览最后一页？\r   选择 是 直接预览最后一页。 \r   选择 否 继续预览下一页\r"
    "   选择 取消 返回到原表继续编辑";

}  // namespace

std::optional<PageGrid> GetPageGrid(xl::Application& app, long probeRow, long totalPages) {
  PageGrid grid;
  ResumeNext([&] { app.SetEnableEvents(false); });
  int shownView = xl::xlNormalView;
  ResumeNext([&] {
    xl::Window window = app.ActiveWindow();
    shownView = window.View();
    window.SetView(xl::xlNormalView);
  });
  auto finish = [&] {
    ResumeNext([&] { app.ActiveWindow().SetView(shownView); });
    app.SetEnableEvents(true);
    app.SetScreenUpdating(true);
  };
  xl::Worksheet* sheet = app.ActiveWorksheet();
  if (sheet != nullptr && totalPages != 0) {
    bool outside = false;
    ResumeNext([&] {
      xl::Range cell = sheet->Cells(probeRow, 1);
      if (!IsEmptyCell(cell)) return;
      cell.SetValue(vb::Variant(std::string(kProbe)));
      long count = 0;
      ResumeNext([&] { count = PageCount(app); });
      cell.ClearContents();
      outside = count > totalPages;
    });
    if (outside) {
      ResumeNext([] { forms::MsgBox("你选择的单元格不在打印区", forms::vbOKOnly, kAppTitle); });
      finish();
      return std::nullopt;
    }
    if (totalPages != 1) {
      ResumeNext([&] {
        const std::vector<xl::PageBreak> rows = xl::HPageBreaks(*sheet);
        grid.rows = rows.empty() ? 1 : BandsAcross(app, rows.size(), sheet->Cells(rows.back().at, 1), totalPages);
      });
      ResumeNext([&] {
        const std::vector<xl::PageBreak> columns = xl::VPageBreaks(*sheet);
        grid.columns =
            columns.empty() ? 1 : BandsAcross(app, columns.size(), sheet->Cells(1, columns.back().at), totalPages);
      });
    }
  }
  finish();
  return grid;
}

void WritePageFooter(xl::Worksheet& sheet, const std::optional<PageGrid>& grid, long ordinal,
                     const TitleRowSettings& settings, long& totalPages, long printouts) {
  if (!grid) return;
  totalPages = grid->rows * grid->columns;
  xl::PageSetup& setup = sheet.PageSetup();
  const long perPrintout = setup.Order() == xl::xlDownThenOver ? grid->rows : grid->columns;
  const long offset = (ordinal - 1) * perPrintout;
  // The total counts the pages the printouts make, numbered on as the offsets number them.
  const long total = printouts > 0 ? printouts * perPrintout : totalPages;
  std::string text = "第 &P+" + std::to_string(offset) + " 页";
  if (settings.footerWithTotal) text += "，共 " + std::to_string(total) + " 页";
  setup.SetCenterFooter("");
  setup.SetLeftFooter("");
  setup.SetRightFooter("");
  if (settings.footerPlace == 1) setup.SetLeftFooter(text);
  else if (settings.footerPlace == 2) setup.SetCenterFooter(text);
  else if (settings.footerPlace == 3) setup.SetRightFooter(text);
}

void PrintWithTitleRows(xl::Application& app, const TitleRowSettings& settings, bool print, bool preview,
                        long& totalPages) {
  // The printouts reach the disk together at the end of the run.
  const print::JobBatch batch;
  app.SetDisplayAlerts(false);
  xl::Worksheet* source = app.ActiveWorksheet();
  const std::shared_ptr<xl::Worksheet> copy = CopyToEnd(source);
  if (copy == nullptr) {
    // Nothing was copied: nothing of the workbook is hidden or deleted.
    EndRun(app, nullptr, nullptr);
    return;
  }
  ResumeNext([&] { copy->Activate(); });
  // Rows below the bottom title rows belong to no printout: hidden on the copy, they are not
  // printed with every band.
  ResumeNext([&] {
    xl::Area used;
    if (copy->UsedArea(used) && used.row2 > settings.footerEnd && settings.footerEnd >= 1)
      SetRowsHidden(*copy, settings.footerEnd + 1, used.row2, true);
  });
  std::optional<PageGrid> grid = GetPageGrid(app, 1, totalPages);
  ResumeNext([&] { copy->Select(); });

  const long firstData = settings.titleEnd + 1;
  const long lastData = static_cast<long>(settings.footerBegin) - 1;
  const double titleHeight =
      VisibleHeight(*copy, static_cast<long>(settings.titleBegin), settings.titleEnd);
  const double bottomHeight =
      VisibleHeight(*copy, static_cast<long>(settings.footerBegin), settings.footerEnd);
  const double pageHeight = VisibleHeight(*copy, 1, settings.pageBreak);
  const double dataHeight = VisibleHeight(*copy, firstData, lastData);

  // The page estimate of the footer total; a page that holds no data row skips it.
  const double room = pageHeight - (titleHeight + bottomHeight);
  if (grid && room != 0) {
    const double x = dataHeight / room;
    if (grid->rows >= x + 1 && x != std::floor(x)) grid->rows += 1;
  }

  // Splits the data into printouts, one band of rows each, hiding on the copy all but the band;
  // with counting nothing is shown or printed and the printouts are only counted.
  long printouts = 0;
  auto output = [&](long ordinal) {
    WritePageFooter(*copy, grid, ordinal, settings, totalPages, printouts);
    if (print) {
      ResumeNext([&] { PrintSelectedSheets(app); });
    } else {
      ResumeNext([&] { xl::PrintPreview(app); });
    }
  };
  auto bands = [&](bool counting) -> bool {
    double running = titleHeight + bottomHeight;
    long ordinal = 0;
    for (long i = firstData; i <= lastData; ++i) {
      if (source->IsRowHidden(i)) SetRowsHidden(*copy, i, i, true);
      else running += copy->RowHeightOf(i);
      if (i == lastData) break;
      // Rows hidden on the source count here when they were shown again after a page.
      long next = lastData + 1;
      for (long r = i + 1; r <= lastData; ++r) {
        if (!copy->IsRowHidden(r)) {
          next = r;
          break;
        }
      }
      if (running + copy->RowHeightOf(next) <= pageHeight) continue;
      running = titleHeight + bottomHeight;
      SetRowsHidden(*copy, i + 1, lastData, true);
      ++ordinal;
      if (!counting && print) {
        output(ordinal);
      } else if (!counting && preview) {
        app.SetScreenUpdating(true);
        output(ordinal);
        const int answer = forms::MsgBox(kPreviewQuestion, forms::vbYesNoCancel + forms::vbQuestion, "提示");
        if (answer == forms::vbCancel) return false;
        if (answer == forms::vbYes) preview = false;
        app.SetScreenUpdating(false);
      }
      SetRowsHidden(*copy, i + 1, lastData, false);
      SetRowsHidden(*copy, firstData, i, true);
    }
    printouts = ordinal + 1;
    return true;
  };

  // The count first, then the copy's rows as the source shows them again, then the run.
  bands(true);
  for (long r = firstData, end = r; r <= lastData; r = end) {
    const bool hidden = source->IsRowHidden(r);
    for (end = r + 1; end <= lastData && source->IsRowHidden(end) == hidden;) ++end;
    SetRowsHidden(*copy, r, end - 1, hidden);
  }
  if (!bands(false)) {
    EndRun(app, copy, source);
    return;
  }

  // The last page, previewed also after the answer to jump to it.
  if (!print) app.SetScreenUpdating(true);
  output(printouts);
  if (!print) app.SetScreenUpdating(false);
  EndRun(app, copy, source);
}

}  // namespace qor
