// Range: one or more rectangular areas of a worksheet, with the host's calls on them (values,
// formulas, text, navigation, formats, merge, copy, insert and delete, comments, selection).
// A Range is a small value; it keeps its sheet alive. A default Range is Nothing.
#pragma once

#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/comment.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/validation.h"

namespace xl {

class Worksheet;
class Interior;
class Font;
class CellCharacters;
class FormatConditions;
class Hyperlinks;
class Borders;
class Border;
struct CellStyle;

class Range {
 public:
  // How Count and Item read the range: cells, or the rows or columns of Range.Rows / .Columns.
  enum class Mode { Cells, Rows, Columns };

  Range() = default;
  Range(std::shared_ptr<Worksheet> sheet, const Area& area, Mode mode = Mode::Cells);
  Range(std::shared_ptr<Worksheet> sheet, std::vector<Area> areas, Mode mode = Mode::Cells);

  bool IsNothing() const { return !sheet_ || areas_.empty(); }
  Worksheet& Parent() const;  // Range.Worksheet / Parent
  const std::shared_ptr<Worksheet>& SheetPtr() const { return sheet_; }
  const std::vector<Area>& AreaList() const { return areas_; }
  const Area& FirstArea() const;
  bool SameAs(const Range& o) const { return sheet_ == o.sheet_ && areas_ == o.areas_; }

  // ---------- geometry ----------
  long Row() const { return FirstArea().row1; }
  long Column() const { return FirstArea().col1; }
  // Rows / Columns of the first area, as a collection whose Count and Item count rows/columns.
  Range Rows() const;
  Range Columns() const;
  Range Rows(long index) const;     // Rows(i) from 1 within the first area
  Range Columns(long index) const;  // Columns(i) from 1 within the first area
  // Count: cells of all areas (or rows/columns in Rows/Columns mode). CountLarge the same, wide.
  long Count() const;
  long long CountLarge() const;
  // Item(i) in the range's mode (cells run along rows); Cells(r, c) relative to the first area's
  // top left cell (may lie outside the range).
  Range Item(long index) const;
  Range Cells(long row, long col) const;
  Range Cells() const { return Range(sheet_, areas_); }
  long AreasCount() const { return static_cast<long>(areas_.size()); }
  Range Areas(long index) const;  // from 1
  std::vector<Range> Areas() const;
  // Address(RowAbsolute, ColumnAbsolute, External): "$A$1:$B$5,$C$3"; external adds the sheet.
  std::string Address(bool rowAbsolute = true, bool columnAbsolute = true, bool external = false) const;
  Range Resize(long rows, long cols) const;
  Range Offset(long rows, long cols) const;
  Range EntireRow() const;
  Range EntireColumn() const;
  // End(xlUp / xlDown / xlToLeft / xlToRight) from the range's first cell, as Ctrl+arrow moves.
  Range End(int direction) const;
  // The contiguous block around the first cell bounded by empty rows and columns.
  Range CurrentRegion() const;
  // SpecialCells(xlCellTypeBlanks / Constants / Formulas / LastCell / Visible / Comments
  // [, xlNumbers + xlTextValues …]); raises "未找到单元格" when no cell qualifies.
  Range SpecialCells(int type, int valueFilter = 0) const;
  // Find(What, LookIn, LookAt, MatchCase, SearchOrder, SearchDirection): the first cell after the
  // first cell of the range (wrapping) whose value text equals (xlWhole) or contains (xlPart) what,
  // case-insensitively unless matchCase; "*", "?" and "~" in what are the host's wildcards. The
  // cells are taken by rows (xlByRows) or by columns (xlByColumns), forwards (xlNext) or backwards
  // (xlPrevious): Cells.Find("*", …, xlByColumns, xlPrevious) is a cell of the last column with
  // content. Nothing when none.
  Range Find(const vb::Variant& what, int lookIn = xlValues, int lookAt = xlPart,
             bool matchCase = false, int searchOrder = xlByRows, int searchDirection = xlNext) const;
  Range FindNext(const Range& after, const vb::Variant& what, int lookIn = xlValues,
                 int lookAt = xlPart, bool matchCase = false, int searchOrder = xlByRows,
                 int searchDirection = xlNext) const;

  // ---------- values ----------
  // One cell: its value; several: a base-1 array (rows × columns) of the first area.
  vb::Variant Value() const;
  // A scalar fills every cell; an array fills the first area from its top left (cells outside
  // the array get #N/A, as the host does). Texts starting with "=" become formulas. A write into
  // part of an array a person entered at once raises "不能更改数组的某一部分。" and writes nothing
  // (so do the formula setters and ClearContents); a write over the whole array replaces it.
  void SetValue(const vb::Variant& value);
  // Value2: as Value, with dates and currency as plain Doubles.
  vb::Variant Value2() const;
  void SetValue2(const vb::Variant& value) { SetValue(value); }
  // The formula of the first cell ("=A1+1"), or its constant as text; "" when empty. Several
  // cells: a base-1 array of formula texts.
  vb::Variant Formula() const;
  void SetFormula(const vb::Variant& formula);
  // FormulaR1C1 set: as SetFormula, a formula text read in R1C1 notation from each cell it goes
  // into (an array's texts from the cells of the first area they fill).
  void SetFormulaR1C1(const vb::Variant& formula);
  bool HasFormula() const;
  // What the first cell shows through its number format.
  std::string Text() const;
  // Types text as a person would (see Application::EnterText): numbers, dates, percentages,
  // formulas, 'text, TRUE/FALSE. Raises SheetChange.
  void Type(const std::string& text, bool byUser = true) const;

