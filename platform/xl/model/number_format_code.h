// The pieces of a number format code: its sections (positive;negative;zero;text), the condition and
// colour a section may start with, and the tokens of a section (digit placeholders, separators,
// date and time parts, literal text). Shared by the formatter's number and date halves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/model/number_format.h"

namespace xl::numfmt {

struct Token {
  enum Kind { Literal, Digit, Point, Comma, Percent, Exp, Slash, DatePart, AmPm, Elapsed, Text } kind;
  std::string text;  // literal text, the date part ("yyyy", "m", "aaaa", …), the digit char, exp sign
};

// A section's condition, "[>100]" or "[<=-5]": compares the value with a number.
struct Condition {
  std::string op;  // "<", "<=", ">", ">=", "=", "<>"; empty when the section has none
  double value = 0;
  bool Holds(double x) const;
  // Whether every number the condition holds for is negative: "[<0]", "[<=-1]", "[=-5]".
  bool OnlyNegatives() const;
};

struct Section {
  std::vector<Token> tokens;
  Condition condition;
  bool isDate = false;     // a date or time part
  bool hasElapsed = false; // an elapsed time [h], [mm], [ss]
  bool isGeneral = false;  // the section is the word General (after its colour or condition)
  bool empty = true;
  bool invalid = false;    // a letter no format code knows
};

// The sections of a code, split at the semicolons outside quotes and brackets.
std::vector<std::string> SplitSections(std::string_view code);

Section ParseSection(std::string_view text);

// The number of characters of a UTF-8 text.
std::size_t CharCount(std::string_view s);

// A number (not negative) through a section of digit placeholders (0 # ?), points, thousands
// separators, scaling commas, percent signs, exponents and fractions.
std::string FormatNumberSection(double value, const Section& sec, const NumberSeparators& separators);

}  // namespace xl::numfmt
