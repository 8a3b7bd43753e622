// Values of the item definitions and of records as the cells of input sheets and reports take them.
// Every text goes in as the text it is (xl::PutValues), never read as typed: 0012 stays 0012, 3-5
// stays 3-5, =1+1 stays a text. Only where a cell stands for an item's number is a text put in as
// the number it reads as, and that is decided by the item's type (or the stored value's kind), never
// by how the text looks.
#pragma once

#include <string_view>

#include "platform/vb/variant.h"

namespace qor {

// The reference value (基准值) of an item, as the cell its rule fills takes it: for an item of a
// number type (整数, 数字, 货币) the number its text reads as; any other text as the text it is.
// Null and Empty give the empty text.
vb::Variant ReferenceCellValue(const vb::Variant& reference, std::string_view itemType);

// A value the report formatter made of a stored value, as its cell takes it: a text made of a stored
// number goes in as the number it reads as (12.50 as 12.5); a text made of a stored text stays that
// text; dates, numbers and logical values as they are. Null and Empty give the empty text.
vb::Variant FormattedCellValue(const vb::Variant& stored, const vb::Variant& formatted);

// A field as a cell takes it: Null and Empty give the empty text, anything else itself.
vb::Variant FieldCellValue(const vb::Variant& field);

}  // namespace qor
