// A worksheet: its cells (CellStore), row and column formats, merged areas, comments, shapes,
// protection and view, with the host's object-model calls on top (Cells, Range, UsedRange,
// Protect, Copy, …).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xl/model/address.h"
#include "platform/xl/model/cell_store.h"
#include "platform/xl/model/comment.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/protection.h"
#include "platform/xl/model/shape.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/sheet_objects.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/validation.h"

namespace xl {

class Range;
class Hyperlinks;
class ListObjects;

// Width (in characters of the default font) and height (in points) the host gives by default.
inline constexpr double kStandardColumnWidth = 8.38;
inline constexpr double kStandardRowHeight = 13.5;

struct ColumnInfo {
  double width = -1;  // -1: the sheet's standard width
  bool hidden = false;
  StyleId style = kDefaultStyle;
  int outlineLevel = 0;  // 0 to 7: how deep the column is grouped
  bool collapsed = false;  // the group that ends next to the column is collapsed
  // The width as the file gave it, in the file's own units (-1: none), and whether the file called
  // it the column's own: a file keeps them while width is still the one read from them.
  double fileWidth = -1;
  bool fileCustomWidth = false;
  bool operator==(const ColumnInfo&) const = default;
};

struct RowInfo {
  double height = -1;  // -1: the standard height
  bool hidden = false;
  StyleId style = kDefaultStyle;
  int outlineLevel = 0;  // 0 to 7: how deep the row is grouped
  bool collapsed = false;  // the group that ends next to the row is collapsed
  // A height the file gave without making it the row's own (the height its text took, -1: none): a
  // file keeps it so while height is still that one.
  double fittedHeight = -1;
  bool operator==(const RowInfo&) const = default;
};

// What a sheet's file says of its rows and columns beyond the standard width and height, kept so
// that saving writes it back; a sheet made here has none of it.
struct SheetDefaults {
  double baseColumnWidth = -1;   // the width of a column's text in digits, padding aside (-1: none)
  double fileStandardWidth = -1;  // the standard width in the file's units (-1: none)
  bool customHeight = true;      // the standard height is the sheet's own, not its font's
  bool rowsHidden = false;       // rows are hidden unless a row says otherwise
  bool thickTop = false, thickBottom = false;  // rows have thick borders by default
};

// What a window shows of this sheet.
// Panes split but not frozen, as a file wrote them: the attributes of its <pane> and of the
// <selection> of each pane, each in their order. The host shows no split of its own and writes them
// back while the panes stay unfrozen; the selection of the active pane is the view's own, written
// from the view once it differs from what was read.
struct SplitPanes {
  using Attributes = std::vector<std::pair<std::string, std::string>>;
  Attributes pane;
  std::vector<Attributes> selections;
  std::size_t active = SIZE_MAX;  // the selection the view took, SIZE_MAX when none
  std::vector<Area> readSelection;
  long readActiveRow = 1, readActiveColumn = 1;
};

struct SheetView {
  bool displayGridlines = true;
  bool displayHeadings = true;
  bool displayZeros = true;
  bool displayFormulas = false;
  bool displayRightToLeft = false;  // column A at the right, on the sheet and on its pages
  double zoom = 100;
  int view = 1;  // xlNormalView, xlPageBreakPreview or xlPageLayoutView
  bool freezePanes = false;
  long splitRow = 0, splitColumn = 0;  // rows/columns above/left of the split
  // The first cell the frozen panes' lower right pane shows, as the file gave it; 0: the cell right
  // after the split.
  long paneTopRow = 0, paneLeftColumn = 0;
  // Kept while the panes are neither frozen nor split anew here.
  std::optional<SplitPanes> splitPanes;
  long scrollRow = 1, scrollColumn = 1;
  std::vector<Area> selection{CellArea(1, 1)};
  long activeRow = 1, activeColumn = 1;
  // A drawing object selected in place of the cells (platform/xl/model/form_controls.h); a range's
  // Select clears it.
  std::weak_ptr<Shape> selectedShape;
};

class Worksheet : public Sheet {
 public:
  // A worksheet with its own style table (for a sheet made outside a workbook); a workbook
  // hands its sheets its table.
  Worksheet();
  explicit Worksheet(std::shared_ptr<StyleTable> styles);

