/*
 * Cuts a cell text into pieces by the chosen kind. SplitPieces picks the method: separators go to
 * vb::Split, text and digits to the two filters, and a width to the fixed-width cutter.
 */
#include "addin/tools/split_pieces.h"

#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor::tools {
namespace {

// No byte of a multi-byte UTF-8 character lies in this range, so the filters can go byte by byte.
bool AsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The pieces of width characters each, the last one shorter; none for a width below 1.
std::vector<std::string> FixedWidthPieces(const std::string& t, const std::string& widthText) {
  const double width = vb::Val(widthText);
  // Written as a negation so that NaN is refused too.
  if (!(width >= 1)) return {};
  const std::vector<std::string_view> characters = vb::Characters(t);
  // Capping the step at the text's length keeps a huge width from overflowing the cast. Width 2
  // cuts "abcde" into "ab", "cd" and "e".
  const std::size_t step = width >= static_cast<double>(characters.size()) ? characters.size() : static_cast<std::size_t>(width);
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < characters.size(); at += step) {
    std::string piece;
    for (std::size_t i = at; i < at + step && i < characters.size(); ++i) piece += characters[i];
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace

std::string FLA(const std::string& value) {
  std::string kept;
  for (char c : value)
    if (!AsciiDigit(c)) kept += c;
  return kept;
}

std::string FLB(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (AsciiDigit(c)) digits += c;
  return digits;
}

std::vector<std::string> SplitPieces(const std::string& t, SplitKind kind, const std::string& parameter) {
  switch (kind) {
    case SplitKind::Blank:
      return vb::Split(t, " ");
    case SplitKind::LineFeed:
      return vb::Split(t, vb::vbLf);
    case SplitKind::Semicolon:
      return vb::Split(t, ";");
    case SplitKind::TextAndDigits:
      return {FLA(t), FLB(t)};
    case SplitKind::Other:
      return vb::Split(t, parameter);
    case SplitKind::Width:
      return FixedWidthPieces(t, parameter);
  }
  return {};
}

}  // namespace qor::tools