  void Clear() const;
  void ClearContents() const;
  void ClearFormats() const;
  // Raises "单元格或图表受保护" and keeps them when comments lie in the range of a sheet whose
  // contents are protected (unless for the user interface only), as AddComment does.
  void ClearComments() const;

  // ---------- copy and structure ----------
  // Copy to the top left cell (or area) of destination: values, formulas (references shifted),
  // formats, merges and comments. Without destination: the host's clipboard.
  void Copy(const Range& destination) const;
  void Copy() const;
  // PasteSpecial of the clipboard's cells into this range: xlPasteAll, xlPasteValues,
  // xlPasteFormats, xlPasteFormulas, xlPasteComments, xlPasteColumnWidths.
  void PasteSpecial(int paste = xlPasteAll) const;
  // Insert(xlShiftDown / xlShiftToRight) and Delete(xlShiftUp / xlShiftToLeft); entire rows and
  // columns always shift whole. 0: the host's choice (down/up for wide areas, else right/left).
  void Insert(int shift = 0) const;
  void Delete(int shift = 0) const;

  // ---------- rows and columns ----------
  bool Hidden() const;
  void SetHidden(bool hidden) const;
  double ColumnWidth() const;
  void SetColumnWidth(double width) const;
  double RowHeight() const;
  void SetRowHeight(double height) const;
  void AutoFit() const;

  // Position and size in points from the sheet's top left corner (hidden rows and columns count 0).
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;

  // ---------- merge ----------
  void Merge(bool across = false) const;
  void UnMerge() const;
  // The merged area holding the first cell, or the first cell itself.
  Range MergeArea() const;
  bool MergeCells() const;
  void SetMergeCells(bool merge) const;

  // ---------- formats ----------
  xl::Interior Interior() const;
  xl::Font Font() const;
  // Characters(Start, Length): a part of each cell's text with its own font (characters.h).
  CellCharacters Characters(long start = 1, long length = -1) const;
  xl::Borders Borders() const;
  xl::Border Borders(int index) const;
  std::string NumberFormat() const;
  void SetNumberFormat(const std::string& format) const;
  std::string NumberFormatLocal() const { return NumberFormat(); }
  void SetNumberFormatLocal(const std::string& format) const { SetNumberFormat(format); }
  int HorizontalAlignment() const;
  void SetHorizontalAlignment(int a) const;
  int VerticalAlignment() const;
  void SetVerticalAlignment(int a) const;
  bool WrapText() const;
  void SetWrapText(bool wrap) const;
  bool Locked() const;
  void SetLocked(bool locked) const;
  bool FormulaHidden() const;
  void SetFormulaHidden(bool hidden) const;
  // The first cell's whole format record.
  const CellStyle& Format() const;

  // ---------- data validation ----------
  xl::Validation Validation() const;
  // ---------- conditional formats (platform/xl/model/format_conditions.h) ----------
  xl::FormatConditions FormatConditions() const;
  // ---------- hyperlinks (platform/xl/model/hyperlinks.h) ----------
  xl::Hyperlinks Hyperlinks() const;

  // ---------- comments ----------
  // AddComment: raises when the first cell has a comment already (as the host does).
  xl::Comment AddComment(const std::string& text = "") const;
  // The first cell's comment, or none.
  std::optional<xl::Comment> Comment() const;

  // ---------- selection ----------
  // Select: activates the sheet and makes the range the selection (raises SheetSelectionChange
  // when the selection changes). Activate: a cell inside the selection becomes the active cell;
  // outside it, the cell becomes the selection.
  void Select() const;
  void Activate() const;

  // Changes the format of every cell of the range (rows/columns formats for whole rows/columns)
  // through change(CellStyle&); used by the format objects.
  template <class F>
  void ChangeFormat(F&& change, bool formattingCheck = true) const;

 private:
  friend class Interior;
  friend class Font;
  friend class Borders;
  friend class Border;
  void ApplyStyle(const std::function<void(CellStyle&)>& change, bool formattingCheck) const;
  friend void PutValues(const Range& range, const vb::Variant& values);
  // Writes a value into every cell, or a table from the top left; a text is read as typed unless
  // textsAsTyped is false (then it stays the text it is).
  void WriteValues(const vb::Variant& value, bool textsAsTyped, bool byUser) const;
  std::shared_ptr<Worksheet> sheet_;
  std::vector<Area> areas_;
  Mode mode_ = Mode::Cells;
};

template <class F>
void Range::ChangeFormat(F&& change, bool formattingCheck) const {
  ApplyStyle(std::function<void(CellStyle&)>(std::forward<F>(change)), formattingCheck);
}

}  // namespace xl

#include "platform/xl/model/range_format.h"
#include "platform/xl/model/characters.h"
