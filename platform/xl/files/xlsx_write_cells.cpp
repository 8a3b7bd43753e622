// The rows of a sheet part (<sheetData>), written row by row straight from the model as the package
// compresses them: numbers, texts, logical and error values, dates in date formats, formulas with
// their last values, styled blanks, and the rows' own heights, visibility and formats. Nothing of
// the sheet is copied on the way; the library only writes what surrounds the rows.
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/xl/files/xlsx_write.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/address.h"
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

// Text as element content: the markup characters as entities; the runs between them go whole.
void AppendEscaped(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t markup = text.find_first_of("&<>", at);
    out.append(text, at, markup == std::string_view::npos ? std::string_view::npos : markup - at);
    if (markup == std::string_view::npos) return;
    out += text[markup] == '&' ? "&amp;" : text[markup] == '<' ? "&lt;" : "&gt;";
    at = markup + 1;
  }
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A cell text as the file stores it: control characters a part cannot hold (and the carriage
// return, which a reader would take for a line end) as "_xHHHH_", and a text that looks like such
// an escape with its "_" escaped, so that it reads back as it was.
void AppendCellText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The run up to the next character that needs more than escaping goes at once.
    std::size_t plain = i;
    while (plain < text.size() && static_cast<unsigned char>(text[plain]) >= 0x20 && text[plain] != 0x7F &&
           text[plain] != '_')
      ++plain;
    if (plain > i) {
      AppendEscaped(out, text.substr(i, plain - i));
      i = plain;
      if (i == text.size()) return;
    }
    const auto ch = static_cast<unsigned char>(text[i]);
    if ((ch < 0x20 && ch != '\t' && ch != '\n') || ch == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "_x00";
      out += kHex[ch >> 4];
      out += kHex[ch & 0xF];
      out += '_';
    } else if (ch == '_' && i + 6 < text.size() && text[i + 1] == 'x' && IsHex(text[i + 2]) && IsHex(text[i + 3]) &&
               IsHex(text[i + 4]) && IsHex(text[i + 5]) && text[i + 6] == '_') {
      out += "_x005F_";
    } else {
      AppendEscaped(out, text.substr(i, 1));
    }
  }
}

SheetCells::SheetCells(const Worksheet& sheet) : sheet_(sheet) {
  for (const ArrayFormulaData& a : sheet.ArrayFormulas()) arrays_.emplace(std::pair{a.area.row1, a.area.col1}, &a);
  // A dynamic array's cell metadata is an index into the workbook's metadata part: without that
  // part (a sheet copied into another workbook) the index would point nowhere.
  if (const Workbook* wb = sheet.Parent())
    for (const CarriedRelationship& r : wb->Carried().relationships)
      cellMetadata_ = cellMetadata_ || r.type.ends_with("/sheetMetadata");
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
  } else if (c.type == Cell::kDate) {
    v = store.ValueOf(c);
  } else {
    return kPlain;
  }
  if (!v.IsDate()) return kPlain;
  return v.AsDateSerial() != std::floor(v.AsDateSerial()) ? kDateTime : kDate;
}

void SheetCells::Register(FormatCache& formats, StyleId style, Kind kind) {
  if (xfs_.size() <= style) xfs_.resize(style + 1, {-1, -1, -1});
  int& xf = xfs_[style][kind];
  if (xf >= 0) return;
  lxw_format* f = kind == kPlain ? formats.Get(style) : formats.GetDate(style, kind == kDateTime);
  xf = f ? lxw_format_get_xf_index(f) : 0;
}

int SheetCells::Xf(StyleId style, Kind kind) const {
  return style < xfs_.size() && xfs_[style][kind] >= 0 ? xfs_[style][kind] : 0;
}

void SheetCells::RegisterFormats(FormatCache& formats) {
  for (const auto& [col, info] : sheet_.ColumnInfos()) Register(formats, info.style, kPlain);
  for (const auto& [row, info] : sheet_.RowInfos()) Register(formats, info.style, kPlain);
  for (const CellRow& cells : sheet_.Store().Rows())
    for (const Cell& c : cells) Register(formats, c.style, KindOf(cells.Row(), c));
}

void SheetCells::Rewind() {
  nextRow_ = 0;
  nextInfo_ = sheet_.RowInfos().begin();
}

