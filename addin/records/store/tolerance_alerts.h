// Out-of-tolerance alerts: after a save, each saved record that holds a value outside its item's
// limits becomes one alert mail row of the outbox 发件箱 (state "自动"), for the mail commands to send.
#pragma once

#include <string>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/variant.h"

namespace qor {

// The alert flags the user chose for the marks of the tolerance check (registry value
// inputColourcheck); "1111" when none are stored. The saves and the record checks of editing read it.
std::string ToleranceAlertFlags();

// The outbox state of a queued alert mail.
inline constexpr const char* MailAutoPending = "自动";

// values: the saved rows, (row, column) from 1, column j holding item j. name: the key (kinds 5 to 7)
// or the group (kinds 2 to 4) the rows were saved under. Does nothing unless character 3 of the
// data options ([dataallset] checkvalue) is "1". All mail rows of one call are written in one
// transaction. Shows nothing and raises nothing.
void QueueToleranceAlerts(vb::Variant& values, const std::string& name, SheetKind kind);

// Whether a value lies outside the limits of its item: item is the column of a full item row of
// 项目明细规则 (column, row) array, row the item's row in it. Counted as outside: a number beyond the
// internal-control or deviation limits, a text that differs from the required text, a part that is
// no number where numbers are required; in each case only when the alert colour the check reports
// (from the colourset rows) is a non-zero number. Empty values and "/" are never outside, nor are
// values of an item without reference value and deviations.
bool IsOutOfTolerance(const std::string& value, const vb::Variant& itemRows, long row, const vb::Variant& colourRows,
                      const std::string& separator);

}  // namespace qor
