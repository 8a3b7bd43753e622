// What a sheet's page setup switches on beside its cells: the row and column headings around the
// cells of each page, and the comments, printed on pages of their own at the end of the sheet or in
// their boxes where the sheet shows them.
#pragma once

#include <string>
#include <vector>

namespace print {
class PageCanvas;
}

namespace xl {

class Worksheet;
struct PageLayout;
struct PrintedPage;

// The column letters above a page's cells and the row numbers left of them, in sheet points with
// the page's top left corner (where the headings meet) at the origin.
void DrawHeadings(print::PageCanvas& canvas, const Worksheet& sheet, const PageLayout& layout,
                  const PrintedPage& page);

// One comment as the pages at the end print it: its cell ("A2") and its text.
struct PrintedComment {
  std::string cell;
  std::string text;
  double height = 0;  // in points, its lines and the blank line after it
};
using CommentPage = std::vector<PrintedComment>;

// The comments of the printed cells, row by row, on pages of the sheet's paper within its margins;
// a comment longer than a page takes one alone. None when no printed cell has a comment.
std::vector<CommentPage> CommentPages(print::PageCanvas& canvas, const Worksheet& sheet, const PageLayout& layout);
void DrawCommentPage(print::PageCanvas& canvas, const Worksheet& sheet, const PageLayout& layout,
                     const CommentPage& page);

// A comment the sheet shows (one set to be always shown) and its box, in sheet points: beside its
// cell's top right corner.
struct ShownComment {
  const std::string* text;
  double left, top, width, height;
};
std::vector<ShownComment> ShownComments(const Worksheet& sheet);

// The comments the sheet shows, each a pale yellow box with its text, on a block of cells whose
// sheet origin is (originX, originY), clipped to the block [left, right) × [top, bottom).
void DrawShownComments(print::PageCanvas& canvas, const Worksheet& sheet, double originX, double originY, double left,
                       double top, double right, double bottom);

}  // namespace xl
