/*
 * Reduces a workbook to comparable text and lists what differs between two such readings.
 * ReadWorkbookCells opens the file, turns each cell of the used area into a CellSeen and drops
 * those that equal Blank(); CellDifferences puts Blank() back for an address only one reading
 * holds. Permits then mask out the aspects a command may change. An aspect's index k in CellSeen,
 * its name and its CellAspect bit 1 << k belong together, so the three orders have to change
 * together.
 */
#include "tests/walk/workbook_cells.h"

#include <cctype>
#include <set>

#include "platform/vb/convert.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"

namespace qortest {
namespace {

const char* const kAspectNames[kAspectCount] = {"kind", "shown", "formula", "number format", "fill", "font",
                                                "borders", "validation"};

// An aspect that does not apply stays an empty string, such as the formula of a constant or the
// validation of a cell without a rule. A value that CStr throws on is recorded by the cell's
// displayed text instead, so one such cell does not end the reading.
CellSeen Seen(const xl::Range& cell) {
  CellSeen seen;
  const vb::Variant value = cell.Value();
  seen.aspect[0] = std::to_string(static_cast<int>(value.Type()));
  try {
    seen.aspect[1] = value.IsEmpty() ? std::string() : vb::CStr(value);
  } catch (...) {
    seen.aspect[1] = cell.Text();
  }
  seen.aspect[2] = cell.HasFormula() ? vb::CStr(cell.Formula()) : std::string();
  seen.aspect[3] = cell.NumberFormat();
  seen.aspect[4] = std::to_string(cell.Interior().Color());
  const xl::Font font = cell.Font();
  seen.aspect[5] = font.Name() + " " + vb::CStr(vb::Variant(font.Size())) + " " + font.FontStyle() + " u" +
                   std::to_string(font.Underline()) + (font.Strikethrough() ? " s " : " ") + std::to_string(font.Color());
  for (int edge : {xl::xlEdgeLeft, xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeRight})
    seen.aspect[6] += std::to_string(cell.Borders(edge).LineStyle()) + " ";
  if (const xl::ValidationRule* rule = xl::RuleAt(cell.Parent(), cell.Row(), cell.Column()))
    seen.aspect[7] = std::to_string(rule->type) + " " + rule->formula1 + " " + rule->formula2;
  return seen;
}

// The row and column of an A1 address.
std::pair<long, long> RowColumn(const std::string& a1) {
  // Letters count in base 26 with A as 1, so "AB12" gives column 1 * 26 + 2 = 28 and row 12.
  long column = 0;
  std::size_t i = 0;
  for (; i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])); ++i) column = column * 26 + (std::toupper(a1[i]) - 'A' + 1);
  return {std::stol(a1.substr(i)), column};
}

// The cell of `from` that lies where address lies in area, both from their top left ("" none).
std::string Source(const std::string& address, const std::string& area, const std::string& from) {
  if (from.empty()) return "";
  const auto [r, c] = RowColumn(address);
  const auto [r0, c0] = RowColumn(area.substr(0, area.find(':')));
  const auto [f0, g0] = RowColumn(from.substr(0, from.find(':')));
  std::string column;
  // With address C5, area B4:D9 and from F2:H7, n is 6 + 3 - 2 = 7, which is G, and the row is 2 +
  // 5 - 4 = 3, giving "G3". There is no zero digit, hence the n - 1: 28 yields B, then A, read as
  // "AB".
  for (long n = g0 + c - c0; n > 0; n = (n - 1) / 26) column.insert(column.begin(), static_cast<char>('A' + (n - 1) % 26));
  return column + std::to_string(f0 + r - r0);
}

// The class of a person's value as a reading saw it.
unsigned ClassOf(const CellSeen& seen) {
  // The formula is tested first, so a formula whose result is text counts as a formula, not as a
  // text. What is neither empty nor a string falls through to kNumbers, error values included.
  if (!seen.aspect[2].empty()) return kFormulas;
  const int kind = std::stoi(seen.aspect[0]);
  if (kind == static_cast<int>(vb::VarType::Empty)) return kBlanks;
  if (kind == static_cast<int>(vb::VarType::String)) return kTexts;
  return kNumbers;
}

// How an empty cell without formats reads: a reading leaves such cells out.
const CellSeen& Blank() {
  // Built once, from A1 of a new workbook, and kept, because it is compared with each cell read.
  static const CellSeen blank = [] {
    xl::Application app;
    return Seen(app.Workbooks().Add().WorksheetAt(1).Range("A1"));
  }();
  return blank;
}

// A sheet's tables (name, range, column names), autofilter range and array formulas, one text.
std::string Objects(const xl::Worksheet& sheet) {
  std::string seen;
  for (const xl::ListObjectData& table : sheet.ListObjectList()) {
    seen += "table " + table.name + " " + xl::AreaAddress(table.range, false, false);
    for (const xl::TableColumnData& column : table.columns) seen += " [" + column.name + "]";
    seen += "; ";
  }
  if (sheet.AutoFilterMode()) seen += "filter " + xl::AreaAddress(sheet.AutoFilterState()->range, false, false) + "; ";
  for (const xl::ArrayFormulaData& array : sheet.ArrayFormulas())
    seen += "array " + xl::AreaAddress(array.area, false, false) + "; ";
  return seen;
}

}  // namespace

