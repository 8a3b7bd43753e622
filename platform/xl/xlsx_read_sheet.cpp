// Reading a worksheet part: cells with values, formulas and formats, columns, rows, merged areas,
// protection and view.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/vb/dates.h"
#include "platform/xl/formula.h"
#include "platform/xl/xlsx_read.h"
#include "platform/xl/xlsx_validations.h"
#include "platform/xl/xlsx_style_map.h"

namespace xl::xlsx {
namespace {

// Column widths in the file carry the cell padding and are rounded to whole pixels of the default
// font's digit (7 pixels, 5 pixels of padding); the host's ColumnWidth counts characters.
double WidthInCharacters(double fileWidth) {
  // A file width of 9.140625 gives 63.98 + 0.5, cut to 64 pixels, and (64 - 5) / 7 = 8.43
  // characters.
  double pixels = std::trunc(fileWidth * 7 + 0.5);
  // Below 12 pixels, which is one character with its padding, the width is a plain share of 12: 7
  // pixels give 0.58. Both formulas give 1 at 12 pixels, so there is no jump.
  double chars = pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
  return std::round(chars * 100) / 100;
}

// The master formulas of shared-formula groups, by group number.
struct SharedFormula {
  // Kept without "=", as seen from the cell at row and col.
  std::string text;
  long row, col;
};

// A cell of type "d": an ISO 8601 date and time ("2024-03-01T12:30:00"); the text when it is none.
vb::Variant IsoDate(const char* text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  // n counts the fields read: 3 for a date alone, 5 with hours and minutes, 6 with seconds. An
  // hour without minutes gives 4, which is refused below and stays text.
  int n = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%lf", &y, &mo, &d, &h, &mi, &sec);
  if ((n != 3 && n < 5) || y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31)
    return vb::Variant(std::string(text));
  // The time is added as a fraction of a day: 12:30:00 is 45000 / 86400 = 0.5208.
  double serial = vb::DateSerial(y, mo, d).AsDateSerial() + (h * 3600 + mi * 60 + sec) / 86400.0;
  return vb::Variant::Date(serial);
}

vb::Variant CellValue(const pugi::xml_node& c, const char* type, const std::vector<std::string>& sharedStrings,
                      bool dateStyle) {
  pugi::xml_node v = c.child("v");
  // Tested before v, because inline text sits in an "is" element and such a cell may have no v at
  // all.
  if (std::strcmp(type, "inlineStr") == 0) return RichText(c.child("is"));
  if (!v) return vb::Variant();
  const char* text = v.child_value();
  switch (type[0]) {
    case 's':
      // "s" and "str" begin alike, so the second character decides between an index and the text
      // itself.
      if (type[1] == '\0') {  // "s": shared string
        std::size_t i = std::strtoul(text, nullptr, 10);
        // An index past the end of the table gives an empty value instead of reading outside it.
        return i < sharedStrings.size() ? vb::Variant(sharedStrings[i]) : vb::Variant();
      }
      return vb::Variant(std::string(text));  // "str": formula text result
    case 'b': return vb::Variant(std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0);
    case 'e': {
      int code = ErrorCodeOf(text);
      // Error text with no known code is kept as a string.
      return code ? vb::Variant::Error(code) : vb::Variant(std::string(text));
    }
    case 'd': return IsoDate(text);
    // A missing type also lands here, since its first character is the terminating zero, and the
    // value is read as a number.
    default: {
      char* end = nullptr;
      double d = std::strtod(text, &end);
      if (end == text) return vb::Variant();
      // Dates are stored as plain numbers, so only the cell's format tells them apart.
      return dateStyle ? vb::Variant::Date(d) : vb::Variant(d);
    }
  }
}

void ReadCells(const pugi::xml_node& sheetData, const std::vector<std::string>& sharedStrings,
               const ReadStyles& styles, Worksheet& sheet) {
  CellStore& store = sheet.Store();
  // Filled while reading, so a group's master must come before the cells that share it.
  std::map<unsigned, SharedFormula> shared;
  long row = 0;
  for (pugi::xml_node r : sheetData.children("row")) {
    // A row without a number follows the one before it: after row 4 it is row 5.
    row = r.attribute("r").as_int(row + 1);
    if (row < 1 || row > kMaxRows) continue;
    RowInfo info;
    // A custom height equal to the standard one is no height of its own.
    if (pugi::xml_attribute ht = r.attribute("ht"); ht && r.attribute("customHeight").as_bool() &&
                                                    ht.as_double() != sheet.StandardHeight())
      info.height = ht.as_double();
    info.hidden = r.attribute("hidden").as_bool();
    // The row's style counts only when customFormat is set; otherwise s is ignored.
    if (r.attribute("customFormat").as_bool()) info.style = styles.Id(r.attribute("s").as_uint());
    sheet.SetRowInfo(row, info);

    long col = 0;
    for (pugi::xml_node c : r.children("c")) {
      long cellRow = row;
      const char* ref = c.attribute("r").value();
      // Without a readable reference the cell goes one column right of the previous one. This
      // relies on ParseCellRef leaving col alone when it fails.
      if (!*ref || !ParseCellRef(ref, cellRow, col)) ++col;
      // A reference that names a row other than its own is skipped.
      if (col < 1 || col > kMaxColumns || cellRow != row) continue;
      unsigned xf = c.attribute("s").as_uint();
      vb::Variant value = CellValue(c, c.attribute("t").value(), sharedStrings, styles.IsDate(xf));
      pugi::xml_node f = c.child("f");
      std::string formula;
      if (f) {
        formula = f.child_value();
        if (std::strcmp(f.attribute("t").value(), "shared") == 0) {
          unsigned si = f.attribute("si").as_uint();
          if (!formula.empty()) {
            // The cell that carries the text is the master; a later one with the same number
            // replaces it.
            shared[si] = {formula, row, col};
          } else if (auto it = shared.find(si); it != shared.end()) {
            // With "A2+B2" in C2 as the master, C5 is shifted by 3 rows and 0 columns and gets
            // "A5+B5".
            formula = ShiftFormula(it->second.text, row - it->second.row, col - it->second.col);
          }
        }
      }
      // The value in the file is stored as the formula's result. A shared cell whose master was
      // not found has no formula text and keeps its value alone.
      if (!formula.empty()) store.SetFormula(row, col, "=" + formula, value);
      else if (!value.IsEmpty()) store.SetValue(row, col, value);
      StyleId style = styles.Id(xf);
      // Also reached by cells with neither value nor formula, so empty formatted cells keep their
      // look.
      if (style != kDefaultStyle) store.SetStyle(row, col, style);
    }
  }
}

void ReadColumns(const pugi::xml_node& cols, const ReadStyles& styles, Worksheet& sheet) {
  for (pugi::xml_node c : cols.children("col")) {
    long first = c.attribute("min").as_int(), last = c.attribute("max").as_int();
    // Missing bounds read as 0 and are skipped here.
    if (first < 1 || last < first) continue;
    // One entry often covers all columns to the sheet's end; the cut keeps the loop below inside
    // the sheet.
    if (last > kMaxColumns) last = kMaxColumns;
    ColumnInfo info;
    info.hidden = c.attribute("hidden").as_bool();
    // A hidden column written with no width keeps the standard width for when it is shown.
    if (pugi::xml_attribute w = c.attribute("width"); w && c.attribute("customWidth").as_bool() &&
                                                      !(info.hidden && w.as_double() == 0))
      info.width = WidthInCharacters(w.as_double());
    // One info serves the whole span: min 2 and max 4 give columns 2, 3 and 4 the same width,
    // style and hidden state.
    info.style = styles.Id(c.attribute("style").as_uint());
    for (long col = first; col <= last; ++col) sheet.SetColumnInfo(col, info);
  }
}

void ReadProtection(const pugi::xml_node& p, Worksheet& sheet) {
  SheetProtection prot;
  prot.on = p.attribute("sheet").as_bool();
  // Without the sheet flag the other attributes have no effect, and the sheet's protection is left
  // untouched.
  if (!prot.on) return;
  // The attribute holds a 16-bit hash in hexadecimal, so "00FF" is 255; a missing one gives 0.
  prot.passwordHash = static_cast<std::uint16_t>(std::strtoul(p.attribute("password").value(), nullptr, 16));
  ProtectOptions& o = prot.options;
  o.drawingObjects = p.attribute("objects").as_bool();
  o.scenarios = p.attribute("scenarios").as_bool();
  // The allow-flags are stored as "protected" flags that default to on.
  auto allowed = [&](const char* name) { return !p.attribute(name).as_bool(true); };
  // The flag is turned round: formatCells="0" allows formatting, while "1" or no attribute forbids
  // it.
  o.allowFormattingCells = allowed("formatCells");
  o.allowFormattingColumns = allowed("formatColumns");
  o.allowFormattingRows = allowed("formatRows");
  o.allowInsertingColumns = allowed("insertColumns");
  o.allowInsertingRows = allowed("insertRows");
  o.allowInsertingHyperlinks = allowed("insertHyperlinks");
  o.allowDeletingColumns = allowed("deleteColumns");
  o.allowDeletingRows = allowed("deleteRows");
  o.allowSorting = allowed("sort");
  o.allowFiltering = allowed("autoFilter");
  o.allowUsingPivotTables = allowed("pivotTables");
  sheet.SetProtection(prot);
}

void ReadView(const pugi::xml_node& root, Worksheet& sheet) {
  pugi::xml_node v = root.child("sheetViews").child("sheetView");
  if (!v) return;
  SheetView& view = sheet.View();
  // Attributes absent from the file mean shown, and a zoom of 100.
  view.displayGridlines = v.attribute("showGridLines").as_bool(true);
  view.displayHeadings = v.attribute("showRowColHeaders").as_bool(true);
  view.displayZeros = v.attribute("showZeros").as_bool(true);
  view.zoom = v.attribute("zoomScale").as_double(100);
  if (pugi::xml_node pane = v.child("pane")) {
    // Comparing six characters accepts both "frozen" and "frozenSplit".
    view.freezePanes = std::strncmp(pane.attribute("state").value(), "frozen", 6) == 0;
    view.splitColumn = pane.attribute("xSplit").as_int();
    view.splitRow = pane.attribute("ySplit").as_int();
  }
  // A view with panes may have a selection for each pane. The search runs backwards from the end
  // and takes the last one.
  pugi::xml_node sel = v.last_child();
  for (; sel && std::strcmp(sel.name(), "selection") != 0; sel = sel.previous_sibling()) {}
  // Without a selection the view keeps the active cell and selection it already had.
  if (!sel) return;
  long row = 1, col = 1;
  if (ParseCellRef(sel.attribute("activeCell").value(), row, col)) {
    view.activeRow = row;
    view.activeColumn = col;
  }
  Reference ref;
  std::string sqref = sel.attribute("sqref").value();
  // The file separates areas with spaces and the reference parser with commas: "A1:B2 D4" becomes
  // "A1:B2,D4". If that cannot be parsed, the active cell alone is selected.
  for (char& ch : sqref)
    if (ch == ' ') ch = ',';
  if (!sqref.empty() && ParseReference(sqref, ref) && !ref.areas.empty()) view.selection = ref.areas;
  else view.selection = {CellArea(view.activeRow, view.activeColumn)};
}

}  // namespace

bool ParseCellRef(const char* ref, long& row, long& col) {
  long c = 0, r = 0;
  const char* p = ref;
  while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
    // The low five bits number letters of either case from 1, so "AB" is 1 * 26 + 2 = 28.
    c = c * 26 + ((*p & 0x1F));
    // Testing the limit at each letter, and below at each digit, stops long input before the
    // numbers can overflow.
    if (c > kMaxColumns) return false;
    ++p;
  }
  if (p == ref) return false;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') {
    r = r * 10 + (*p - '0');
    if (r > kMaxRows) return false;
    ++p;
  }
  // Refuses letters without digits, anything after the digits, and row 0.
  if (p == digits || *p != '\0' || r < 1) return false;
  // Written only on success; ReadCells depends on failed calls leaving its row and column as they
  // were.
  row = r;
  col = c;
  return true;
}

