#include "addin/records/output/output_calls.h"

#include "addin/records/output/value_formatting.h"
#include "addin/records/output/word_fill.h"
#include "addin/records/output/word_reports.h"
#include "addin/records/store/output_calls.h"
#include "addin/records/store/sheet_kind.h"

namespace qor {
namespace {

// The alerts class every saved value as on a key's record sheet, without auto-correct.
long AlertColourForSavedValue(const vb::Variant& value, int item, const vb::Variant& colourRows,
                              const vb::Variant& itemRows, std::string& separator) {
  return FormatValueByItemRule(value, item, false, colourRows, itemRows, KeyRecordSheet, 0, separator).ColourNumber();
}

}  // namespace

void InstallRecordOutputCalls() {
  SetAlertColourOfValue(&AlertColourForSavedValue);
  SetWordGroupFill(&FillWordGroup);
}

}  // namespace qor
