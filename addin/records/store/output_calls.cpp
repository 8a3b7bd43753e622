/*
 * Holds one formatter pointer for the whole program and passes colour requests on to it; while it
 * is null the answer is 0 and the separator stays unchanged.
 */
#include "addin/records/store/output_calls.h"

namespace qor {
namespace {

AlertColourOfValue& HandedFormatter() {
  static AlertColourOfValue formatter = nullptr;
  return formatter;
}

}  // namespace

void SetAlertColourOfValue(AlertColourOfValue formatter) { HandedFormatter() = formatter; }

long AlertColourOf(const vb::Variant& value, int item, const vb::Variant& colourRows, const vb::Variant& itemRows,
                   std::string& separator) {
  AlertColourOfValue formatter = HandedFormatter();
  return formatter ? formatter(value, item, colourRows, itemRows, separator) : 0;
}

}  // namespace qor
