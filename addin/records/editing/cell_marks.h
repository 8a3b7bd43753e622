// The marks the checks of record editing leave on a cell: a comment with the finding and a fill in
// one of the colours of the colour rows (table colourset), or both taken away again. Every host
// operation that fails (no such sheet, a protected cell) is skipped.
#pragma once

#include <string>

#include "platform/vb/variant.h"
#include "platform/xl/model/range.h"

namespace qor {

// A colour of the colour rows: (field, row) of the rows as QueryTableRows gives them.
struct ColourCell {
  long field, row;
};
inline constexpr ColourCell kAboveDeviationColour{1, 0};
inline constexpr ColourCell kAboveControlColour{2, 0};
inline constexpr ColourCell kBelowControlColour{3, 0};
inline constexpr ColourCell kBelowDeviationColour{4, 0};
inline constexpr ColourCell kMismatchColour{2, 2};

// Cell (row, column) of the named sheet of the host's active workbook.
class CellMarks {
 public:
  CellMarks(const std::string& sheetName, long row, int column);

  void ClearFill() const;
  void Fill(const vb::Variant& colourRows, ColourCell colour) const;
  void RemoveComment() const;
  // A new comment with the text, its shape scaled by the factors from its top-left corner.
  void WriteComment(const std::string& text, double widthFactor, double heightFactor) const;
  void Clear() const {
    ClearFill();
    RemoveComment();
  }

 private:
  template <class F>
  void Try(F&& operation) const;
  xl::Range cell_;
};

}  // namespace qor
