/*
 * Turns the workbook's structure protection into a HostError, so that callers have no result to
 * check.
 */
#include "platform/xl/model/structure_protection.h"

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"

namespace xl {

void RequireStructureUnprotected(const Workbook& wb) {
  if (wb.ProtectStructure()) throw HostError(kProtectedStructureText);
}

}  // namespace xl
