// Information functions.
#include <algorithm>
#include <cmath>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/number_format_code.h"

namespace xl::formula {
namespace {

Value IsNumber(const Args& a, const Context& cx) {
  vb::Variant v = ArgValue(a, 0, cx);
  return Value::Of(v.IsNumber() || v.IsDate());
}
Value IsBlank(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsEmpty()); }
Value IsError(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsError()); }
Value IsErr(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  return Value::Of(v.IsError() && v.AsErrorCode() != kErrNA);
}
Value IsNa(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  return Value::Of(v.IsError() && v.AsErrorCode() == kErrNA);
}
Value IsText(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsString()); }
Value IsNonText(const Args& a, const Context& cx) { return Value::Of(!ArgValue(a, 0, cx).IsString()); }
Value IsLogical(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsBool()); }
// ISREF: whether the argument is a reference (not a value, not an array). Not item by item.
Value IsRef(const Args& a, const Context&) { return Value::Of(a[0].isRef); }

// ISEVEN and ISODD: of the whole part of a number (a text or logical value is #VALUE!).
Value Parity(const Args& a, const Context& cx, bool odd) {
  double x = 0;
  int err = 0;
  const vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsBool() || v.IsString()) return Error(kErrValue);
  if (!ToNumber(v, cx, x, err)) return Error(err);
  return Value::Of((std::fmod(std::fabs(std::trunc(x)), 2) == 1) == odd);
}
Value IsEven(const Args& a, const Context& cx) { return Parity(a, cx, false); }
Value IsOdd(const Args& a, const Context& cx) { return Parity(a, cx, true); }

// N: a number stays, TRUE is 1, an error stays; anything else (text, FALSE, empty) is 0.
Value N(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsError()) return Value::Of(v);
  if (v.IsBool()) return Value::Of(v.AsBool() ? 1.0 : 0.0);
  return Value::Of(v.IsNumber() || v.IsDate() ? v.NumberOrZero() : 0.0);
}

Value Na(const Args&, const Context&) { return Error(kErrNA); }

// TYPE: 1 number (and empty), 2 text, 4 logical value, 16 error, 64 array.
Value Type(const Args& a, const Context& cx) {
  if (a[0].IsArray() || (a[0].isRef && !a[0].ref.area.IsSingleCell())) return Value::Of(64.0);
  const vb::Variant v = ArgValue(a, 0, cx);
  return Value::Of(v.IsString() ? 2.0 : v.IsBool() ? 4.0 : v.IsError() ? 16.0 : 1.0);
}

// ERROR.TYPE: 1 #NULL!, 2 #DIV/0!, 3 #VALUE!, 4 #REF!, 5 #NAME?, 6 #NUM!, 7 #N/A, 9 #SPILL!,
// 14 #CALC!; #N/A for a value that is no error.
Value ErrorType(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  if (!v.IsError()) return Error(kErrNA);
  static const int kOrder[] = {kErrNull, kErrDiv0, kErrValue, kErrRef, kErrName, kErrNum, kErrNA};
  for (int i = 0; i < 7; ++i)
    if (kOrder[i] == v.AsErrorCode()) return Value::Of(static_cast<double>(i + 1));
  if (v.AsErrorCode() == kErrSpill) return Value::Of(9.0);
  if (v.AsErrorCode() == kErrCalc) return Value::Of(14.0);
  return Error(kErrNA);
}

// SHEET: the number of the sheet of a reference, of a sheet named by a text, or of the formula's.
Value Sheet(const Args& a, const Context& cx) {
  if (!Given(a, 0)) return Value::Of(static_cast<double>(cx.sheet + 1));
  if (a[0].isRef) return Value::Of(static_cast<double>(a[0].ref.sheet + 1));
  const vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsError()) return Value::Of(v);
  if (!v.IsString()) return Error(kErrValue);
  const int sheet = cx.cells.SheetIndex(v.AsString());
  return sheet < 0 ? Error(kErrNA) : Value::Of(static_cast<double>(sheet + 1));
}

// What CELL("format") gives a number format code, with "-" when its negative numbers show in a
// colour and "()" when its positive ones stand in parentheses: "G" General (and fractions), "F2"
// fixed decimals, ",2" with thousands separators, "C2" currency, "P2" percent, "S2" scientific,
// "D1" to "D9" the dates and times of the program's list, "@" text.
struct FormatClass {
  std::string code;
  bool colour = false, parentheses = false;
};

