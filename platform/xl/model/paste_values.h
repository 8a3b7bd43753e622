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

// What decides the kind of a value written into a cell: the type of the item the value belongs to,
// or nothing (a value of no item).
enum class ValueKind {
  None,     // no item: a text stays the text it is, except the text of a number as General shows it
  Text,     // a text item (文本, 主键, 备注 …): a text stays the text it is
  Number,   // 数字, 整数, 货币: a text that reads as a number is that number (0012 is 12)
  Date,     // 日期: a text that reads as a date is that date
  Logical,  // 逻辑: TRUE, True, 1 and FALSE, False, 0 are the truth values
};

// The one rule for a value written into a cell from a person, a list, a table or a split. Of no item,
// a text goes in as the text it is unless it is exactly a number's own text as the host shows it in
// General ("10", "2.5", "-3" become those numbers; "0012", "007", "1-2", "3/4", "1e3", ".5", "=1+1",
// "'q" stay texts); of an item, the item's kind decides, and a text it cannot read stays the text.
// Numbers, dates, logical values and errors stay what they are. Its roads: the single- and
// multi-column pop-ups, the split fill, the custom-list fill, the board's page rows, the value-class
// grading, the colour statistics' header, the attachments' names, the multi-column rule initials,
// the batch print list, the template pickers and the values of the record items.
vb::Variant EnteredValue(const vb::Variant& value, ValueKind kind = ValueKind::None);

// PutValues of the values as EnteredValue makes each of them (one value, or every value of a table).
void PutEntered(const Range& range, const vb::Variant& values, ValueKind kind = ValueKind::None);

}  // namespace xl
