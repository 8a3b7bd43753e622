#include "addin/frame/protection_lift.h"

#include "platform/xl/model/worksheet.h"

namespace qor {

ProtectionLift::ProtectionLift(xl::Worksheet& sheet) : sheet_(sheet), saved_(sheet.Protection()) {
  if (!sheet_.ProtectContents()) return;
  try {
    sheet_.Unprotect();
  } catch (...) {
    // protected with a password: the sheet keeps its protection
  }
}

ProtectionLift::~ProtectionLift() {
  if (saved_.on) sheet_.SetProtection(saved_);
}

bool ProtectionLift::Writable() const { return !sheet_.ProtectContents(); }

}  // namespace qor
