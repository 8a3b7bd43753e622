// The pieces of the .xlsx writer: cell formats as the writer library's formats, the rows of each
// sheet written from the model as the package is finished, and the workbook settings the library
// has no call for, put into the written package then.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <xlsxwriter.h>

#include "platform/vb/variant.h"
#include "platform/xl/model/carried_parts.h"
#include "platform/xl/model/character_runs.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
class Picture;
class Workbook;
struct DefinedName;
}

namespace xl::xlsx {

// The library formats of a workbook's style table, made once per style.
class FormatCache {
 public:
  // namedStyles: how many named styles the workbook carries (CarriedNamedStyles).
  FormatCache(lxw_workbook* book, const StyleTable& table, std::size_t namedStyles);
  // The format of a style; nullptr for the default style (the library's first format carries it).
  lxw_format* Get(StyleId id);
  // The format of a style that shows a date: the style itself when its number format shows dates,
  // else the style with the given built-in format (a short date, a date and time, or a time).
  lxw_format* GetDate(StyleId id, int builtinFormat);

 private:
  void Apply(lxw_format* f, const CellStyle& s, const std::string& numberFormat, int builtinId) const;

  lxw_workbook* book_;
  const StyleTable& table_;
  std::size_t namedStyles_;
  std::vector<lxw_format*> formats_;
  std::map<int, std::vector<lxw_format*>> dates_;  // by built-in format and style
};

// The rows of one sheet as the <sheetData> of its part, made piece by piece as the package takes
// them. The cell formats are given their numbers (RegisterFormats) while the library's workbook is
// open, as the library writes the styles of the numbers handed out; the rows are made after.
class SheetCells {
 public:
  explicit SheetCells(const Worksheet& sheet);
  const Worksheet& Sheet() const { return sheet_; }
  void RegisterFormats(FormatCache& formats);
  // Starts again at the first row.
  void Rewind();
  // The next piece of rows; false once every row is out.
  bool Next(std::string& out);
  // The sheet's defaults (<sheetFormatPr>) and its columns (<cols>, "" when it has none), each
  // width as the file it came from gave it while the model's width is still the one read.
  std::string SheetFormatXml() const;
  std::string ColumnsXml() const;
  // The style of each cell format number handed out.
  void CollectFormats(std::map<int, StyleId>& byXf) const;
  // Each cell format number handed out, with its style, to be changed before the rows are made.
  void VisitFormats(const std::function<void(StyleId style, int& xf)>& visit);

 private:
  // A date value written in a format of no date: a whole day, a day and a time, a time of day alone.
  enum Kind { kPlain, kDate, kDateTime, kTime };
  static Kind DateKind(double serial);
  Kind KindOf(long row, const Cell& c);
  // A date cell whose format shows no date: written as an ISO date ("d" cell) in its own format.
  bool IsIsoDate(const Cell& c) const;
  // The host's date serial an ISO date is written from, for a number of the workbook's count.
  double IsoDateSerial(double number) const;
  void Register(FormatCache& formats, StyleId style, Kind kind);
  int Xf(StyleId style, Kind kind) const;
  vb::Variant FormulaValue(long row, const Cell& c) const;
  // tables: the columns of the row's data tables whose first cells the store lacks.
  void WriteRow(std::string& out, long row, const CellRow* cells, const RowInfo* info,
                std::span<const std::pair<long, long>> tables) const;
  void WriteCell(std::string& out, long row, const Cell& c) const;
  void WriteFormula(std::string& out, long row, const Cell& c, const std::string& formula) const;
  // The <f> of a data table whose first cell this is; nothing for any other cell.
  void WriteDataTable(std::string& out, long row, long col) const;
  // A data table's first cell that holds nothing but the table: <c r="C4"><f t="dataTable" …/></c>.
  void WriteTableCell(std::string& out, long row, long col) const;
  // The standard width as the file writes it; -1 when it writes none.
  double FileStandardWidth() const;

