// Worksheet.ListObjects: the tables of a sheet with their name, range, header and totals rows and
// style, as the host shows them.
#pragma once

#include <cstddef>
#include <string>

namespace xl {

class Worksheet;

// One table of a sheet.
class ListObject {
 public:
  ListObject(Worksheet& sheet, std::size_t index) : sheet_(sheet), index_(index) {}
  std::string Name() const;
  // Renames the table; raises HostError for an empty name or one another table of the workbook has.
  void SetName(const std::string& name) const;
  // The table's cells, "$A$1:$D$7".
  std::string RangeAddress() const;
  bool ShowHeaders() const;
  bool ShowTotals() const;
  // Turning the totals row on takes the row below the table, off gives it back.
  void SetShowTotals(bool show) const;
  std::string TableStyle() const;
  void SetTableStyle(const std::string& style) const;
  // Unlist: the table goes, its cells stay.
  void Unlist() const;

 private:
  Worksheet& sheet_;
  std::size_t index_;
};

// The tables of a sheet; Item beyond Count or of an unknown name raises HostError.
class ListObjects {
 public:
  explicit ListObjects(Worksheet& sheet) : sheet_(sheet) {}
  long Count() const;
  ListObject Item(long index) const;  // from 1
  ListObject Item(const std::string& name) const;
  ListObject operator()(long index) const { return Item(index); }
  ListObject operator()(const std::string& name) const { return Item(name); }

 private:
  Worksheet& sheet_;
};

}  // namespace xl
