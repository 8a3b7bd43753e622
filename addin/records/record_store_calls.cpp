#include "addin/records/record_store_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/records/key_selection.h"
#include "addin/records/record_tables.h"

namespace qor {

void InstallRecordStoreCalls() { pending::SetRecordStoreCalls(&LoadChosenKey, &GenerateRecordTable); }

}  // namespace qor
