#include "addin/records/query/record_table_format.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "addin/records/query/record_items.h"
#include "addin/records/store/item_detail_table.h"
#include "platform/vb/convert.h"
#include "platform/vb/numbers.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// Columns of the tolerance values 上偏差, 上内控, 下内控, 下偏差 in an item row.
constexpr long kFirstToleranceColumn = 6;
constexpr long kLastToleranceColumn = 9;

bool IsNumberValue(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull()) return false;
  if (v.IsString() && v.AsString().empty()) return false;
  return vb::IsNumeric(v);
}

// The number format that shows a number with that many decimals: "0." and as many zeros; none: the
// general form ("").
std::string DecimalsFormat(int decimals) { return decimals > 0 ? "0." + std::string(decimals, '0') : std::string(); }

}  // namespace

int DecimalCount(double v) {
  const double fraction = v - vb::Int(v);
  if (fraction == 0) return 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", fraction);
  const std::string text = buffer;
  const std::size_t e = text.find('e');
  if (e == std::string::npos) {
    const std::size_t dot = text.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  }
  // 1.5e-07: the mantissa's decimals and the places the exponent moves it.
  const std::string mantissa = text.substr(0, e);
  const std::size_t dot = mantissa.find('.');
  const int mantissaDecimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  return mantissaDecimals - std::atoi(text.c_str() + e + 1);
}

int ItemDecimals(const vb::Variant& items, long row) {
  int decimals = 0;
  for (long f = kFirstToleranceColumn; f <= kLastToleranceColumn; ++f) {
    const vb::Variant v = FieldAt(items, f, row);
    if (!IsNumberValue(v)) continue;
    decimals = std::max(decimals, DecimalCount(vb::CDbl(v)));
  }
  return decimals;
}

void FormatRecordBlock(vb::Variant& block, const vb::Variant& items) {
  vb::Array& a = block.AsArray();
  for (long c = a.LBound(2); c <= a.UBound(2); ++c) {
    const long item = c - a.LBound(2);
    if (item >= RowCount(items)) break;
    const ItemDataType type = ItemDataTypeOf(ItemTypeText(items, item));
    if (type != ItemDataType::ItemTypeNumber && type != ItemDataType::ItemTypeInteger) continue;
    for (long r = a.LBound(1); r <= a.UBound(1); ++r) {
      vb::Variant& v = a(r, c);
      if (!IsNumberValue(v)) continue;
      v = vb::Variant(type == ItemDataType::ItemTypeNumber ? vb::CDbl(v) : vb::Int(vb::CDbl(v)));
    }
  }
}

void ShowItemDecimals(xl::Worksheet& sheet, const vb::Variant& block, const vb::Variant& items) {
  const vb::Array& a = block.AsArray();
  const long rows = a.Count(1);
  for (long item = 0; item < a.Count(2); ++item) {
    if (ItemDataTypeOf(ItemTypeText(items, item)) != ItemDataType::ItemTypeNumber) continue;
    const std::string format = DecimalsFormat(ItemDecimals(items, item));
    if (format.empty()) continue;
    sheet.Range(sheet.Cells(2, item + 1), sheet.Cells(rows + 1, item + 1)).SetNumberFormat(format);
  }
}

}  // namespace qor
