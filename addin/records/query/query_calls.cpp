#include "addin/records/query/query_calls.h"

#include "addin/records/editing/record_query_entry.h"
#include "addin/records/query/frm_query.h"
#include "platform/forms/constants.h"

namespace qor {

void InstallRecordQueryCalls() {
  SetQueryDialogOpener([] { forms::DefaultInstance<Frm_Query>().Show(forms::vbModal); });
}

}  // namespace qor
