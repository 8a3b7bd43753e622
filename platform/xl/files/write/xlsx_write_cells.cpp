// The rows of a sheet part (<sheetData>), written row by row straight from the model as the package
// compresses them: numbers, texts, logical and error values, dates in date formats, formulas with
// their last values, styled blanks, and the rows' own heights, visibility and formats. Nothing of
// the sheet is copied on the way; the library only writes what surrounds the rows.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <optional>

#include "platform/vb/dates.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {
namespace {

// The rows are handed out in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t{1} << 16;

void AppendNumber(std::string& out, double d) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendInteger(std::string& out, long n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, end);
}

void AppendReference(std::string& out, long row, long col) {
  char letters[4];
  int n = 0;
  for (long c = col; c > 0; c = (c - 1) / 26) letters[n++] = static_cast<char>('A' + (c - 1) % 26);
  while (n > 0) out += letters[--n];
  AppendInteger(out, row);
}

// A date as an ISO 8601 text, as a "d" cell holds it: a time alone, a day, or both.
void AppendIsoDate(std::string& out, double serial) {
  const vb::DateParts p = vb::SplitDate(serial);
  char buffer[32];
  int n = 0;
  if (serial >= 0 && serial < 1) n = std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  else if (serial == std::floor(serial)) n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
  else
    n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                      p.minute, p.second);
  out.append(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

// An area by its corner cells, whole rows and columns too ("A1:XFD1", "A1:A1048576"): an array
// formula's or data table's area is read in this form only.
void AppendCellArea(std::string& out, const Area& a) {
  AppendReference(out, a.row1, a.col1);
  if (a.IsSingleCell()) return;
  out += ':';
  AppendReference(out, a.row2, a.col2);
}

}  // namespace

SheetCells::SheetCells(const Worksheet& sheet) : sheet_(sheet) {
  for (const ArrayFormulaData& a : sheet.ArrayFormulas()) {
    arrays_.emplace(std::pair{a.area.row1, a.area.col1}, &a);
    const long row = a.area.row1, col = a.area.col1;
    if (a.dataTable && !sheet.Store().HasValue(row, col) && sheet.Store().Style(row, col) == kDefaultStyle)
      tableCells_.emplace_back(row, col);
  }
  std::sort(tableCells_.begin(), tableCells_.end());
  // A dynamic array's cell metadata is an index into the workbook's metadata part: without that
  // part (a sheet copied into another workbook) the index would point nowhere.
  if (const Workbook* wb = sheet.Parent()) {
    for (const CarriedRelationship& r : wb->Carried().relationships)
      cellMetadata_ = cellMetadata_ || r.type.ends_with("/sheetMetadata");
    dates1904_ = Uses1904Dates(wb->Carried());
    for (const ArrayFormulaData& a : sheet.ArrayFormulas())
      if (a.cellMetadata == kEnteredDynamicArray) {
        enteredMetadata_ = EnteredDynamicArrayMetadata(*wb);
        break;
      }
  }
}

vb::Variant SheetCells::FormulaValue(long row, const Cell& c) const {
  vb::Variant v = sheet_.Store().ValueOf(c);
  // A formula whose value is not known yet is saved with the value it has, as the host calculates
  // before it saves: a reader takes the saved value for the formula's last one.
  if (v.IsEmpty()) {
    auto it = evaluated_.find({row, c.col});
    if (it != evaluated_.end()) return it->second;
  }
  return v;
}

SheetCells::Kind SheetCells::KindOf(long row, const Cell& c) {
  const CellStore& store = sheet_.Store();
  vb::Variant v;
  if (c.flags & Cell::kHasFormula) {
    const std::string* text = store.Formula(row, c.col);
    v = store.ValueOf(c);
    // What the host cannot evaluate (an array formula, a function it lacks) is saved without a value.
    if (v.IsEmpty() && text && !arrays_.count({row, c.col}))
      if (std::optional<vb::Variant> known = EvaluateKnownFormula(sheet_, row, c.col, *text))
        v = evaluated_[{row, c.col}] = *known;
  } else if (c.type == Cell::kDate && !IsIsoDate(c)) {
    v = store.ValueOf(c);
  } else {
    return kPlain;
  }
  if (!v.IsDate()) return kPlain;
  return DateKind(v.AsDateSerial());
}

SheetCells::Kind SheetCells::DateKind(double serial) {
  if (serial == std::floor(serial)) return kDate;
  return serial > 0 && serial < 1 ? kTime : kDateTime;
}