  std::shared_ptr<Worksheet> Self() { return std::static_pointer_cast<Worksheet>(shared_from_this()); }
  std::shared_ptr<const Worksheet> Self() const {
    return std::static_pointer_cast<const Worksheet>(shared_from_this());
  }

  // ---------- storage: what file readers and writers walk and fill ----------
  CellStore& Store() { return cells_; }
  const CellStore& Store() const { return cells_; }
  StyleTable& Styles() { return *styles_; }
  const StyleTable& Styles() const { return *styles_; }
  const std::shared_ptr<StyleTable>& StyleTablePtr() const { return styles_; }
  // The format a cell shows: its own, else its row's, else its column's.
  StyleId EffectiveStyle(long row, long col) const;
  const CellStyle& EffectiveFormat(long row, long col) const { return styles_->Get(EffectiveStyle(row, col)); }

  // Column and row formats; only columns and rows that differ from the defaults are kept.
  ColumnInfo GetColumnInfo(long col) const;
  void SetColumnInfo(long col, const ColumnInfo& info);
  const std::map<long, ColumnInfo>& ColumnInfos() const { return columns_; }
  RowInfo GetRowInfo(long row) const;
  void SetRowInfo(long row, const RowInfo& info);
  const std::map<long, RowInfo>& RowInfos() const { return rows_; }
  double StandardWidth() const { return standardWidth_; }
  void SetStandardWidth(double w) { standardWidth_ = w; }
  double StandardHeight() const { return standardHeight_; }
  void SetStandardHeight(double h) { standardHeight_ = h; }
  SheetDefaults& Defaults() { return defaults_; }
  const SheetDefaults& Defaults() const { return defaults_; }
  double ColumnWidthOf(long col) const;  // the width in effect (0 when hidden)
  double RowHeightOf(long row) const;    // the height in effect (0 when hidden)
  // The heights in effect of the rows first to last, in order (one pass over the row formats).
  std::vector<double> RowHeightsOf(long first, long last) const;
  // Hides (or shows) the rows first to last in one pass; showing touches only rows that are hidden.
  void SetRowsHidden(long first, long last, bool hidden);
  bool IsRowHidden(long row) const;
  bool IsColumnHidden(long col) const;

  // Array formulas, in the order they were read; the formula of each stands in its area's top left
  // cell.
  std::vector<ArrayFormulaData>& ArrayFormulas() { return arrayFormulas_; }
  const std::vector<ArrayFormulaData>& ArrayFormulas() const { return arrayFormulas_; }
  // The array formula whose formula stands in a cell; nullptr when none does.
  const ArrayFormulaData* ArrayFormulaAt(long row, long col) const;
  // The marks the file gave cells, by cell.
  CellMarkMap& CellMarks() { return cellMarks_; }
  const CellMarkMap& CellMarks() const { return cellMarks_; }
  // Cells given values anew: they keep no mark the file gave their values, and a data table
  // written into is one no more (its cells keep their values as constants).
  void DropFileMarksIn(const Area& area);

  // Merged areas, in the order they were made.
  const std::vector<Area>& MergedAreas() const { return merges_; }
  void AddMergedArea(const Area& area);  // removes merges it overlaps
  void RemoveMergedAreasIn(const Area& area);
  // The merged area holding a cell, if any.
  std::optional<Area> MergedAreaAt(long row, long col) const;

  // Comments by cell.
  const std::map<std::pair<long, long>, CommentData>& CommentMap() const { return comments_; }
  CommentData* CommentAt(long row, long col);
  const CommentData* CommentAt(long row, long col) const;
  // The cells of an area that hold comments, row by row. Only the area's rows are looked at, each
  // from its first column on: a cell's lookup costs no more than the comments of its own row.
  std::vector<std::pair<long, long>> CommentCellsIn(const Area& area) const;
  void SetComment(long row, long col, const CommentData& data) { comments_[{row, col}] = data; }
  void RemoveComment(long row, long col) { comments_.erase({row, col}); }

