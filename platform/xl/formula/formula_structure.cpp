// References moved by a change of the workbook's structure, as the spreadsheet program moves them:
// rows and columns inserted or deleted, sheets renamed or deleted.
#include <algorithm>
#include <vector>

#include "platform/vb/compare.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_table_columns.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/structure_change.h"

namespace xl {
namespace {

using formula::RefEnd;
using formula::Token;
using formula::TokenKind;
using Kind = StructureChange::Kind;

bool SameSheet(std::string_view a, std::string_view b) {
  return !a.empty() && vb::StrComp(a, b, vb::CompareMethod::Text) == 0;
}

// Whether a token names the changed sheet: by its prefix, or (unqualified) by standing on it.
bool NamesSheet(const Token& t, std::string_view home, const StructureChange& c) {
  return SameSheet(t.hasSheet ? std::string_view(t.sheet) : home, c.sheet);
}

long& Position(RefEnd& e, bool rows) { return rows ? e.row : e.col; }
long& Across(RefEnd& e, bool rows) { return rows ? e.col : e.row; }
bool HasPosition(const RefEnd& e, bool rows) { return rows ? e.hasRow : e.hasCol; }
bool HasAcross(const RefEnd& e, bool rows) { return rows ? e.hasCol : e.hasRow; }

// Whether a reference lies in the band that moves: its cells across the changed axis all within
// the band. What reaches out of it stays where it is; whole rows (columns) move only when the whole
// rows (columns) do.
bool InBand(Token& t, const StructureChange& c, bool rows) {
  if (!HasAcross(t.first, rows)) return c.bandLo <= 1 && c.bandHi >= c.BandLimit();
  const long lo = std::min(Across(t.first, rows), Across(t.last, rows));
  const long hi = std::max(Across(t.first, rows), Across(t.last, rows));
  return lo >= c.bandLo && hi <= c.bandHi;
}

// Moves the positions of one reference along the changed axis; false when it is gone: a cell deleted
// or pushed off the sheet, a range deleted whole. A gone reference reads #REF! with its sheet prefix
// (as other programs read it, and as LibreOffice writes it). A range the change cuts through grows or
// shrinks; one pushed past the sheet's edge ends at it. A deletion of several runs moves each
// reference once, as deleting them one by one would.
bool MoveLines(Token& t, const StructureChange& c, bool rows) {
  if (!HasPosition(t.first, rows) || !InBand(t, c, rows)) return true;
  long& a = Position(t.first, rows);
  long& b = Position(t.last, rows);
  const bool ordered = a <= b;
  long p1 = std::min(a, b), p2 = std::max(a, b);
  const long limit = c.Limit();
  if (!t.isRange) {
    p1 = c.Moved(p1);
    if (p1 < 1 || p1 > limit) return false;
    a = b = p1;
    return true;
  }
  if (!c.MovedSpan(p1, p2) || p1 > limit) return false;
  p2 = std::min(p2, limit);
  a = ordered ? p1 : p2;
  b = ordered ? p2 : p1;
  return true;
}

// A defined name's relative parts keep their text: they stand relative to the cell that uses the
// name, not to cells of the sheet. Puts them back after a move; false when the move took an
// absolute part.
bool KeepRelativeParts(Token& t, const Token& before, bool rows, bool kept) {
  bool absoluteMoved = false;
  for (auto [end, was] : {std::pair{&t.first, &before.first}, std::pair{&t.last, &before.last}}) {
    const bool absolute = rows ? was->rowAbs : was->colAbs;
    if (!absolute) Position(*end, rows) = rows ? was->row : was->col;
    else absoluteMoved = true;
  }
  return kept || !absoluteMoved;
}

// A structured reference to a table the change took away (its sheet deleted, all its rows or
// columns deleted) reads #REF!.
bool EditGoneTable(const Token& t, const StructureChange& c, std::size_t& from, std::string& text) {
  if (t.kind != TokenKind::TableRef || t.text.empty() ||
      std::none_of(c.tables.begin(), c.tables.end(), [&](const std::string& name) { return SameSheet(t.text, name); }))
    return false;
  from = t.begin;
  text = "#REF!";
  return true;
}

// Rows or columns inserted or deleted: the references to the changed sheet move. A reference over
// several sheets stays as it is, as the spreadsheet program leaves it.
bool EditLines(const Token& token, std::string_view home, const StructureChange& c, bool ofName, std::size_t& from,
               std::string& text) {
  if (EditGoneTable(token, c, from, text)) return true;
  if (token.kind != TokenKind::Reference || !token.sheetLast.empty() || !NamesSheet(token, home, c)) return false;
  Token t = token;
  const bool rows = c.kind == Kind::Rows;
  bool kept = MoveLines(t, c, rows);
  if (ofName) kept = KeepRelativeParts(t, token, rows, kept);
  if (!kept) {
    from = t.begin;
    text = "#REF!";
    return true;
  }
  if (t.first.row == token.first.row && t.first.col == token.first.col && t.last.row == token.last.row &&
      t.last.col == token.last.col)
    return false;
  from = t.refBegin;
  text = formula::ReferenceText(t);
  return true;
}

// A token written anew from its start with other sheets in its prefix.
void WithSheets(const Token& t, const std::string& first, const std::string& last, std::size_t& from,
                std::string& text) {
  from = t.begin;
  text = formula::SheetsPrefix(first, last);
  text.append(t.kind == TokenKind::Reference ? formula::ReferenceText(t) : t.text);
}

// A sheet renamed: every prefix naming it, as its only sheet or as an end of a run of sheets,
// names the new name, quoted where it needs quotes.
bool EditRename(const Token& t, const StructureChange& c, std::size_t& from, std::string& text) {
  if (!t.hasSheet) return false;
  const bool first = SameSheet(t.sheet, c.sheet), last = SameSheet(t.sheetLast, c.sheet);
  if (!first && !last) return false;
  WithSheets(t, first ? c.newName : t.sheet, last ? c.newName : t.sheetLast, from, text);
  return true;
}

// A sheet deleted: a reference to it, a sheet-level name on it or a table of it reads #REF!. A run
// of sheets
// that loses an end sheet ends at the sheet next to it inside the run; one that loses a sheet
// between its ends stays as it is.
bool EditDelete(const Token& t, const StructureChange& c, std::size_t& from, std::string& text) {
  // A structured reference to a table that stood on the sheet is gone with it.
  if (EditGoneTable(t, c, from, text)) return true;
  if (!t.hasSheet) return false;
  const bool first = SameSheet(t.sheet, c.sheet), last = SameSheet(t.sheetLast, c.sheet);
  if (!first && !last) return false;
  const bool alone = t.sheetLast.empty() || (first && last) || (first && c.nextSheet.empty()) ||
                     (last && c.previousSheet.empty());
  if (alone) {
    from = t.begin;
    text = "#REF!";
    return true;
  }
  std::string a = first ? c.nextSheet : t.sheet, b = last ? c.previousSheet : t.sheetLast;
  if (SameSheet(a, b)) b.clear();
  WithSheets(t, a, b, from, text);
  return true;
}

// A table renamed: the structured references that name it name the new name.
bool EditRenameTable(const Token& t, std::string_view body, const StructureChange& c, std::size_t& from,
                     std::string& text) {
  if (t.kind != TokenKind::TableRef || !SameSheet(t.text, c.sheet)) return false;
  from = t.begin;
  text = c.newName;
  text.append(body.substr(t.refBegin, t.end - t.refBegin));
  return true;
}

std::string Move(const std::string& formula, std::string_view home, long row, long col, const StructureChange& c,
                 bool ofName) {
  std::string_view body(formula);
  if (body.starts_with('=')) body.remove_prefix(1);
  return formula::RewriteFormula(formula, [&](const Token& t, std::size_t& from, std::string& text) {
    switch (c.kind) {
      case Kind::Rows:
      case Kind::Columns:
        return EditLines(t, home, c, ofName, from, text);
      case Kind::RenameSheet:
        return EditRename(t, c, from, text);
      case Kind::DeleteSheet:
        return EditDelete(t, c, from, text);
      case Kind::RenameTable:
        return EditRenameTable(t, body, c, from, text);
      case Kind::TableColumns:
        return formula::EditTableColumns(t, body, home, row, col, c, from, text);
    }
    return false;
  });
}

}  // namespace

std::string MoveFormulaReferences(const std::string& formula, std::string_view home, const StructureChange& c) {
  return Move(formula, home, 0, 0, c, false);
}

std::string MoveCellFormulaReferences(const std::string& formula, std::string_view home, long row, long col,
                                      const StructureChange& c) {
  return Move(formula, home, row, col, c, false);
}

std::string MoveNameReferences(const std::string& formula, std::string_view home, const StructureChange& c) {
  return Move(formula, home, 0, 0, c, true);
}

bool CanMoveFormulaReferences(std::string_view formula) {
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  std::vector<Token> tokens;
  std::string error;
  return formula::Tokenize(formula, tokens, error);
}

}  // namespace xl
