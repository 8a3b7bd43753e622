// The value formatter belongs to record output, which is linked after the store: output hands it
// over when the add-in starts (InstallRecordOutputCalls). Until then no alert mail is queued.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

// The alert colour of a saved value as a whole number (0: no alert): value of any type, item from 1,
// colourRows all rows of colourset, itemRows the key's rows of 项目明细规则, separator the data options'
// separator (an empty one comes back as "-").
using AlertColourOfValue = long (*)(const vb::Variant& value, int item, const vb::Variant& colourRows,
                                    const vb::Variant& itemRows, std::string& separator);
void SetAlertColourOfValue(AlertColourOfValue formatter);

// The colour of the formatter handed over; 0 when none was.
long AlertColourOf(const vb::Variant& value, int item, const vb::Variant& colourRows, const vb::Variant& itemRows,
                   std::string& separator);

}  // namespace qor
