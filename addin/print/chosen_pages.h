// Printing chosen pages of the active sheet: the ribbon command "打印指定", the page of a cell, the
// typed page ranges and the pages each page choice prints.
#pragma once

#include <string>
#include <vector>

namespace xl {
class Range;
class Worksheet;
}  // namespace xl

namespace qor {

// The ribbon command: the printer check, then the dialog "打印指定页" when the active sheet has
// pages to print (else the notice "未发现可以打印的内容").
void ShowPrintChosenPages();

// The page, in print order, that holds the cell of the sheet; -1 (after a notice where the sheet
// prints nothing or an empty active cell lies outside the printed area). A missing sheet is the
// active one, a missing cell the active cell.
long GetCellPageNumber(xl::Worksheet* sheet = nullptr, const xl::Range* cell = nullptr);

// The page count the host reports for the active sheet (GET.DOCUMENT(50)).
long ActiveSheetPageCount();

// The typed page ranges rewritten: each "a-b" part with the smaller end first, a part with one end
// missing as that end, "0-0" dropped; an empty part and one with more than one "-" are dropped
// after the notice "设置范围无效".
std::string TidyPageRanges(const std::string& text);

inline constexpr long kBeyondEveryPage = 2147483647;

// One part of a page-range text: pages low to high.
struct PageSpan {
  long low = 0, high = 0;
};
std::vector<PageSpan> PageSpans(const std::string& text);

// The pages printed for one copy: choice 0 odd, 1 even, 2 all pages of count, in that order or
// reversed; choice 4 the spans, each ascending or, reversed, descending.
std::vector<long> PagesOfChoice(int choice, long count, bool reverse, const std::vector<PageSpan>& spans);

}  // namespace qor
