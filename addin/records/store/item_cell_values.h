// Values of the item definitions and of records as the cells of input sheets and reports take them.
// Every text goes in as the text it is (xl::PutValues), never read as typed: 0012 stays 0012, 3-5
// stays 3-5, =1+1 stays a text. Only where a cell stands for an item's number is a text put in as
// the number it reads as, and that is decided by the item's type (or the stored value's kind), never
// by how the text looks.
#pragma once

#include <string_view>

#include "platform/vb/variant.h"

namespace qor {

// A value of an item (a record's value, the reference value 基准值), as its cell takes it: for an
// item of a number type (整数, 数字, 货币) a text that reads as a number is that number; any other
// value as it is. Null and Empty give the empty text.
vb::Variant ItemCellValue(const vb::Variant& value, std::string_view itemType);

// A value the report formatter made of a stored value of an item, as its cell takes it: a text made
// of a stored number, or of a value of an item of a number type, goes in as the number it reads as
// (12.50 as 12.5); any other text stays that text; dates, numbers and logical values as they are.
vb::Variant FormattedCellValue(const vb::Variant& stored, const vb::Variant& formatted, std::string_view itemType);

// A field as a cell takes it: Null and Empty give the empty text, anything else itself.
vb::Variant FieldCellValue(const vb::Variant& field);

}  // namespace qor
