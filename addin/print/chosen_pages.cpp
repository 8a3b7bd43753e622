/*
 * Counts the pages of the active sheet, finds the page that holds a cell, and turns typed page
 * ranges into page numbers. The ribbon command checks the printer and the page count before it
 * opens the dialog. Typed text passes through TidyPageRanges, then PageSpans, then PagesOfChoice,
 * which gives the pages in printing order. The cell lookup may write a blank into the active cell
 * for a moment to learn whether it lies in the printed area.
 */
#include "addin/print/chosen_pages.h"

#include <algorithm>
#include <optional>

#include "addin/frame/addin_state.h"
#include "addin/print/frm_print_both.h"
#include "addin/print/print_host.h"
#include "addin/print/printer_check.h"
#include "common/typed_number.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/pagination.h"

namespace qor {

using print_tools::Host;
using print_tools::kAppTitle;

long ActiveSheetPageCount() { return vb::CLng(Host().ExecuteExcel4Macro("GET.DOCUMENT(50)")); }

void ShowPrintChosenPages() {
  if (!CheckPrinterReady()) return;
  try {
    if (ActiveSheetPageCount() == 0) {
      forms::MessageBoxTimeout("未发现可以打印的内容", kAppTitle, 0, 2500);
      return;
    }
    // Shown modally, so Show returns when the dialog is closed and the local object outlives its
    // use.
    Frm_print_both dialog;
    dialog.Show(forms::vbModal);
  } catch (...) {
  }
}

namespace {

// The page count after one blank is written into the empty active cell; the cell is emptied again
// (its formats stay) and no host event is handled meanwhile.
long CountWithProbe(xl::Application& app) {
  AddinState& state = State();
  // The earlier value is restored at the end instead of false, so a suspension begun by a caller
  // stays in force.
  const bool suspended = state.EventsSuspended;
  state.EventsSuspended = true;
  long count = 0;
  xl::Range active = app.ActiveCell();
  try {
    active.SetValue(vb::Variant(std::string(" ")));
    count = ActiveSheetPageCount();
  } catch (...) {
  }
  // A try of its own, so the cell is emptied even when counting failed. The count is then 0, which
  // the caller does not take as a sign of extra pages.
  try {
    active.ClearContents();
  } catch (...) {
  }
  state.EventsSuspended = suspended;
  return count;
}

// The 1-based band of the breaks that holds position: the first break beyond it, else the last band.
long BandOf(const std::vector<xl::PageBreak>& breaks, long position) {
  // The breaks must be in ascending order. With breaks at 11 and 21, position 10 is in band 1,
  // position 11 in band 2 and position 21 in band 3.
  const long bands = static_cast<long>(breaks.size()) + 1;
  for (long i = 1; i <= static_cast<long>(breaks.size()); ++i)
    if (breaks[static_cast<std::size_t>(i - 1)].at > position) return i;
  return bands;
}

}  // namespace

long GetCellPageNumber(xl::Worksheet* sheet, const xl::Range* cell) {
  try {
    xl::Application& app = Host();
    if (sheet == nullptr) sheet = app.ActiveWorksheet();
    std::optional<xl::Range> target;
    if (cell != nullptr) target = *cell;
    else if (app.ActiveWorksheet() != nullptr) target = app.ActiveCell();
    if (sheet == nullptr || !target || target->IsNothing()) return -1;
    if (target->Count() == 1) {
      const long first = ActiveSheetPageCount();
      if (first == 0) {
        forms::MessageBoxTimeout("工作表没有数据", kAppTitle, 0, 2000);
        return -1;
      }
      // If the blank adds a page, say from 2 to 3, the cell lies beyond what is printed now.
      // Testing for an empty cell first keeps the probe from overwriting content.
      if (app.ActiveCell().Value().IsEmpty() && first < CountWithProbe(app)) {
        forms::MessageBoxTimeout("当前区域不在打印范围", kAppTitle, forms::vbInformation, 2000);
        return -1;
      }
    }
    const std::vector<xl::PageBreak> columns = xl::VPageBreaks(*sheet), rows = xl::HPageBreaks(*sheet);
    const long v = BandOf(columns, target->Column()), h = BandOf(rows, target->Row());
    // Down then over numbers a whole column band before the next: with 2 row breaks, h = 1 and v =
    // 2 give 1 + 3 * 1 = 4. The other order swaps the roles: with 1 column break, v = 1 and h = 2
    // give 1 + 2 * 1 = 3.
    if (sheet->PageSetup().Order() == xl::xlDownThenOver)
      return h + (static_cast<long>(rows.size()) + 1) * (v - 1);
    return v + (static_cast<long>(columns.size()) + 1) * (h - 1);
  } catch (...) {
    return -1;
  }
}

std::string TidyPageRanges(const std::string& text) {
  std::string kept;
  for (const std::string& part : vb::Split(text, ",")) {
    const std::vector<std::string> ends = vb::Split(part, "-");
    std::string tidy;
    if (part.empty() || ends.size() > 2) {
      forms::MessageBoxTimeout(part + "设置范围无效", "错误提示", 0, 2000);
      continue;
    }
    if (ends.size() == 1) {
      tidy = part;
    } else {
      // The numbers serve for comparing; the kept text is what was typed. "5-3" becomes "3-5", and
      // "5-" or "-5" becomes "5".
      const double a = vb::Val(ends[0]), b = vb::Val(ends[1]);
      if (a == 0 && b == 0) continue;
      if (a == 0) tidy = ends[1];
      else if (b == 0) tidy = ends[0];
      else tidy = a <= b ? ends[0] + "-" + ends[1] : ends[1] + "-" + ends[0];
    }
    kept += (kept.empty() ? "" : ",") + tidy;
  }
  return kept;
}

std::vector<PageSpan> PageSpans(const std::string& text) {
  std::vector<PageSpan> spans;
  if (text.empty()) return spans;
  // A number too large for a page number stays beyond every page count, so the range check
  // refuses it.
  const auto page = [](const std::string& typed) { return TypedWholeNumber(typed, 0, kBeyondEveryPage); };
  for (const std::string& part : vb::Split(text, ",")) {
    const std::vector<std::string> ends = vb::Split(part, "-");
    PageSpan span;
    span.low = page(ends[0]);
    // A single number is a span of one page, "7" being 7 to 7. The ends stay in typed order, since
    // swapping them is the work of TidyPageRanges.
    span.high = ends.size() > 1 ? page(ends[1]) : span.low;
    spans.push_back(span);
  }
  return spans;
}

std::vector<long> PagesOfChoice(int choice, long count, bool reverse, const std::vector<PageSpan>& spans) {
  std::vector<long> pages;
  if (choice == 4) {
    for (const PageSpan& span : spans) {
      // Reversing turns the pages inside a span but not the order of the spans: 1-3 and 7-8 give
      // 3, 2, 1, 8, 7.
      if (reverse)
        for (long p = span.high; p >= span.low; --p) pages.push_back(p);
      else
        for (long p = span.low; p <= span.high; ++p) pages.push_back(p);
    }
    return pages;
  }
  // With 5 pages, choice 0 gives 1, 3, 5, choice 1 gives 2, 4 and choice 2 gives 1 to 5. The
  // dialog handles choice 3, the current page, before it gets here.
  const long first = choice == 1 ? 2 : 1, step = choice == 2 ? 1 : 2;
  for (long p = first; p <= count; p += step) pages.push_back(p);
  if (reverse) std::reverse(pages.begin(), pages.end());
  return pages;
}

}  // namespace qor