double SheetCells::IsoDateSerial(double number) const {
  // A time alone came as a time alone (a day of the count would have a whole part).
  return number >= 0 && number < 1 ? number : HostDateSerial(number, dates1904_);
}

bool SheetCells::IsIsoDate(const Cell& c) const {
  return c.type == Cell::kDate && !IsDateFormat(sheet_.Styles().Get(c.style).numberFormat);
}

void SheetCells::Register(FormatCache& formats, StyleId style, Kind kind) {
  if (xfs_.size() <= style) xfs_.resize(style + 1, {-1, -1, -1, -1});
  int& xf = xfs_[style][kind];
  if (xf >= 0) return;
  // The host's formats for a date in General: yyyy/m/d (14), yyyy/m/d h:mm (22), h:mm:ss (21).
  static constexpr int kBuiltin[] = {0, 14, 22, 21};
  lxw_format* f = kind == kPlain ? formats.Get(style) : formats.GetDate(style, kBuiltin[kind]);
  xf = f ? lxw_format_get_xf_index(f) : 0;
}

int SheetCells::Xf(StyleId style, Kind kind) const {
  return style < xfs_.size() && xfs_[style][kind] >= 0 ? xfs_[style][kind] : 0;
}

void SheetCells::VisitFormats(const std::function<void(StyleId style, int& xf)>& visit) {
  for (StyleId style = 0; style < xfs_.size(); ++style)
    for (int& xf : xfs_[style])
      if (xf >= 0) visit(style, xf);
}

void SheetCells::CollectFormats(std::map<int, StyleId>& byXf) const {
  for (StyleId style = 0; style < xfs_.size(); ++style)
    for (int xf : xfs_[style])
      if (xf > 0) byXf.emplace(xf, style);
}

void SheetCells::RegisterFormats(FormatCache& formats) {
  for (const auto& [col, info] : sheet_.ColumnInfos()) Register(formats, info.style, kPlain);
  for (const auto& [row, info] : sheet_.RowInfos()) Register(formats, info.style, kPlain);
  for (const CellRow& cells : sheet_.Store().Rows())
    for (const Cell& c : cells) Register(formats, c.style, KindOf(cells.Row(), c));
}

void SheetCells::Rewind() {
  nextRow_ = 0;
  nextTableCell_ = 0;
  nextInfo_ = sheet_.RowInfos().begin();
}

bool SheetCells::Next(std::string& out) {
  const auto& rows = sheet_.Store().Rows();
  const auto& infos = sheet_.RowInfos();
  out.clear();
  constexpr long kNone = kMaxRows + 1;
  while (out.size() < kPieceSize &&
         (nextRow_ < rows.size() || nextInfo_ != infos.end() || nextTableCell_ < tableCells_.size())) {
    // Rows with cells, rows with a height, visibility or format of their own and rows with data
    // tables of no value, in row order.
    const long cellsRow = nextRow_ < rows.size() ? rows[nextRow_].Row() : kNone;
    const long infoRow = nextInfo_ != infos.end() ? nextInfo_->first : kNone;
    const long tableRow = nextTableCell_ < tableCells_.size() ? tableCells_[nextTableCell_].first : kNone;
    const long row = std::min({cellsRow, infoRow, tableRow});
    const CellRow* cells = cellsRow == row ? &rows[nextRow_++] : nullptr;
    const RowInfo* info = infoRow == row ? &(nextInfo_++)->second : nullptr;
    const std::size_t firstTable = nextTableCell_;
    while (nextTableCell_ < tableCells_.size() && tableCells_[nextTableCell_].first == row) ++nextTableCell_;
    const std::span<const std::pair<long, long>> tables(tableCells_.data() + firstTable, nextTableCell_ - firstTable);
    if (cells && cells->Empty() && !info && tables.empty()) continue;
    WriteRow(out, row, cells, info, tables);
  }
  return !out.empty();
}

