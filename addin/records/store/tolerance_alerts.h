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
// transaction. A value needs an alert when the value formatter of record output gives it an alert
// colour (handed over through SetAlertColourOfValue). Shows nothing and raises nothing.
void QueueToleranceAlerts(vb::Variant& values, const std::string& name, SheetKind kind);

}  // namespace qor
