#include "addin/records/store/item_cell_values.h"

#include <exception>

#include "addin/records/store/item_detail_table.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

bool HoldsNumbers(ItemDataType type) {
  return type == ItemDataType::ItemTypeInteger || type == ItemDataType::ItemTypeNumber ||
         type == ItemDataType::ItemTypeCurrency;
}

// A text that reads as a number, as that number; anything else as it is.
vb::Variant NumberOfText(const vb::Variant& value) {
  if (!value.IsString() || !vb::IsNumeric(value)) return value;
  try {
    return vb::Variant(vb::CDbl(value));
  } catch (const std::exception&) {
    return value;
  }
}

}  // namespace

vb::Variant FieldCellValue(const vb::Variant& field) {
  return field.IsNull() || field.IsEmpty() ? vb::Variant("") : field;
}

vb::Variant ItemCellValue(const vb::Variant& value, std::string_view itemType) {
  const vb::Variant cell = FieldCellValue(value);
  return HoldsNumbers(ItemDataTypeOf(itemType)) ? NumberOfText(cell) : cell;
}

vb::Variant FormattedCellValue(const vb::Variant& stored, const vb::Variant& formatted, std::string_view itemType) {
  const vb::Variant cell = FieldCellValue(formatted);
  return stored.IsNumber() || HoldsNumbers(ItemDataTypeOf(itemType)) ? NumberOfText(cell) : cell;
}

}  // namespace qor
