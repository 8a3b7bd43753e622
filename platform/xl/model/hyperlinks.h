// Range.Hyperlinks and Worksheet.Hyperlinks: the hyperlinks over a sheet's cells (to a web or mail
// address, a file, or a place in the workbook), added, read, changed and deleted as the host does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/xl/model/address.h"

namespace xl {

class Range;
class Worksheet;

// One hyperlink of a sheet.
class Hyperlink {
 public:
  Hyperlink(Worksheet& sheet, std::size_t index) : sheet_(sheet), index_(index) {}
  std::string Address() const;
  void SetAddress(const std::string& address) const;
  std::string SubAddress() const;
  void SetSubAddress(const std::string& subAddress) const;
  std::string ScreenTip() const;
  void SetScreenTip(const std::string& tip) const;
  std::string TextToDisplay() const;
  void SetTextToDisplay(const std::string& text) const;
  // The cells the link stands over ("D1").
  std::string RangeAddress() const;
  void Delete() const;

 private:
  Worksheet& sheet_;
  std::size_t index_;
};

// The hyperlinks over the cells of a range (or of the whole sheet), in the order they were made.
// Raises HostError as the host does: Item beyond Count, a change on a sheet whose contents are
// protected without hyperlinks allowed.
class Hyperlinks {
 public:
  Hyperlinks(Worksheet& sheet, std::vector<Area> areas) : sheet_(sheet), areas_(std::move(areas)) {}
  long Count() const;
  Hyperlink Item(long index) const;  // from 1
  Hyperlink operator()(long index) const { return Item(index); }
  // Add(Anchor, Address, SubAddress, ScreenTip, TextToDisplay): the anchor's cells link there; a
  // link over the same cells is replaced. The first cell shows TextToDisplay, or the address when
  // it is empty.
  Hyperlink Add(const Range& anchor, const std::string& address, const std::string& subAddress = "",
                const std::string& screenTip = "", const std::string& textToDisplay = "") const;
  // Removes every link of the range (the cells keep their texts).
  void Delete() const;

 private:
  std::vector<std::size_t> Applying() const;
  Worksheet& sheet_;
  std::vector<Area> areas_;
};

}  // namespace xl
