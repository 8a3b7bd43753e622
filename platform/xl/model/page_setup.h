// A worksheet's page setup, as the host keeps it per sheet: paper, orientation, margins, scale or
// fit to pages, print area, print titles, headers and footers, manual page breaks and the printing
// switches. Lengths are in points, as the object model gives them; the .xlsx file keeps inches.
#pragma once

#include <string>
#include <vector>

#include "platform/xl/model/address.h"

namespace xl {

// Orientation, page order and the comments and paper values the object model passes.
inline constexpr int xlPortrait = 1;
inline constexpr int xlLandscape = 2;
inline constexpr int xlDownThenOver = 1;
inline constexpr int xlOverThenDown = 2;
inline constexpr int xlPrintNoComments = -4142;
inline constexpr int xlPrintSheetEnd = 1;
inline constexpr int xlPrintInPlace = 16;
// How cells that hold an error value print: as shown, blank, as "--" or as "#N/A".
inline constexpr int xlPrintErrorsDisplayed = 0;
inline constexpr int xlPrintErrorsBlank = 1;
inline constexpr int xlPrintErrorsDash = 2;
inline constexpr int xlPrintErrorsNA = 3;
inline constexpr int xlPaperLetter = 1;
inline constexpr int xlPaperA4 = 9;

// The left, centre and right texts of a header or footer, with the host's &-codes as typed.
struct HeaderFooterTexts {
  std::string left, center, right;
  bool Empty() const { return left.empty() && center.empty() && right.empty(); }
  bool operator==(const HeaderFooterTexts&) const = default;
};

// The header and footer of one kind of page (every page, even pages or the first page).
struct PageHeaderFooter {
  HeaderFooterTexts header, footer;
  bool operator==(const PageHeaderFooter&) const = default;
};

// Width and height of a paper size in points, portrait; A4 for a size the host does not know.
struct PaperPoints {
  double width, height;
};
PaperPoints PaperSizePoints(int paperSize);
bool IsKnownPaperSize(int paperSize);

class PageSetup {
 public:
  // ---------- paper and scale ----------
  int PaperSize() const { return paperSize_; }
  void SetPaperSize(int size);  // raises HostError for a size the host does not know
  // The paper a file names: the host lays pages out on it (on A4 where it does not know the size,
  // on Letter where the file names none) and a save names the file's own number again, or none.
  void SetFilePaperSize(int size);
  // The paper number a save names: the one set or read, 0 where the file named none. A sheet made in
  // the host names the A4 it is laid out on.
  int PaperSizeNamed() const { return paperNamed_; }
  // A sheet read from a file names only the paper its file names (SetFilePaperSize).
  void NameNoPaper() { paperNamed_ = 0, paperFromFile_ = true; }
  int Orientation() const { return orientation_; }
  void SetOrientation(int orientation);  // xlPortrait or xlLandscape
  // Zoom: a percentage from 10 to 400, or 0 for "False" (fit to FitToPagesWide × FitToPagesTall).
  long Zoom() const { return zoom_; }
  void SetZoom(long percent);
  // Pages across and down the fit makes at most; 0 for "False" (no limit that way).
  long FitToPagesWide() const { return fitWide_; }
  long FitToPagesTall() const { return fitTall_; }
  void SetFitToPagesWide(long pages);
  void SetFitToPagesTall(long pages);
  int Order() const { return order_; }
  void SetOrder(int order);  // xlDownThenOver or xlOverThenDown
  // The number of the first page; xlAutomatic counts from 1.
  long FirstPageNumber() const { return firstPageNumber_; }
  void SetFirstPageNumber(long n) { firstPageNumber_ = n; }
  long PrintQuality() const { return printQuality_; }
  void SetPrintQuality(long dpi);