  const Worksheet& sheet_;
  std::vector<std::array<int, 4>> xfs_;                     // by style and kind
  std::map<std::pair<long, long>, vb::Variant> evaluated_;  // formulas saved with a value found now
  std::map<std::pair<long, long>, const ArrayFormulaData*> arrays_;  // by the cell holding the formula
  // The first cells of data tables that hold no value (the store has no cell there), in row and
  // column order: the rows are written with them.
  std::vector<std::pair<long, long>> tableCells_;
  std::size_t nextTableCell_ = 0;
  bool cellMetadata_ = false;  // the workbook carries the metadata its dynamic arrays refer to
  std::string enteredMetadata_;  // see EnteredDynamicArrayMetadata
  bool dates1904_ = false;     // the workbook counts dates from 1904
  std::size_t nextRow_ = 0;
  std::map<long, RowInfo>::const_iterator nextInfo_;
};

// The dynamic arrays a person typed here: the index of cell metadata ("cm") they are written with,
// that of the dynamic-array metadata the workbook carries, or "1" for the part the writer library
// writes when the workbook carries none; "" when the workbook carries metadata without it (they are
// then written as array formulas of the older kind, which every reader calculates alike).
std::string EnteredDynamicArrayMetadata(const Workbook& wb);
// Whether the writer library writes the metadata part: the workbook carries none and a sheet holds
// a dynamic array typed here.
bool LibraryWritesMetadata(const Workbook& wb);

// Walks a sheet's column formats as the file writes them: neighbouring columns of the same format
// as one range, from its first column to its last, in column order.
void ForEachColumnRange(const std::map<long, ColumnInfo>& columns,
                        const std::function<void(long first, long last, const ColumnInfo& info)>& each);

// The pictures the writer puts into a sheet's drawing, in the sheet's order: those with their bytes
// and a natural size.
std::vector<const Picture*> WrittenPictures(const Worksheet& sheet);
// The pictures whose bytes the picture library could not decode, in the sheet's order: the drawing
// takes them as they came, at their places.
std::vector<const Picture*> UndecodedPictures(const Worksheet& sheet);
// For each picture of a list, the first of the list that shows the same image (the same bytes): the
// picture itself where none before it does. The writer library is given each image of a sheet once
// and the drawing shows it again where it repeats, so that a picture on many anchors is held and
// written once.
std::vector<const Picture*> FirstShowings(const std::vector<const Picture*>& pictures);
// Whether the sheet's drawing has pictures of either kind.
bool HasWrittenPictures(const Worksheet& sheet);

// Whether the writer library takes names of a sheet: not of one whose name holds "!", as it splits
// a name at its first "!". Such a sheet's names are written into the workbook part by its place.
bool LibraryTakesSheetNames(const std::string& sheetName);

// The built-in names of a sheet ({name, refersTo}, the name in the library's form): its print area
// and titles, and its autofilter's range.
std::vector<std::pair<std::string, std::string>> SheetBuiltInNames(const Worksheet& sheet);

// Whether the writer library holds a defined name as it is: its name and formula within the
// library's 127 characters (a file allows 255 for a name) and no comment, which the library has no
// place for. The others are written into the workbook part when the package is finished.
bool LibraryHoldsName(const Workbook& wb, const DefinedName& name);
// Whether a name and its formula lie within the library's 127 characters.
bool LibraryHoldsLengths(const std::string& name, const std::string& refersTo);
// Whether the library holds one of a sheet's built-in names (SheetBuiltInNames): not of a sheet
// whose name it does not take, nor a print area of many ranges longer than it takes. The others are
// written into the workbook part by their sheet's place.
bool LibraryHoldsBuiltInName(const Worksheet& sheet, const std::string& name, const std::string& refersTo);

// A cell text as element content, with the characters a part cannot hold (control characters,
// U+FFFE, U+FFFF) as "_xHHHH_" escapes, and a "_" that would begin one escaped too.
void AppendCellText(std::string& out, std::string_view text);
// The same escapes for a text the writer library or the XML writer puts into a part (they escape
// the markup characters themselves): a comment, its author, a header, a validation's message.
std::string CharacterEscaped(std::string_view text);
// Text as element content: the markup characters as entities, a byte sequence that is no UTF-8 as
// U+FFFD.
void AppendEscaped(std::string& out, std::string_view text);
// An attribute's value between double quotes: as element content, the quote as an entity too.
void AppendAttributeValue(std::string& out, std::string_view text);
// A part written in UTF-8 with each byte sequence that is no UTF-8 (a name or text of another code
// page that reached the writer library) as U+FFFD; false (and the part unchanged) when it has none
// or is written in another encoding.
bool MakeWellFormedUtf8(std::string& xml);

// A text with character runs as an <is> element: one <r> per piece, those with a run font with
// their whole font in <rPr>; markBlanks: pieces with blanks at their ends have them marked to be
// kept (xml:space="preserve").
void AppendRichText(std::string& out, std::string_view text, const CharacterRuns& runs, const FontFormat& cellFont,
                    bool markBlanks);

// Gives each cell format of the library's styles part the alignment its style has where the library
// writes another: the horizontal alignment of indented text (the library makes every indented text
// that is not aligned left, right or distributed left-aligned), shrinking beside wrapped,
// distributed or justified text, and the justified last line. False (and the part unchanged) when
// no format needs it.
bool KeepAlignments(std::string& stylesXml, const std::vector<SheetCells>& sheets, const StyleTable& table);

// The library's styles part with the workbook's named styles in place of its own (Normal alone):
// the fonts, fills, borders and number formats they use added to its lists, their records as its
// cellStyleXfs and their names as its cellStyles. Unchanged without named styles.
std::string AddNamedStyles(const std::string& stylesXml, const CarriedNamedStyles& named);

// Points each cell format of the library's styles part whose font, fill or border is still as the
// file it came from wrote it at that element, added as the file wrote it (theme and system colours,
// tints, a font without a face), and gives a format of the file's empty code that code again. Styles
// the library gave one format number although the file wrote them apart get a number each. False
// (and the part unchanged) when no format needs it.
bool KeepFileElements(std::string& stylesXml, std::vector<SheetCells>& sheets, const StyleTable& table,
                      const std::string& palette);
// The workbook's own palette (its <colors> element) put back into the styles part written.
std::string AddPalette(const std::string& stylesXml, const std::string& palette);

// Puts the panes a file split but did not freeze into the library's sheet view (the head of a sheet
// part), as they were read; nothing where the view keeps none.
void PutSplitPanes(std::string& head, const SheetView& view);

// Finishes a package the library wrote: each sheet part gets its rows (sheets[i] for worksheet
// i + 1) and its validation rules, the workbook part the settings the library has no call for,
// and the workbook the content type of its file format. package: the library's file; finished: the
// finished package. False with a reason.
bool FinishPackage(std::string_view package, const Workbook& wb, std::vector<SheetCells>& sheets, int fileFormat,
                   std::string& finished, std::string& error);

// Whether a sheet has comments whose box the writer library cannot describe (auto-size, a picture
// fill).
bool HasCommentDrawingExtras(const Worksheet& sheet);

// The library's comments part with xml:space="preserve" on each text with blanks or line breaks
// at its ends, which the library leaves off (and other programs then trim).
std::string PatchCommentTexts(const std::string& commentsXml);

// The library's legacy drawing of a sheet's comments with auto-size and picture fills put in;
// addPicture stores a comment's picture and gives the id of the drawing's relationship to it ("" to
// leave the box plain).
std::string PatchCommentVml(const std::string& vml, const Worksheet& sheet,
                            const std::function<std::string(const CommentData&)>& addPicture);

}  // namespace xl::xlsx
