// Keyword marking: the matches of a pattern inside cell texts get their own font, character by
// character, through the host's Characters(Start, Length).Font.
#pragma once

#include <string>

#include "platform/xl/model/range.h"

namespace qor::tools {

struct KeywordMarks {
  std::string pattern;  // a regular expression, letter case significant
  long colour = 255;
  std::string fontStyle = "加粗 倾斜";
  int underline = xl::xlUnderlineStyleSingle;
  double size = 10;
};

// Marks every match in the text of each cell of target (area by area, row by row): colour, style,
// underline and size, each as its own host call. The count of cells with at least one match.
// Raises when the pattern is rejected, a cell holds an error value or the host refuses a font value;
// the marks made until then stay.
long MarkKeywords(const xl::Range& target, const KeywordMarks& marks);

}  // namespace qor::tools