  ShapeList& Shapes() { return shapes_; }
  const ShapeList& Shapes() const { return shapes_; }

  const SheetProtection& Protection() const { return protection_; }
  void SetProtection(const SheetProtection& p) { protection_ = p; }

  // Data validation rules, in the order they were made.
  std::vector<ValidationRule>& Validations() { return validations_; }
  const std::vector<ValidationRule>& Validations() const { return validations_; }

  // Conditional formats, in the order they were made (the first that holds shows its format).
  std::vector<FormatConditionRule>& FormatConditionRules() { return formatConditions_; }
  const std::vector<FormatConditionRule>& FormatConditionRules() const { return formatConditions_; }

  // Worksheet.Hyperlinks (platform/xl/model/hyperlinks.h).
  xl::Hyperlinks Hyperlinks();
  // Hyperlinks, in the order they were made.
  std::vector<HyperlinkData>& HyperlinkList() { return hyperlinks_; }
  const std::vector<HyperlinkData>& HyperlinkList() const { return hyperlinks_; }
  // The sheet's autofilter; none when the sheet has no filter arrows.
  std::optional<AutoFilterData>& AutoFilterState() { return autoFilter_; }
  const std::optional<AutoFilterData>& AutoFilterState() const { return autoFilter_; }
  // AutoFilterMode: whether the sheet shows filter arrows.
  bool AutoFilterMode() const { return autoFilter_.has_value(); }
  // ShowAllData: the criteria of the sheet's autofilter go, its rows are shown again; raises
  // HostError when the sheet has no autofilter.
  void ShowAllData();
  // Worksheet.ListObjects (platform/xl/model/list_objects.h).
  xl::ListObjects ListObjects();
  // The tables of the sheet.
  std::vector<ListObjectData>& ListObjectList() { return listObjects_; }
  const std::vector<ListObjectData>& ListObjectList() const { return listObjects_; }

  SheetView& View() { return view_; }
  const SheetView& View() const { return view_; }

  // Worksheet.PageSetup: how the sheet prints.
  xl::PageSetup& PageSetup() { return pageSetup_; }
  const xl::PageSetup& PageSetup() const { return pageSetup_; }

  // ---------- the object model ----------
  xl::Range Cells();
  xl::Range Cells(long row, long col);
  // Range("A1"), Range("A5:A14,C3"), Range("A:A"); raises HostError for a bad address.
  xl::Range Range(const std::string& address);
  xl::Range Range(const xl::Range& cell1, const xl::Range& cell2);
  xl::Range Rows();
  xl::Range Rows(long row);
  xl::Range Rows(const std::string& rows);  // "2:5"
  xl::Range Columns();
  xl::Range Columns(long col);
  xl::Range Columns(const std::string& columns);  // "A:C"
  // From the first used row and column to the last (A1 on an empty sheet).
  xl::Range UsedRange();
  // The area of cells with values or formats, and of comments; false when there are none.
  bool UsedArea(Area& out) const;

  // Protect: with a password, Unprotect must be given the same one. Protecting a sheet that is
  // protected with a password needs that password again; a wrong one raises HostError.
  void Protect(const std::string& password = "", const ProtectOptions& options = {});
  void Unprotect(const std::string& password = "");
  bool ProtectContents() const { return protection_.on && protection_.options.contents; }
  bool ProtectDrawingObjects() const { return protection_.on && protection_.options.drawingObjects; }
  bool ProtectScenarios() const { return protection_.on && protection_.options.scenarios; }
  bool ProtectionMode() const { return protection_.on && protection_.options.userInterfaceOnly; }

  // Whether the automatic page breaks are drawn on the sheet.
  bool DisplayPageBreaks() const { return displayPageBreaks_; }
  void SetDisplayPageBreaks(bool v) { displayPageBreaks_ = v; }