WorkbookCells ReadWorkbookCells(const std::filesystem::path& file) {
  xl::Application app;
  xl::Workbook& book = app.Workbooks().Open(file);
  WorkbookCells read;
  for (const auto& sheet : book.Worksheets()) {
    read.sheets.push_back(sheet->Name());
    auto& cells = read.cells[sheet->Name()];
    read.objects[sheet->Name()] = Objects(*sheet);
    const xl::Range used = sheet->UsedRange();
    // One past the last used row and column: a used range B3:D7 gives 3 + 5 = 8 and 2 + 3 = 5, so
    // rows 1 to 7 and columns 1 to 4 are read.
    const long rows = used.Row() + used.Rows().Count(), columns = used.Column() + used.Columns().Count();
    for (long r = 1; r < rows; ++r)
      for (long c = 1; c < columns; ++c) {
        const xl::Range cell = sheet->Cells(r, c);
        CellSeen seen = Seen(cell);
        if (seen == Blank()) continue;
        cells[cell.Address(false, false)] = seen;
      }
  }
  return read;
}

// Both corners count as inside, and the area has to name its top left corner first. Columns are
// compared as numbers, since as text "AA" would sort before "B": AA3 is column 27 and so lies
// outside B2:Z9.
bool Inside(const std::string& address, const std::string& area) {
  if (area.empty()) return false;
  auto split = [](const std::string& a1, long& row, long& column) {
    column = 0;
    std::size_t i = 0;
    for (; i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])); ++i) column = column * 26 + (std::toupper(a1[i]) - 'A' + 1);
    row = std::stol(a1.substr(i));
  };
  const std::size_t colon = area.find(':');
  long r0, c0, r1, c1, r, c;
  split(area.substr(0, colon), r0, c0);
  if (colon == std::string::npos) {
    r1 = r0;
    c1 = c0;
  } else {
    split(area.substr(colon + 1), r1, c1);
  }
  split(address, r, c);
  return r >= r0 && r <= r1 && c >= c0 && c <= c1;
}


std::vector<std::string> CellDifferences(const WorkbookCells& before, const WorkbookCells& after,
                                         const std::vector<CellPermit>& permits) {
  std::vector<std::string> found;
  if (before.sheets != after.sheets) {
    std::string was, is;
    for (const auto& s : before.sheets) was += s + "|";
    for (const auto& s : after.sheets) is += s + "|";
    found.push_back("sheets: " + was + " -> " + is);
  }
  // A named map rather than a temporary, so that the choices below bind references without copying
  // a sheet's cells.
  static const std::map<std::string, CellSeen> none;
  const CellSeen& blank = Blank();
  // Only the sheets of the first reading are walked: an added sheet shows up in the "sheets" line
  // alone, while a removed one also has its recorded cells compared with blank ones.
  for (const std::string& name : before.sheets) {
    const auto b = before.cells.find(name), a = after.cells.find(name);
    const auto& was = b != before.cells.end() ? b->second : none;
    const auto& is = a != after.cells.end() ? a->second : none;
    const auto ob = before.objects.find(name), oa = after.objects.find(name);
    const std::string objectsWere = ob != before.objects.end() ? ob->second : "";
    const std::string objectsAre = oa != after.objects.end() ? oa->second : "";
    if (objectsWere != objectsAre) found.push_back(name + " objects: " + objectsWere + " -> " + objectsAre);
    std::set<std::string> addresses;
    for (const auto& [address, seen] : was) addresses.insert(address);
    for (const auto& [address, seen] : is) addresses.insert(address);
    for (const std::string& address : addresses) {
      const auto w = was.find(address), i = is.find(address);
      const CellSeen& x = w != was.end() ? w->second : blank;
      const CellSeen& y = i != is.end() ? i->second : blank;
      unsigned mayChange = 0;
      for (const CellPermit& permit : permits)
        if (permit.sheet == name && Inside(address, permit.area)) {
          // The first permit that holds the address decides alone, because of the break below; a
          // narrow permit has to come before a wider one that overlaps it.
          mayChange = permit.allowed;
          const std::string from = Source(address, permit.area, permit.copiesFrom);
          // The source is looked up in the reading before the command, so a source cell that the
          // command itself overwrites is still compared by its old value.
          const auto s = was.find(from);
          const CellSeen& source = s != was.end() ? s->second : blank;
          // A copy is checked only where the cell now holds something and its kind or text has
          // changed. This line is reported even if the permit allows both to change.
          if (!from.empty() && y.aspect[0] != blank.aspect[0] && (y.aspect[0] != x.aspect[0] || y.aspect[1] != x.aspect[1]) &&
              (y.aspect[0] != source.aspect[0] || y.aspect[1] != source.aspect[1]))
            found.push_back(name + "!" + address + " copied from " + from + " as another value: " + source.aspect[0] +
                            " " + source.aspect[1] + " -> " + y.aspect[0] + " " + y.aspect[1]);
          // A value the command does not mean to change keeps its kind, text and formula.
          if (!(permit.rewrites & ClassOf(x))) mayChange &= ~(kKind | kShown | kFormula);
          break;
        }
      // A formula kept as it was shows what the cells it reads hold now.
      const unsigned recalculated = !x.aspect[2].empty() && x.aspect[2] == y.aspect[2] ? kKind | kShown : 0;
      // An aspect is reported unless its bit is in either mask. With kAllAspects allowed and only
      // kBlanks rewritten, a cell that held text is left with 255 & ~7 = 248: its formats may
      // change, its kind, text and formula may not.
      for (int k = 0; k < kAspectCount; ++k)
        if (x.aspect[k] != y.aspect[k] && !(mayChange & (1u << k)) && !(recalculated & (1u << k)))
          found.push_back(name + "!" + address + " " + kAspectNames[k] + ": " + x.aspect[k] + " -> " + y.aspect[k]);
    }
  }
  return found;
}

}  // namespace qortest
