// The host's rule for a workbook whose structure is protected: no sheet is added, copied or moved
// into it, moved out of it, deleted or renamed.
#pragma once

namespace xl {

class Workbook;

// What the host says to such a change.
inline constexpr const char* kProtectedStructureText = "工作簿有保护，不能更改。";

// Raises HostError with kProtectedStructureText while the workbook's structure is protected.
void RequireStructureUnprotected(const Workbook& wb);

}  // namespace xl
