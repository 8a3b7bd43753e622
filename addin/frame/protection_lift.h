// Lifts a sheet's password-less content protection for the time of a scope and gives the sheet
// back exactly the protection it had (every option, and the password hash) when the scope ends,
// also when a step inside it failed. A sheet protected with a password keeps its protection.
#pragma once

#include "platform/xl/model/protection.h"

namespace xl {
class Worksheet;
}

namespace qor {

class ProtectionLift {
 public:
  explicit ProtectionLift(xl::Worksheet& sheet);
  ~ProtectionLift();
  ProtectionLift(const ProtectionLift&) = delete;
  ProtectionLift& operator=(const ProtectionLift&) = delete;

  // False when the sheet's contents are still protected (a password the add-in does not know).
  bool Writable() const;

 private:
  xl::Worksheet& sheet_;
  xl::SheetProtection saved_;
};

}  // namespace qor
