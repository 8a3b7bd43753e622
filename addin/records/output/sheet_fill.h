// The fill of a group's workbook from the output rules: each rule's tag says what its cell area
// receives — the key's multi-row item definitions (标题n), item n of every record (记录n, formatted
// and coloured by the item rules, or one picture), or the record block (记录更多) — and the end text
// goes below filled data that starts in column A.
#pragma once

#include <string>

#include "addin/records/output/output_run.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

// The rectangle a rule's address covers on the active sheet.
struct RuleArea {
  long firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
  long Rows() const { return lastRow - firstRow + 1; }
  long Columns() const { return lastColumn - firstColumn + 1; }
};

// A rule's tag split into its kind (first two characters) and number (the leading decimal number of
// characters 3 to 8, to the nearest whole number, ties to even; 0 when there is none). False for a
// tag of two characters or fewer, or a number beyond 16 bits.
bool SplitRuleTag(const std::string& tag, std::string& kind, int& number);

// What one group's fill works with.
struct GroupFill {
  const OutputRun& run;
  const vb::Variant& outputRules;  // OutputRule rows (field, row)
  const std::string& key;
  int sheetKind;
  const vb::Variant& groupRows;     // (record, field) from 0
  const vb::Variant& keyItemRules;  // for key sheets; Empty for group sheets
  std::string separator;            // handed to the formatter, which may set it to "-"
  int firstMultiLineItem = 0;       // FirstMultiLineItem, shared by the title step and the block
};

// Walks the rules over the active sheet of the host. False when a refusal ended the run (the
// message shown, the group's workbook left open and unsaved).
bool FillSheetFromOutputRules(GroupFill& fill);

// The formatted result of record r's item n (from 1) written into a cell already holding the value
// of the block write: the colour when the run's validation copy is on, the text when corrected.
void ApplyFormattedValue(GroupFill& fill, xl::Worksheet& sheet, long row, long column, long record, int item);

// The end text into Cells(row, 1) when that cell is empty, the area starts in column 1 and the data
// options ask for it.
void WriteEndTextBelow(const GroupFill& fill, xl::Worksheet& sheet, long row, long firstColumn);

// The data type (备注) of item n (from 1) of record r: of the record's key's item rules on a group
// sheet, of the key's on a key sheet; empty when the rules do not say.
std::string ItemTypeOf(const GroupFill& fill, long record, int item);

// Record r's item n (from 1) as its cell takes it: each value of its own kind, a text the text it is,
// except that the text of an item of a number type that reads as a number is that number. Empty
// beyond the record's fields.
vb::Variant RecordCellValue(const GroupFill& fill, long record, int item);

// Field f of record r of the group; "" for Null, Empty beyond the fields.
vb::Variant GroupValue(const vb::Variant& groupRows, long record, long field);

}  // namespace qor