bool ReadSheetPart(std::string& sheetXml, const std::vector<std::string>& sharedStrings,
                   const ReadStyles& styles, Worksheet& sheet, std::string& error) {
  pugi::xml_document doc;
  // Parsing in place changes sheetXml, and the nodes point into it, so the string must outlive doc
  // and is no longer plain XML afterwards. The last flag keeps text made only of spaces when it is
  // an element's sole content.
  pugi::xml_parse_result ok = doc.load_buffer_inplace(
      sheetXml.data(), sheetXml.size(), pugi::parse_minimal | pugi::parse_escapes | pugi::parse_ws_pcdata_single);
  pugi::xml_node root = doc.child("worksheet");
  if (!ok || !root) {
    // Either the XML parsed but has another root element, or the parser's own reason is passed on.
    error = ok ? "no worksheet" : ok.description();
    return false;
  }
  // Must come before ReadCells, which compares custom row heights with the standard height set
  // here.
  if (pugi::xml_node fmt = root.child("sheetFormatPr")) {
    if (pugi::xml_attribute h = fmt.attribute("defaultRowHeight")) sheet.SetStandardHeight(h.as_double());
    if (pugi::xml_attribute w = fmt.attribute("defaultColWidth")) sheet.SetStandardWidth(WidthInCharacters(w.as_double()));
  }
  if (pugi::xml_node tab = root.child("sheetPr").child("tabColor")) {
    long color = 0;
    if (ParseArgb(tab.attribute("rgb").value(), color)) sheet.SetTabColor(color);
  }
  ReadColumns(root.child("cols"), styles, sheet);
  ReadCells(root.child("sheetData"), sharedStrings, styles, sheet);
  for (pugi::xml_node m : root.child("mergeCells").children("mergeCell")) {
    Area a;
    // A merge with an unreadable reference is skipped, and the rest of the sheet is still read.
    if (ParseArea(m.attribute("ref").value(), a)) sheet.AddMergedArea(a);
  }
  if (pugi::xml_node p = root.child("sheetProtection")) ReadProtection(p, sheet);
  ReadValidations(root.child("dataValidations"), sheet);
  ReadView(root, sheet);
  return true;
}

}  // namespace xl::xlsx
