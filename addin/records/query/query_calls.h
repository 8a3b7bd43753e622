// Hands the query dialog to record editing's "查询", which is linked before record query. Called once
// when the add-in's class is created (and by tests that need it).
#pragma once

namespace qor {

void InstallRecordQueryCalls();

}  // namespace qor