bool SheetCells::Next(std::string& out) {
  const auto& rows = sheet_.Store().Rows();
  const auto& infos = sheet_.RowInfos();
  out.clear();
  while (out.size() < kPieceSize && (nextRow_ < rows.size() || nextInfo_ != infos.end())) {
    // Rows with cells and rows with a height, visibility or format of their own, in row order.
    const CellRow* cells = nextRow_ < rows.size() ? &rows[nextRow_] : nullptr;
    long row = cells ? cells->Row() : kMaxRows + 1;
    const RowInfo* info = nullptr;
    if (nextInfo_ != infos.end() && nextInfo_->first <= row) {
      if (nextInfo_->first < row) cells = nullptr;
      row = nextInfo_->first;
      info = &nextInfo_->second;
      ++nextInfo_;
    }
    if (cells) ++nextRow_;
    if (cells && cells->Empty() && !info) continue;
    WriteRow(out, row, cells, info);
  }
  return !out.empty();
}

void SheetCells::WriteRow(std::string& out, long row, const CellRow* cells, const RowInfo* info) const {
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
  if (!cells || cells->Empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const Cell& c : *cells) WriteCell(out, row, c);
  out += "</row>";
}

// The rest of a formula cell's start tag and its <f>: an array formula with its area, a dynamic
// array with its cell metadata.
void SheetCells::WriteFormula(std::string& out, long row, const Cell& c, const std::string& formula) const {
  const auto array = arrays_.find({row, c.col});
  if (array != arrays_.end() && cellMetadata_ && !array->second->cellMetadata.empty()) {
    out += " cm=\"";
    AppendEscaped(out, array->second->cellMetadata);
    out += '"';
  }
  if (array == arrays_.end()) {
    out += "><f>";
  } else {
    out += "><f t=\"array\" ref=\"";
    out += AreaAddress(array->second->area, false, false);
    out += "\">";
  }
  AppendEscaped(out, !formula.empty() && formula[0] == '=' ? std::string_view(formula).substr(1) : formula);
  out += "</f>";
}

void SheetCells::WriteCell(std::string& out, long row, const Cell& c) const {
  const CellStore& store = sheet_.Store();
  const std::string* formula = (c.flags & Cell::kHasFormula) ? store.Formula(row, c.col) : nullptr;
  vb::Variant v;
  if (formula) v = FormulaValue(row, c);
  else if (c.type == Cell::kEmpty && c.style == kDefaultStyle) return;
  else if (c.type != Cell::kNumber && c.type != Cell::kString && c.type != Cell::kEmpty) v = store.ValueOf(c);

  Kind kind = kPlain;
  if (v.IsDate()) kind = v.AsDateSerial() != std::floor(v.AsDateSerial()) ? kDateTime : kDate;
  const char* type = nullptr;
  if (formula) {
    if (v.IsString()) type = "str";
    else if (v.IsBool()) type = "b";
    else if (v.IsError()) type = "e";
  } else if (c.type == Cell::kString) {
    type = "inlineStr";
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
  if (!formula && c.type == Cell::kEmpty) {
    out += "/>";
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
  }
  if (!formula && c.type == Cell::kString) {
    const std::string_view text = store.Text(c);
    if (const CharacterRuns* runs = store.Runs(c)) {
      AppendRichText(out, text, *runs, sheet_.Styles().Get(c.style).font);
      out += "</c>";
      return;
    }
    const bool keepBlanks = !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
    out += keepBlanks ? "<is><t xml:space=\"preserve\">" : "<is><t>";
    AppendCellText(out, text);
    out += "</t></is></c>";
    return;
  }
  // A formula's text keeps the blanks at its ends.
  const bool keepBlanks =
      v.IsString() && !v.AsString().empty() && (IsBlank(v.AsString().front()) || IsBlank(v.AsString().back()));
  out += keepBlanks ? "<v xml:space=\"preserve\">" : "<v>";
  if (!formula && c.type == Cell::kNumber) AppendNumber(out, c.v.d);
  else if (v.IsString()) AppendEscaped(out, v.AsString());
  else if (v.IsBool()) out += v.AsBool() ? '1' : '0';
  else if (v.IsError()) out += ErrorLiteral(v.AsErrorCode());
  else if (v.IsDate()) AppendNumber(out, v.AsDateSerial());
  else AppendNumber(out, v.NumberOrZero());
  out += "</v></c>";
}

}  // namespace xl::xlsx
