// Values of the item definitions and of records as the cells of input sheets, reports and pop-ups
// take them, by the host's one rule (xl::EnteredValue): the item's type decides what a text is (a
// 数字 item's 2.5 is the number 2.5, a 文本 item's 0012 the text 0012), never how the text looks or
// the SQL type of its column.
#pragma once

#include <string_view>

#include "platform/vb/variant.h"
#include "platform/xl/model/paste_values.h"

namespace qor {

// The kind an item's type gives its values: 整数, 数字 and 货币 numbers, 日期 dates, 逻辑 truth
// values, every other type (文本, 主键, 关键, 备注, 图片 …) texts.
xl::ValueKind ItemValueKind(std::string_view itemType);
// The kind of a value of a table column no item describes, by the column's ADO type: a text column's
// values are of no item (xl::ValueKind::None), a date or Yes/No column's of that kind, any other
// column's numbers.
xl::ValueKind ColumnValueKind(const std::string& adoType);

// A value of an item (a record's value, the reference value 基准值), as its cell takes it: a text
// as the item's kind reads it (ItemValueKind); Null and Empty give the empty text.
vb::Variant ItemCellValue(const vb::Variant& value, std::string_view itemType);

// A value the report formatter made of a stored value of an item, as its cell takes it: a text made
// of a stored number, or of a value of an item of a number type, goes in as the number it reads as
// (12.50 as 12.5); any other text stays that text; dates, numbers and logical values as they are.
vb::Variant FormattedCellValue(const vb::Variant& stored, const vb::Variant& formatted, std::string_view itemType);

// A field as a cell takes it: Null and Empty give the empty text, anything else itself.
vb::Variant FieldCellValue(const vb::Variant& field);

}  // namespace qor
