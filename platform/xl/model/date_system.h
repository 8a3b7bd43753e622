// The date system of a workbook. A workbook counts its dates from 1900 (serial 1 is 1900-01-01) or,
// when its date1904 setting says so, from 1904 (serial 0 is 1904-01-01, 1,462 days fewer). The host
// holds every date as a 1900 serial, as the date functions count; a file of the 1904 system stores
// the number of a cell whose format shows a day in its own count. A format of a time alone shows
// the same in both systems, so its numbers are never moved.
#pragma once

#include <vector>

#include "platform/xl/model/carried_parts.h"

namespace xl {

class Worksheet;
struct Area;

// Whether a workbook counts its dates from 1904 rather than from 1900.
bool Uses1904Dates(const CarriedBook& book);
bool Uses1904Dates(const Worksheet& sheet);

// The serial the host holds for the serial a file of the workbook's system stores in a cell whose
// format shows a day, and the other way round.
double HostDateSerial(double fileSerial, bool dates1904);
double FileDateSerial(double hostSerial, bool dates1904);

// The numbers of the cells of an area as the number formats about to be replaced show them, before
// the change: a number in a format of a day is a host serial, one in any other format the number the
// person sees, which in a 1904 workbook is the 1904 count. Apply() moves each cell whose format now
// shows a day or not, where the old one did the other, into the count of its new format.
class DateCountChange {
 public:
  DateCountChange(Worksheet& sheet, const Area& area);
  void Apply() const;

 private:
  struct Held {
    long row, col;
    bool showedDay;
  };
  Worksheet& sheet_;
  std::vector<Held> cells_;
};

}  // namespace xl
