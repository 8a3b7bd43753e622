// The program's paste of values, without the clipboard: what the tools that keep values alone use
// instead of `Range.Value = Range.Value`, which reads every text as typed. Each value keeps its kind:
// a text stays the text it is ("007", "1-2", "=1+1", "'abc", "TRUE" and "12%" included), a number a
// number, a logical a logical, an error an error, and a day keeps its day in the count it goes to.
#pragma once

#include "platform/vb/variant.h"

namespace xl {

class Range;

// Every formula of the range becomes the value it shows, of the same kind; constants, formats and
// the fonts of parts of texts stay as they are. Array formulas and what-if tables whose first cell
// lies in the range keep their values as constants.
void FormulasToValues(const Range& range);

// The values of from's first area pasted at to's top left cell, as the paste of values puts them:
// formulas give their values, formats and rules of the destination stay, a day moves into the
// destination workbook's count.
void PasteValues(const Range& from, const Range& to);

// Values that come from no range (a lookup's results, a list of distinct values) put into the range
// as the paste of values puts them, with Range.Value's shapes: one value into every cell, or a table
// (a base-1 array) from the top left cell. Each keeps its kind: a text stays that text, never read as
// typed. Refused as Range.Value is (a locked cell of a protected sheet, part of an array).
void PutValues(const Range& range, const vb::Variant& values);

}  // namespace xl
