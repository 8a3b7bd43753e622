#include "addin/records/query/record_table_format.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "addin/records/query/record_items.h"
#include "addin/records/store/item_detail_table.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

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
    // The pattern "0.00…" with as many zeros as decimals; none: the general form.
    const int decimals = type == ItemDataType::ItemTypeNumber ? ItemDecimals(items, item) : 0;
    for (long r = a.LBound(1); r <= a.UBound(1); ++r) {
      vb::Variant& v = a(r, c);
      if (!IsNumberValue(v)) continue;
      if (type == ItemDataType::ItemTypeNumber)
        v = vb::Variant(decimals > 0 ? vb::FixedText(vb::CDbl(v), decimals) : vb::Format(vb::Variant(vb::CDbl(v))));
      else
        v = vb::Variant(vb::Int(vb::CDbl(v)));
    }
  }
}

}  // namespace qor
