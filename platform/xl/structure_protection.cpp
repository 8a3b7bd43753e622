/*
 * Stops changes to a workbook's structure by raising the host's error while that structure is
 * protected.
 */
#include "platform/xl/structure_protection.h"

#include "platform/xl/host_error.h"
#include "platform/xl/workbook.h"

namespace xl {

void RequireStructureUnprotected(const Workbook& wb) {
  if (wb.ProtectStructure()) throw HostError(kProtectedStructureText);
}

}  // namespace xl
