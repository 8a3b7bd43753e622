// The tokens of a formula text in A1 notation, with the byte span each one takes, so that the
// shift of references can rewrite a formula without touching the rest of its text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xl::formula {

// Operator tokens hold "+", "-", "*", "/", "^", "&", "%", "=", "<>", "<", ">", "<=", ">=", ":", "@"
// (the single value of what follows) and " " (the intersection of two references, where only spaces
// stand between them). Separator tokens hold "," or ";": between a function's arguments, the areas
// of a union "(A1,B2)", and the items and rows of an array constant "{1,2;3,4}" (ArrayOpen and
// ArrayClose stand for its braces). A TableRef is a structured reference to a table's cells.
enum class TokenKind {
  Number, String, Bool, Error, Reference, Name, Function, Operator, Open, Close, Separator,
  ArrayOpen, ArrayClose, TableRef
};

// The cells of a table a structured reference takes: "Table1[Col]", "Table1[[#This Row],[Col]]",
// "[@Col]", "Table1[[#Headers],[A]:[C]]", "Table1[#All]". With no area flag set, the data rows.
struct TableSpec {
  bool all = false, data = false, headers = false, totals = false, thisRow = false;
  std::string column1, column2;  // one column, or the first and last of a span; "" for every column
};

// One end of a reference: a cell (both parts), a whole column (no row) or a whole row (no column).
struct RefEnd {
  long row = 0, col = 0;
  bool hasRow = false, hasCol = false;
  bool rowAbs = false, colAbs = false;
};

struct Token {
  TokenKind kind = TokenKind::Operator;
  std::size_t begin = 0, end = 0;  // bytes of the formula text the token takes
  std::string text;                // operator, name, function (upper case), string content, error literal
  double number = 0;               // Number: its value; Bool: 1 or 0
  // Reference: the sheet prefix (as written, unquoted), its first end and, for a range, its last end.
  bool hasSheet = false;
  std::string sheet;
  std::size_t refBegin = 0;  // where the reference proper starts, after the sheet prefix (a
                             // structured reference: at its brackets, after the table's name)
  RefEnd first, last;
  bool isRange = false;
  // Reference over several sheets ("S1:S3!A1", "'Jan 1:Mar 1'!A1"): sheet is the first sheet and
  // sheetLast the last; "" for a reference to one sheet.
  std::string sheetLast;
  bool spill = false;  // Reference written "A1#": the cells the array formula at A1 spills into
  TableSpec table;     // TableRef: the part of the table; text holds the table's name ("" when the
                       // reference names none: the table the formula stands in)
};

// Splits a formula (without its leading "=") into tokens; false with a reason for a text that is no
// formula (an unclosed string, a stray character).
bool Tokenize(std::string_view formula, std::vector<Token>& tokens, std::string& error);

// Where a bracketed part that starts at pos (on its "[") ends: past its matching "]", brackets
// nested inside counted and a quote escaping the character after it ("Table1[[Col],['#Items]]").
// npos when it is not closed.
std::size_t BracketEnd(std::string_view s, std::size_t pos);

// The sheet prefix of a reference to one sheet or to a run of sheets, "!" included: "S!",
// "'My data'!", "Jan:Mar!", "'Jan 1:Mar'!".
std::string SheetsPrefix(const std::string& first, const std::string& last);

// The text of one reference end: "$A$1", "B3", "$C", "7".
std::string RefEndText(const RefEnd& end);
// The text of a reference's cells without its sheet prefix: "$A$1", "A1:B2", "C:C", "#REF!" when
// gone.
std::string ReferenceText(const Token& t, bool gone = false);

// Writes some tokens of a formula anew: the edit is shown each token and, to replace it, sets the
// text for its bytes from `from` (the token's start, or where a reference proper starts after its
// sheet prefix) to its end and returns true.
using TokenEdit = std::function<bool(const Token& t, std::size_t& from, std::string& text)>;
// The formula (with or without its leading "=") with the edits made; everything else of the text is
// kept as it was, and a text that is no formula comes back unchanged.
std::string RewriteFormula(const std::string& formula, const TokenEdit& edit);

}  // namespace xl::formula
