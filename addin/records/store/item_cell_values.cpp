/*
 * Turns the type text of an item, or the ADO type of a column, into an xl::ValueKind, by which
 * xl::EnteredValue then reads the value for its cell. Null and Empty become the empty text before
 * that reading.
 */
#include "addin/records/store/item_cell_values.h"

#include "addin/records/store/item_detail_table.h"
#include "common/db_access.h"

namespace qor {

xl::ValueKind ItemValueKind(std::string_view itemType) {
  switch (ItemDataTypeOf(itemType)) {
    case ItemDataType::ItemTypeInteger:
    case ItemDataType::ItemTypeNumber:
    case ItemDataType::ItemTypeCurrency: return xl::ValueKind::Number;
    case ItemDataType::ItemTypeDate: return xl::ValueKind::Date;
    case ItemDataType::ItemTypeBoolean: return xl::ValueKind::Logical;
    default: return xl::ValueKind::Text;
  }
}

xl::ValueKind ColumnValueKind(const std::string& adoType) {
  // Text types are tested first because the last return takes whatever is not listed for a number.
  if (IsTextColumnType(adoType)) return xl::ValueKind::None;
  if (adoType == "adBoolean") return xl::ValueKind::Logical;
  if (adoType == "adDate" || adoType == "adDBDate" || adoType == "adDBTime" || adoType == "adDBTimeStamp")
    return xl::ValueKind::Date;
  return xl::ValueKind::Number;
}

vb::Variant FieldCellValue(const vb::Variant& field) {
  return field.IsNull() || field.IsEmpty() ? vb::Variant("") : field;
}

vb::Variant ItemCellValue(const vb::Variant& value, std::string_view itemType) {
  return xl::EnteredValue(FieldCellValue(value), ItemValueKind(itemType));
}

vb::Variant FormattedCellValue(const vb::Variant& stored, const vb::Variant& formatted, std::string_view itemType) {
  // Either test is enough: a number stored for a 文本 item still goes in as a number, and so does a
  // text stored for a 数字 item.
  const bool number = stored.IsNumber() || ItemValueKind(itemType) == xl::ValueKind::Number;
  return xl::EnteredValue(FieldCellValue(formatted), number ? xl::ValueKind::Number : xl::ValueKind::Text);
}

}  // namespace qor