void SheetCells::WriteRow(std::string& out, long row, const CellRow* cells, const RowInfo* info,
                          std::span<const std::pair<long, long>> tables) const {
  out += "<row r=\"";
  AppendInteger(out, row);
  out += '"';
  // A row without a format of its own is what the sheet's default makes it: hidden, in a sheet that
  // hides its rows by default.
  const bool hidden = info ? info->hidden : sheet_.Defaults().rowsHidden;
  if (info && info->style != kDefaultStyle) {
    out += " s=\"";
    AppendInteger(out, Xf(info->style, kPlain));
    out += "\" customFormat=\"1\"";
  }
  if (info && info->height >= 0) {
    out += " ht=\"";
    AppendNumber(out, info->height);
    out += '"';
  }
  if (hidden) out += " hidden=\"1\"";
  if (info && info->height >= 0 && info->height != info->fittedHeight) out += " customHeight=\"1\"";
  if (info && info->outlineLevel > 0) {
    out += " outlineLevel=\"";
    AppendInteger(out, std::clamp(info->outlineLevel, 0, 7));
    out += '"';
  }
  if (info && info->collapsed) out += " collapsed=\"1\"";
  if ((!cells || cells->Empty()) && tables.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  auto table = tables.begin();
  if (cells)
    for (const Cell& c : *cells) {
      for (; table != tables.end() && table->second < c.col; ++table) WriteTableCell(out, row, table->second);
      WriteCell(out, row, c);
    }
  for (; table != tables.end(); ++table) WriteTableCell(out, row, table->second);
  out += "</row>";
}

void SheetCells::WriteTableCell(std::string& out, long row, long col) const {
  out += "<c r=\"";
  AppendReference(out, row, col);
  out += "\">";
  WriteDataTable(out, row, col);
  out += "</c>";
}

void SheetCells::WriteDataTable(std::string& out, long row, long col) const {
  const auto table = arrays_.find({row, col});
  if (table == arrays_.end() || !table->second->dataTable) return;
  out += "<f t=\"dataTable\" ref=\"";
  AppendCellArea(out, table->second->area);
  out += '"';
  for (const auto& [name, value] : table->second->dataTableAttributes) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendAttributeValue(out, value);
    out += '"';
  }
  out += "/>";
}

// The rest of a formula cell's start tag and its <f>: an array formula with its area, a dynamic
// array with its cell metadata.
void SheetCells::WriteFormula(std::string& out, long row, const Cell& c, const std::string& formula) const {
  const auto array = arrays_.find({row, c.col});
  if (array != arrays_.end()) {
    const bool entered = array->second->cellMetadata == kEnteredDynamicArray;
    const std::string& metadata = entered ? enteredMetadata_ : array->second->cellMetadata;
    if ((entered || cellMetadata_) && !metadata.empty()) {
      out += " cm=\"";
      AppendEscaped(out, metadata);
      out += '"';
    }
  }
  if (array == arrays_.end()) {
    out += "><f>";
  } else {
    out += "><f t=\"array\" ref=\"";
    AppendCellArea(out, array->second->area);
    out += "\">";
  }
  const std::string written = FormulaForFile(formula);
  AppendEscaped(out, !written.empty() && written[0] == '=' ? std::string_view(written).substr(1) : written);
  out += "</f>";
}

