// Copied formulas rewritten for the workbook they were copied into: every reference to a sheet of
// the workbook they came from (other than the copied sheet itself) reads that sheet through a link.
#include <algorithm>
#include <utility>

#include "platform/vb/compare.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/copy_links.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

using formula::Token;
using formula::TokenKind;

bool SameName(std::string_view a, std::string_view b) {
  return !a.empty() && vb::StrComp(a, b, vb::CompareMethod::Text) == 0;
}

// The cells a reference reads: whole columns and rows run to the sheet's edges.
Area CellsOf(const Token& t) {
  const formula::RefEnd& a = t.first;
  const formula::RefEnd& b = t.isRange ? t.last : t.first;
  Area area{a.hasRow ? a.row : 1, a.hasCol ? a.col : 1, b.hasRow ? b.row : kMaxRows, b.hasCol ? b.col : kMaxColumns};
  if (area.row1 > area.row2) std::swap(area.row1, area.row2);
  if (area.col1 > area.col2) std::swap(area.col1, area.col2);
  return area;
}

// The prefix of a sheet of the link numbered book: [1]Data! or '[1]My data'!.
std::string LinkPrefix(long book, std::string_view sheet) {
  const std::string plain = SheetPrefix(sheet);
  const std::string number = "[" + std::to_string(book) + "]";
  if (plain.front() != '\'') return number + plain;
  return "'" + number + plain.substr(1);
}

// A structured reference to a table of the source that stays behind, as a link to the table's
// cells it takes; false to leave it as it was.
bool LinkTable(const Token& t, const CopiedReferences& refs, std::size_t& from, std::string& text) {
  if (!refs.source || !refs.link || t.text.empty() || (t.table.thisRow && refs.row <= 0)) return false;
  for (const std::string& own : refs.ownTables)
    if (SameName(own, t.text)) return false;
  const auto sheets = refs.source->Worksheets();
  if (sheets.empty()) return false;
  TableCells table;
  if (!formula::FindTableCells(refs.source, *sheets.front(), t.text, 0, 0, 0, table)) return false;
  const std::string sheet = refs.source->SheetAt(table.sheet + 1).Name();
  Area cells;
  if (formula::TablePart(table, t.table, refs.row, cells) != 0) return false;
  const long book = refs.link(sheet, cells);
  if (book <= 0) return false;
  from = t.begin;
  text = LinkPrefix(book, sheet) + AreaAddress(cells, true, true);
  return true;
}

}  // namespace

std::string LinkCopiedFormula(const std::string& formula, const CopiedReferences& refs) {
  return formula::RewriteFormula(formula, [&](const Token& t, std::size_t& from, std::string& text) {
    if (t.kind == TokenKind::Name && !t.hasSheet) {
      if (refs.name) refs.name(t.text);
      return false;
    }
    if (t.kind == TokenKind::TableRef) return LinkTable(t, refs, from, text);
    // A run of sheets ("Jan:Mar!A1") is left as it was: no link reads one.
    if (t.kind != TokenKind::Reference || !t.hasSheet || !t.sheetLast.empty()) return false;
    if (SameName(t.sheet, refs.fromSheet) && t.sheet.front() != '[') {
      if (refs.toSheet == t.sheet) return false;
      from = t.begin;
      text = SheetPrefix(refs.toSheet) + formula::ReferenceText(t);
      return true;
    }
    const long book = refs.link ? refs.link(t.sheet, CellsOf(t)) : 0;
    if (book <= 0) return false;
    std::string_view sheet = t.sheet;
    if (sheet.front() == '[') sheet.remove_prefix(std::min(sheet.size(), sheet.find(']') + 1));
    from = t.begin;
    text = LinkPrefix(book, sheet) + formula::ReferenceText(t);
    return true;
  });
}

}  // namespace xl
