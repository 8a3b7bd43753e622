// The date system of a workbook. A workbook counts its dates from 1900 (serial 1 is 1900-01-01) or,
// when its date1904 setting says so, from 1904 (serial 0 is 1904-01-01, 1,462 days fewer). A cell
// holds its number as the file holds it, in the workbook's own count; a date (vb::Variant::Date, the
// host's date serial, counted from 1900) becomes such a number, and such a number a date, only
// through the routines below: where a date is typed, pasted or assigned, where Range.Value reads a
// cell formatted as a day, where a format of a day shows a number, and in the date functions.
// Setting or removing a format never changes a number. A time of day alone (a number from 0 to
// below 1) is the same number in both systems.
#pragma once

#include <string>

#include "platform/vb/variant.h"
#include "platform/xl/model/carried_parts.h"

namespace xl {

class Worksheet;

// Whether a workbook counts its dates from 1904 rather than from 1900.
bool Uses1904Dates(const CarriedBook& book);
bool Uses1904Dates(const Worksheet& sheet);

// The host's date serial of a number of the workbook's count, and the other way round: the one
// rule between a workbook's numbers and dates (the date and time functions use it too).
double HostDateSerial(double bookNumber, bool dates1904);
double FileDateSerial(double hostSerial, bool dates1904);

// The text a cell of the sheet shows for the value it holds, through its number format and in the
// workbook's count.
std::string ShownText(const Worksheet& sheet, long row, long col, const vb::Variant& value);

// Whether a workbook of the count holds a host date as a number: a 1904 workbook holds no day
// before its first, 1904-01-01 (a time of day alone it holds, as every workbook does).
bool CountHoldsDay(double hostSerial, bool dates1904);

// A value about to be stored in a cell of the sheet: a date becomes a date of the workbook's count
// (still marked a date), a day the count cannot hold the text the host shows of it; anything else
// stays as it is.
vb::Variant StoredDate(const vb::Variant& value, bool dates1904);

// What Range.Value reads of a stored value in a cell of the given format, so that assigning it back
// stores the same value in either count: a day (a number in a format that shows a day, a date and
// time in a format of a time alone, a date in a format of none) is the host's date of that day; a
// time of day alone that time; an elapsed time ([h]:mm) and a number below the count's first day
// the number, as they stand for no day; any other value as it is stored.
vb::Variant ValueAsShown(const vb::Variant& stored, const std::string& numberFormat, bool dates1904);

// What Range.Value reads of one cell of the sheet.
vb::Variant ValueOfCell(const Worksheet& sheet, long row, long col);

// A stored value of a cell of the given format, carried from a workbook of one count into one of
// the other: a day keeps its day (its number moves by the 1,462 days between the counts), or
// becomes the text it shows where the other count cannot hold it; a time of day alone, an elapsed
// time and any other value stay as they are.
vb::Variant CarriedDate(const vb::Variant& stored, const std::string& numberFormat, bool fromDates1904,
                        bool toDates1904);

// Every constant of the sheet that is a day keeps its day now that the sheet has come from a
// workbook counting from fromDates1904 into its own workbook.
void KeepDaysOfMovedSheet(Worksheet& sheet, bool fromDates1904);

}  // namespace xl