  std::vector<Comment> Comments();

  // Copy or move the sheet before or after another sheet (of this or another workbook); with no
  // sheet given the host makes a new workbook holding the copy.
  void Copy(Sheet* before = nullptr, Sheet* after = nullptr);
  void Move(Sheet* before = nullptr, Sheet* after = nullptr);

  // Paste: the host's clipboard at the active cell (which takes the copied block's top left).
  // Raises HostError when the clipboard holds no cells.
  void Paste();

  // A deep copy of the contents (cells, formats, merges, comments, shapes, view, page setup, protection) with
  // its styles re-interned into the given table.
  std::shared_ptr<Worksheet> CloneInto(const std::shared_ptr<StyleTable>& styles) const;

  // ---------- structure ----------
  // Inserts n rows at `row` for columns col1…col2 (the cells below move down; whole rows also move
  // row formats), or deletes rows row…row+n-1 (the cells below move up); columns likewise. Merged
  // areas, comments and shapes move along; those inside deleted cells go, merged areas that are
  // cut through grow or shrink. Every formula and name of the workbook referring to the moved
  // cells follows them (platform/xl/model/structure_change.h). Raises HostError when non-empty
  // cells would be pushed off the sheet, a merged area lies across the edge of the moving band or
  // part of an array formula would move or go.
  void InsertRowsAt(long row, long n, long col1 = 1, long col2 = kMaxColumns);
  void DeleteRowsAt(long row, long n, long col1 = 1, long col2 = kMaxColumns);
  void InsertColumnsAt(long col, long n, long row1 = 1, long row2 = kMaxRows);
  void DeleteColumnsAt(long col, long n, long row1 = 1, long row2 = kMaxRows);
  // Deletes the whole rows of several runs (first, last) at once, as deleting each from the bottom
  // up would: cells, row formats, formulas and names, rules, shapes and tables move once for all
  // runs, so the work grows with what the sheet holds, not with that times the runs. Refuses,
  // changing nothing, what DeleteRowsAt refuses.
  void DeleteRowRuns(std::vector<std::pair<long, long>> runs);
  // Raises the host's refusal when deleting the whole rows row…row+n-1 would cut an array formula
  // (the deletes above refuse it too), changing nothing: a command checks before it deletes.
  void CheckRowsDeletable(long row, long n) const;

  // ---------- checks the Range calls share ----------
  // Raises "单元格或图表受保护" when the sheet's contents are protected and a cell of areas is
  // locked; byUser: the person acts (protection for the user interface only counts).
  void CheckWritable(const std::vector<Area>& areas, bool byUser = false) const;
  // Raises when the contents are protected and the given permission is not allowed.
  void CheckAllowed(bool allowed, bool byUser = false) const;

 private:
  friend class Workbook;
  RowInfo DefaultRow() const;
  // Rows or columns of this sheet inserted or deleted (whole rows in several runs at once):
  // everything on the sheet moves with its cells, and every formula of the workbook with the cells
  // it refers to, each once for the whole change.
  void MoveLines(const StructureChange& change);
  CellStore cells_;
  std::shared_ptr<StyleTable> styles_;
  std::map<long, ColumnInfo> columns_;
  std::map<long, RowInfo> rows_;
  double standardWidth_ = kStandardColumnWidth;
  double standardHeight_ = kStandardRowHeight;
  SheetDefaults defaults_;
  std::vector<ArrayFormulaData> arrayFormulas_;
  CellMarkMap cellMarks_;
  std::vector<Area> merges_;
  std::map<std::pair<long, long>, CommentData> comments_;
  ShapeList shapes_;
  SheetProtection protection_;
  bool displayPageBreaks_ = false;
  SheetView view_;
  xl::PageSetup pageSetup_;
  std::vector<ValidationRule> validations_;
  std::vector<FormatConditionRule> formatConditions_;
  std::vector<HyperlinkData> hyperlinks_;
  std::optional<AutoFilterData> autoFilter_;
  std::vector<ListObjectData> listObjects_;
};

}  // namespace xl