// Whether a section shows its numbers in a colour: a bracket that is no condition, currency or
// elapsed time ("[Red]", "[Color10]").
bool ShowsColour(std::string_view section) {
  for (std::size_t open = section.find('['); open != std::string_view::npos; open = section.find('[', open + 1)) {
    const std::size_t close = section.find(']', open);
    if (close == std::string_view::npos) return false;
    const std::string inside = vb::AsciiLower(section.substr(open + 1, close - open - 1));
    if (!inside.empty() && std::isalpha(static_cast<unsigned char>(inside[0])) && inside[0] != 'h' && inside[0] != 'm' &&
        inside[0] != 's')
      return true;
  }
  return false;
}

// The date or time class of a section's parts, by the program's list: D1 d-mmm-yy, D2 d-mmm, D3
// mmm-yy, D4 m/d/yy (with or without a time), D5 mm/dd, D6 h:mm:ss AM/PM, D7 h:mm AM/PM, D8 h:mm:ss,
// D9 h:mm.
std::string DateClass(const numfmt::Section& section) {
  bool year = false, month = false, monthName = false, day = false, hour = false, second = false, ampm = false;
  std::vector<std::string> parts;  // the date and time parts in lower case, brackets aside
  for (const numfmt::Token& t : section.tokens) {
    if (t.kind == numfmt::Token::AmPm) ampm = true;
    if (t.kind != numfmt::Token::DatePart && t.kind != numfmt::Token::Elapsed) continue;
    std::string part = vb::AsciiLower(t.text);
    std::erase_if(part, [](char c) { return c == '[' || c == ']'; });
    if (!part.empty()) parts.push_back(part);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // "m" after an hour or before seconds is minutes.
    const bool minutes = (i > 0 && parts[i - 1][0] == 'h') || (i + 1 < parts.size() && parts[i + 1][0] == 's');
    if (part[0] == 'y' || part[0] == 'e') year = true;
    else if (part[0] == 'd' && part.size() <= 2) day = true;
    else if (part[0] == 'h') hour = true;
    else if (part[0] == 's') second = true;
    else if (part[0] == 'm' && !minutes) (part.size() >= 3 ? monthName : month) = true;
  }
  if (monthName && day) return year ? "D1" : "D2";
  if (monthName) return "D3";
  if (year || (month && day && hour)) return "D4";
  if (month || day) return "D5";
  if (ampm) return second ? "D6" : "D7";
  return second ? "D8" : "D9";
}

FormatClass ClassOf(const std::string& code) {
  FormatClass out;
  const std::vector<std::string> sections = numfmt::SplitSections(code);
  if (sections.empty()) return {"G"};
  out.colour = sections.size() > 1 && ShowsColour(sections[1]);
  const numfmt::Section first = numfmt::ParseSection(sections[0]);
  bool digits = false, point = false, comma = false, percent = false, exponent = false, fraction = false, text = false;
  bool currency = false;
  int decimals = 0;
  for (const numfmt::Token& t : first.tokens) {
    switch (t.kind) {
      case numfmt::Token::Digit:
        digits = true;
        if (point && !exponent) ++decimals;
        break;
      case numfmt::Token::Point: point = true; break;
      case numfmt::Token::Comma: comma = comma || (digits && !point); break;
      case numfmt::Token::Percent: percent = true; break;
      case numfmt::Token::Exp: exponent = true; break;
      case numfmt::Token::Slash: fraction = true; break;
      case numfmt::Token::Text: text = true; break;
      case numfmt::Token::Literal:
        out.parentheses = out.parentheses || t.text.find('(') != std::string::npos;
        currency = currency || t.text.find_first_of("$") != std::string::npos || t.text.starts_with("¥") ||
                   t.text.starts_with("€") || t.text.starts_with("£") || t.text.starts_with("￥");
        break;
      default: break;
    }
  }
  // A currency the code names in brackets ("[$€-407]") reads as a literal too.
  currency = currency || sections[0].find("[$") != std::string::npos;
  const std::string places = std::to_string(std::min(decimals, 15));
  if (first.isDate) out.code = DateClass(first);
  else if (text && !digits) out.code = "@";
  else if (first.isGeneral || fraction || !digits) out.code = "G";
  else if (percent) out.code = "P" + places;
  else if (exponent) out.code = "S" + places;
  else if (currency) out.code = "C" + places;
  else if (comma) out.code = "," + places;
  else out.code = "F" + places;
  return out;
}

