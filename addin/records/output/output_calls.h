// Hands record output's formatter to the store's tolerance alerts, which are linked before it:
// called when the add-in's class is created (and by test fixtures).
#pragma once

namespace qor {

void InstallRecordOutputCalls();

}  // namespace qor