  // ---------- margins, in points ----------
  double LeftMargin() const { return left_; }
  double RightMargin() const { return right_; }
  double TopMargin() const { return top_; }
  double BottomMargin() const { return bottom_; }
  double HeaderMargin() const { return header_; }
  double FooterMargin() const { return footer_; }
  void SetLeftMargin(double points) { left_ = Margin(points); }
  void SetRightMargin(double points) { right_ = Margin(points); }
  void SetTopMargin(double points) { top_ = Margin(points); }
  void SetBottomMargin(double points) { bottom_ = Margin(points); }
  void SetHeaderMargin(double points) { header_ = Margin(points); }
  void SetFooterMargin(double points) { footer_ = Margin(points); }
  bool CenterHorizontally() const { return centerHorizontally_; }
  bool CenterVertically() const { return centerVertically_; }
  void SetCenterHorizontally(bool on) { centerHorizontally_ = on; }
  void SetCenterVertically(bool on) { centerVertically_ = on; }

  // ---------- what is printed ----------
  // The print area as the host shows it ("$A$1:$D$20", areas separated by commas), "" for none.
  // Setting takes any reference text of this sheet (with or without its name); "" removes it.
  std::string PrintArea() const;
  void SetPrintArea(const std::string& reference);
  const std::vector<Area>& PrintAreas() const { return printArea_; }
  void SetPrintAreas(std::vector<Area> areas) { printArea_ = std::move(areas); }
  // Rows repeated at the top of each page ("$1:$2") and columns at its left ("$A:$B"); "" for none.
  std::string PrintTitleRows() const;
  std::string PrintTitleColumns() const;
  void SetPrintTitleRows(const std::string& reference);
  void SetPrintTitleColumns(const std::string& reference);
  // The title rows as first and last row (0, 0 for none); the title columns likewise.
  std::pair<long, long> TitleRows() const { return titleRows_; }
  std::pair<long, long> TitleColumns() const { return titleColumns_; }
  void SetTitleRows(long first, long last) { titleRows_ = first > 0 && last >= first ? std::pair{first, last} : std::pair{0L, 0L}; }
  void SetTitleColumns(long first, long last) { titleColumns_ = first > 0 && last >= first ? std::pair{first, last} : std::pair{0L, 0L}; }
  bool PrintGridlines() const { return gridlines_; }
  bool PrintHeadings() const { return headings_; }
  int PrintComments() const { return comments_; }
  int PrintErrors() const { return errors_; }
  bool BlackAndWhite() const { return blackAndWhite_; }
  bool Draft() const { return draft_; }
  void SetPrintGridlines(bool on) { gridlines_ = on; }
  void SetPrintHeadings(bool on) { headings_ = on; }
  void SetPrintComments(int how) { comments_ = how; }
  void SetPrintErrors(int how);  // xlPrintErrorsDisplayed … xlPrintErrorsNA; raises HostError for others
  void SetBlackAndWhite(bool on) { blackAndWhite_ = on; }
  void SetDraft(bool on) { draft_ = on; }