// The label prefix of a text cell by its alignment: "'" left (and General), "\"" right, "^"
// centred, "\" filled; "" for anything that is no text.
std::string LabelPrefix(const vb::Variant& v, int horizontal) {
  if (!v.IsString()) return "";
  switch (horizontal) {
    case xlRight: return "\"";
    case xlCenter: return "^";
    case xlFill: return "\\";
    case xlGeneral:
    case xlLeft: return "'";
    default: return "";
  }
}

// CELL(info type, [reference]) of the reference's top-left cell (of the formula's own cell when
// there is none): "address" ("$A$1", with the workbook and sheet for another sheet), "col", "row",
// "contents", "type" ("b" empty, "l" text, "v" anything else), "filename" (the workbook's file and
// the sheet, "" before it is saved), "format", "color" and "parentheses" of its number format,
// "prefix" of its alignment, "protect" (1 locked), "width" (its column's width rounded, and whether
// that is the sheet's standard width).
Value Cell(const Args& a, const Context& cx) {
  std::string info;
  int err = 0;
  if (!TextArg(a, 0, cx, info, err)) return Error(err);
  info = vb::AsciiLower(info);
  if (Given(a, 1) && !a[1].isRef) return Error(a[1].scalar.IsError() ? a[1].scalar.AsErrorCode() : kErrValue);
  const int sheet = Given(a, 1) ? a[1].ref.sheet : cx.sheet;
  const long row = Given(a, 1) ? a[1].ref.area.row1 : cx.row, col = Given(a, 1) ? a[1].ref.area.col1 : cx.col;
  if (info == "row") return Value::Of(static_cast<double>(row));
  if (info == "col") return Value::Of(static_cast<double>(col));
  if (info == "address") {
    const std::string cell = "$" + ColumnLetters(col) + "$" + std::to_string(row);
    if (sheet == cx.sheet) return Value::Of(cell);
    return Value::Of(AddressPrefix("[" + cx.cells.BookName() + "]" + cx.cells.SheetName(sheet)) + cell);
  }
  if (info == "filename") {
    const std::string folder = cx.cells.BookFolder();
    if (folder.empty()) return Value::Of(std::string());
    return Value::Of(folder + (folder.ends_with('/') ? "[" : "/[") + cx.cells.BookName() + "]" + cx.cells.SheetName(sheet));
  }
  const vb::Variant v = cx.cells.Value(sheet, row, col);
  if (info == "contents") return Value::Of(v.IsEmpty() ? vb::Variant(0.0) : v);
  if (info == "type") return Value::Of(v.IsEmpty() ? "b" : v.IsString() ? "l" : "v");
  CellLook look;
  const bool known = cx.cells.Look(sheet, row, col, look);
  if (info == "format" || info == "color" || info == "parentheses") {
    const FormatClass format = ClassOf(look.numberFormat);
    if (info == "color") return Value::Of(format.colour ? 1.0 : 0.0);
    if (info == "parentheses") return Value::Of(format.parentheses ? 1.0 : 0.0);
    return Value::Of(format.code + (format.colour ? "-" : "") + (format.parentheses ? "()" : ""));
  }
  if (info == "prefix") return Value::Of(LabelPrefix(v, look.horizontal));
  if (info == "protect") return Value::Of(look.locked ? 1.0 : 0.0);
  if (info == "width") {
    if (!known) return Error(kErrValue);
    auto width = std::make_shared<Array>();
    width->rows = 1;
    width->cols = 2;
    width->items = {std::round(look.columnWidth), look.standardWidth};
    return Value::Of(std::shared_ptr<const Array>(std::move(width)));
  }
  return Error(kErrValue);
}

// ISFORMULA: whether the top left cell of a reference holds a formula.
Value IsFormula(const Args& a, const Context& cx) {
  if (!a[0].isRef) return Error(kErrValue);
  const RangeRef& r = a[0].ref;
  return Value::Of(cx.cells.Formula(r.sheet, r.area.row1, r.area.col1) != nullptr);
}

