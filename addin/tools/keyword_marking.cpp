/*
 * Finds the matches of a regular expression in each cell's text and gives just those characters
 * the chosen font.
 */
#include "addin/tools/keyword_marking.h"

#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/vb/regexp.h"
#include "platform/xl/model/characters.h"

namespace qor::tools {

long MarkKeywords(const xl::Range& target, const KeywordMarks& marks) {
  vb::RegExp keyword;
  // Without this Execute would return the first match only, leaving later ones in the same cell
  // unmarked.
  keyword.Global = true;
  keyword.Pattern = marks.pattern;
  long count = 0;
  for (const xl::Area& a : target.AreaList())
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) {
        const xl::Range cell(target.SheetPtr(), xl::CellArea(r, c));
        const vb::Variant value = cell.Value();
        // An error value has no text to search.
        if (value.IsError()) throw vb::RuntimeError(vb::kTypeMismatch);
        const std::string text = vb::CStr(value);
        if (!keyword.Test(text)) continue;
        // Counts cells, not matches: a cell with three matches adds one.
        ++count;
        for (const vb::RegExpMatch& match : keyword.Execute(text)) {
          // FirstIndex counts from 0 but Characters from 1, so a match at index 4 starts at
          // character 5.
          const xl::CharactersFont font = cell.Characters(match.FirstIndex + 1, match.Length).Font();
          font.SetColor(marks.colour);
          font.SetFontStyle(marks.fontStyle);
          font.SetUnderline(marks.underline);
          font.SetSize(marks.size);
        }
      }
  return count;
}

}  // namespace qor::tools
