// Hands the kanban display's windows and the sheet display settings over to the ribbon and the
// event sink (pending::SetKanbanCalls).
#pragma once

namespace qor {

void InstallKanbanCalls();

}  // namespace qor