void SheetCells::WriteCell(std::string& out, long row, const Cell& c) const {
  const CellStore& store = sheet_.Store();
  const std::string* formula = (c.flags & Cell::kHasFormula) ? store.Formula(row, c.col) : nullptr;
  vb::Variant v;
  if (formula) v = FormulaValue(row, c);
  else if (c.type == Cell::kEmpty && c.style == kDefaultStyle) return;
  else if (c.type != Cell::kNumber && c.type != Cell::kString && c.type != Cell::kEmpty) v = store.ValueOf(c);
  // A part holds finite numbers only (other programs refuse "inf" and "nan"): a number that is
  // none is saved as the error it stands for.
  if (!formula && c.type == Cell::kNumber ? !std::isfinite(c.v.d)
                                          : (v.IsNumber() && !std::isfinite(v.NumberOrZero())) ||
                                                (v.IsDate() && !std::isfinite(v.AsDateSerial())))
    v = vb::Variant::Error(kErrNum);

  // A date in a cell whose format shows none (a "d" cell of the file) is written as the ISO date
  // it came as: the host adds no number format to the cell.
  const bool isoDate = !formula && IsIsoDate(c) && v.IsDate();
  Kind kind = kPlain;
  if (v.IsDate() && !isoDate) kind = DateKind(v.AsDateSerial());
  const CellFileMarks* mark = nullptr;
  if (const CellMarkMap& marks = sheet_.CellMarks(); !marks.empty())
    if (const auto found = marks.find({row, c.col}); found != marks.end()) mark = &found->second;
  // The text as the file gave it, blanks at its ends unmarked, while the cell shows what was read
  // of it (a "str" text, written back as one); nullptr otherwise.
  const std::string* fileText = nullptr;
  if (mark && !mark->fileText.empty()) {
    const std::string_view read = WithoutEndBlanks(mark->fileText);
    const bool shown = formula ? v.IsString() && read == v.AsString()
                               : c.type == Cell::kString && !store.Runs(c) && read == store.Text(c);
    if (shown) fileText = &mark->fileText;
  }
  const char* type = nullptr;
  if (isoDate) {
    type = "d";
  } else if (formula) {
    if (v.IsString()) type = "str";
    else if (v.IsBool()) type = "b";
    else if (v.IsError()) type = "e";
  } else if (c.type == Cell::kString) {
    type = fileText ? "str" : "inlineStr";
  } else if (v.IsBool()) {
    type = "b";
  } else if (v.IsError()) {
    type = "e";
  }

  out += "<c r=\"";
  AppendReference(out, row, c.col);
  out += '"';
  if (const int xf = Xf(c.style, kind); xf != 0) {
    out += " s=\"";
    AppendInteger(out, xf);
    out += '"';
  }
  if (type) {
    out += " t=\"";
    out += type;
    out += '"';
  }
  if (mark) {
    // A value's metadata is an index into the workbook's metadata part, which a sheet copied into
    // another workbook lacks.
    if (cellMetadata_ && !mark->valueMetadata.empty()) {
      out += " vm=\"";
      AppendAttributeValue(out, mark->valueMetadata);
      out += '"';
    }
    if (mark->showPhonetic) out += " ph=\"1\"";
  }
  if (!formula && c.type == Cell::kEmpty) {
    // A formatted cell holds a data table without its value too.
    if (arrays_.empty() || !arrays_.count({row, c.col})) {
      out += "/>";
      return;
    }
    out += '>';
    WriteDataTable(out, row, c.col);
    out += "</c>";
    return;
  }
  if (formula) {
    WriteFormula(out, row, c, *formula);
    // A formula whose value the host cannot tell is saved without one: the next program works it out.
    if (v.IsEmpty()) {
      out += "</c>";
      return;
    }
  } else {
    out += '>';
    if (!arrays_.empty()) WriteDataTable(out, row, c.col);
  }
  if (!formula && c.type == Cell::kString && !fileText) {
    const std::string_view text = store.Text(c);
    // Blanks at the ends are marked to be kept, unless the file this text came from left them
    // unmarked: written so, every program shows the text as it showed it.
    const bool markBlanks = !(c.flags & Cell::kBlanksUnmarked);
    // The phonetic readings the file gave the text, while the cell holds it.
    const std::string* phonetic = mark && !mark->phonetic.empty() && mark->phoneticText == text ? &mark->phonetic : nullptr;
    if (const CharacterRuns* runs = store.Runs(c)) {
      AppendRichText(out, text, *runs, sheet_.Styles().Get(c.style).font, markBlanks);
      if (phonetic) out.insert(out.size() - std::strlen("</is>"), *phonetic);
      out += "</c>";
      return;
    }
    out += markBlanks && HasEndBlanks(text) ? "<is><t xml:space=\"preserve\">" : "<is><t>";
    AppendCellText(out, text);
    out += "</t>";
    if (phonetic) out += *phonetic;
    out += "</is></c>";
    return;
  }
  if (fileText) {
    out += "<v>";
    AppendCellText(out, *fileText);
    out += "</v></c>";
    return;
  }
  // A formula's text keeps the blanks at its ends.
  out += v.IsString() && HasEndBlanks(v.AsString()) ? "<v xml:space=\"preserve\">" : "<v>";
  // Numbers are written as the workbook counts them, as the cells hold them; an ISO date is the day
  // of its number.
  if (!formula && c.type == Cell::kNumber && !v.IsError()) AppendNumber(out, c.v.d);
  else if (v.IsString()) AppendCellText(out, v.AsString());
  else if (v.IsBool()) out += v.AsBool() ? '1' : '0';
  else if (v.IsError()) out += ErrorLiteral(v.AsErrorCode());
  else if (isoDate) AppendIsoDate(out, IsoDateSerial(v.AsDateSerial()));
  else if (v.IsDate()) AppendNumber(out, v.AsDateSerial());
  else AppendNumber(out, v.NumberOrZero());
  out += "</v></c>";
}

}  // namespace xl::xlsx