  // ---------- headers and footers ----------
  const std::string& LeftHeader() const { return odd_.header.left; }
  const std::string& CenterHeader() const { return odd_.header.center; }
  const std::string& RightHeader() const { return odd_.header.right; }
  const std::string& LeftFooter() const { return odd_.footer.left; }
  const std::string& CenterFooter() const { return odd_.footer.center; }
  const std::string& RightFooter() const { return odd_.footer.right; }
  void SetLeftHeader(const std::string& t) { odd_.header.left = t; }
  void SetCenterHeader(const std::string& t) { odd_.header.center = t; }
  void SetRightHeader(const std::string& t) { odd_.header.right = t; }
  void SetLeftFooter(const std::string& t) { odd_.footer.left = t; }
  void SetCenterFooter(const std::string& t) { odd_.footer.center = t; }
  void SetRightFooter(const std::string& t) { odd_.footer.right = t; }
  // Every page's (odd pages' when even pages differ), even pages' and the first page's texts.
  PageHeaderFooter& OddPage() { return odd_; }
  PageHeaderFooter& EvenPage() { return even_; }
  PageHeaderFooter& FirstPage() { return first_; }
  const PageHeaderFooter& OddPage() const { return odd_; }
  const PageHeaderFooter& EvenPage() const { return even_; }
  const PageHeaderFooter& FirstPage() const { return first_; }
  bool DifferentFirstPageHeaderFooter() const { return differentFirst_; }
  bool OddAndEvenPagesHeaderFooter() const { return oddAndEven_; }
  bool ScaleWithDocHeaderFooter() const { return scaleWithDoc_; }
  bool AlignMarginsHeaderFooter() const { return alignWithMargins_; }
  void SetDifferentFirstPageHeaderFooter(bool on) { differentFirst_ = on; }
  void SetOddAndEvenPagesHeaderFooter(bool on) { oddAndEven_ = on; }
  void SetScaleWithDocHeaderFooter(bool on) { scaleWithDoc_ = on; }
  void SetAlignMarginsHeaderFooter(bool on) { alignWithMargins_ = on; }
  // The texts printed on a page, by its position in the printout from 1.
  const PageHeaderFooter& HeaderFooterOfPage(long ordinal) const;

  // ---------- manual page breaks ----------
  // Rows and columns that begin a new page, ascending.
  const std::vector<long>& RowBreaks() const { return rowBreaks_; }
  const std::vector<long>& ColumnBreaks() const { return columnBreaks_; }
  void AddRowBreak(long row);
  void AddColumnBreak(long col);
  void RemoveRowBreak(long row);
  void RemoveColumnBreak(long col);
  void ResetAllPageBreaks() { rowBreaks_.clear(), columnBreaks_.clear(); }

  // True when nothing differs from a new sheet's page setup (the writer leaves such sheets alone).
  bool IsDefault() const;
  bool operator==(const PageSetup&) const = default;

 private:
  static double Margin(double points);

  int paperSize_ = xlPaperA4;
  int paperNamed_ = xlPaperA4;
  bool paperFromFile_ = false;  // the paper named is the one a file named (or none)
  int orientation_ = xlPortrait;
  long zoom_ = 100;
  long fitWide_ = 1, fitTall_ = 1;
  int order_ = xlDownThenOver;
  long firstPageNumber_ = -4105;  // xlAutomatic
  long printQuality_ = 600;
  // The host's "normal" margins: 0.7 inch left and right, 0.75 top and bottom, 0.3 header and footer.
  double left_ = 50.4, right_ = 50.4, top_ = 54, bottom_ = 54, header_ = 21.6, footer_ = 21.6;
  bool centerHorizontally_ = false, centerVertically_ = false;
  std::vector<Area> printArea_;
  std::pair<long, long> titleRows_{0, 0}, titleColumns_{0, 0};
  bool gridlines_ = false, headings_ = false, blackAndWhite_ = false, draft_ = false;
  int comments_ = xlPrintNoComments;
  int errors_ = xlPrintErrorsDisplayed;
  PageHeaderFooter odd_, even_, first_;
  bool differentFirst_ = false, oddAndEven_ = false, scaleWithDoc_ = true, alignWithMargins_ = true;
  std::vector<long> rowBreaks_, columnBreaks_;
};

// A header or footer as the file stores it ("&Lleft&Ccentre&Rright") and back.
std::string JoinHeaderFooter(const HeaderFooterTexts& texts);
HeaderFooterTexts SplitHeaderFooter(const std::string& stored);

// What a header or footer text prints: its &-codes replaced (&P page, &P+n and &P-n, &N pages,
// &D date, &T time, &F file name, &Z its folder, &A sheet name, && an ampersand) and its format
// codes (fonts, sizes, underline, colours, pictures) left out.
struct HeaderFooterContext {
  long page = 1, pages = 1;
  std::string date, time, fileName, folder, sheetName;
};
std::string ExpandHeaderFooter(const std::string& text, const HeaderFooterContext& context);

}  // namespace xl