// FORMULATEXT: the formula of the top left cell of a reference as the spreadsheet program shows it
// ("=IFNA(…)": the prefixes files give later functions, add-in functions and LAMBDA's names left out
// of it); #N/A for a cell that holds none.
Value FormulaText(const Args& a, const Context& cx) {
  if (!a[0].isRef) return Error(kErrValue);
  const RangeRef& r = a[0].ref;
  const std::string* f = cx.cells.Formula(r.sheet, r.area.row1, r.area.col1);
  if (!f) return Error(kErrNA);
  std::string shown = f->starts_with("=") ? "" : "=";
  bool quoted = false;
  for (std::size_t i = 0; i < f->size(); ++i) {
    if ((*f)[i] == '"') quoted = !quoted;
    if (!quoted) {
      const std::string_view rest = std::string_view(*f).substr(i);
      const std::string prefix = vb::AsciiUpper(rest.substr(0, 6));
      if (prefix == "_XLFN." || prefix == "_XLWS." || prefix == "_XLPM.") {
        i += 5;
        continue;
      }
      if (prefix.starts_with("_XLL.")) {
        i += 4;
        continue;
      }
    }
    shown += (*f)[i];
  }
  return Value::Of(shown);
}

// SHEETS: the sheets of the workbook, or the one of a reference.
Value Sheets(const Args& a, const Context& cx) {
  if (!Given(a, 0)) return Value::Of(static_cast<double>(cx.cells.SheetCount()));
  if (a[0].isRef) return Value::Of(1.0);
  const vb::Variant v = ArgValue(a, 0, cx);
  return v.IsError() ? Value::Of(v) : Error(kErrValue);
}

// INFO: what the spreadsheet program tells of itself on its own machine, for the host that stands
// in for it: "system" is "pcdos" (Windows), "osversion" the Windows version it reports, "release"
// the host's version ("16.0"), "recalc" "Automatic" or "Manual" by the host's calculation mode,
// "numfile" the worksheets of the open workbooks, "origin" the top left cell the active window shows
// ("$A:$C$5"), and "directory" the host process's current folder, with its closing separator. The
// memory types the program no longer reports give #N/A; any other type is #VALUE!.
Value Info(const Args& a, const Context& cx) {
  std::string type;
  int err = 0;
  if (!TextArg(a, 0, cx, type, err)) return Error(err);
  type = vb::AsciiLower(type);
  if (type == "system") return Value::Of("pcdos");
  if (type == "osversion") return Value::Of("Windows (64-bit) NT 10.00");
  if (type == "memavail" || type == "memused" || type == "totmem") return Error(kErrNA);
  const HostInfo host = cx.cells.Host();
  if (type == "release") return Value::Of(host.release);
  if (type == "recalc") return Value::Of(host.manual ? "Manual" : "Automatic");
  if (type == "numfile") return Value::Of(static_cast<double>(host.sheets));
  if (type == "directory") return Value::Of(host.directory);
  if (type == "origin")
    return Value::Of("$A:$" + ColumnLetters(host.originCol) + "$" + std::to_string(host.originRow));
  return Error(kErrValue);
}

const FunctionSpec kFunctions[] = {
    {"ISNUMBER", IsNumber, 1, 1, true},
    {"ISBLANK", IsBlank, 1, 1, true},
    {"ISERROR", IsError, 1, 1, true},
    {"ISERR", IsErr, 1, 1, true},
    {"ISNA", IsNa, 1, 1, true},
    {"ISTEXT", IsText, 1, 1, true},
    {"ISNONTEXT", IsNonText, 1, 1, true},
    {"ISLOGICAL", IsLogical, 1, 1, true},
    {"ISREF", IsRef, 1, 1},
    {"ISEVEN", IsEven, 1, 1, true},
    {"ISODD", IsOdd, 1, 1, true},
    {"N", N, 1, 1},
    {"NA", Na, 0, 0},
    {"TYPE", Type, 1, 1},
    {"ERROR.TYPE", ErrorType, 1, 1, true},
    {"SHEET", Sheet, 0, 1},
    {"CELL", Cell, 1, 2, false, true},
    {"ISFORMULA", IsFormula, 1, 1},
    {"FORMULATEXT", FormulaText, 1, 1},
    {"SHEETS", Sheets, 0, 1},
    {"INFO", Info, 1, 1, true, true},
};

}  // namespace

std::span<const FunctionSpec> InformationFunctions() { return kFunctions; }

}  // namespace xl::formula
