// The overlay print's temporary copy of the active sheet: every cell of the marking colour cleared
// and, on request, every border removed, so that only the data for a pre-printed form reaches the
// paper. A protected sheet is unprotected on the copy alone (the host asks for its password), so
// the user's sheet keeps its protection.
#pragma once

#include <memory>

namespace xl {
class Application;
class Worksheet;
}  // namespace xl

namespace qor {

class OverlayCopy {
 public:
  explicit OverlayCopy(xl::Application& app) : app_(app) {}
  OverlayCopy(const OverlayCopy&) = delete;
  OverlayCopy& operator=(const OverlayCopy&) = delete;
  ~OverlayCopy() { Finish(); }

  // Makes the copy the active sheet and clears it (with events suspended). False when the command
  // has to end: the copy could not be unprotected (after its message) or a host call failed; the
  // copy is gone again then. screenOffFirst turns screen updating off before the copy is made.
  bool Prepare(long markingColour, bool removeBorders, bool screenOffFirst);

  // Deletes the copy and selects the source sheet again (what of them is still there); turns screen
  // updating on and clears EventsSuspended. Runs once; later calls do nothing.
  void Finish();

 private:
  xl::Application& app_;
  // Weak: a workbook closed while the command waits takes both sheets with it.
  std::weak_ptr<xl::Worksheet> source_;
  std::weak_ptr<xl::Worksheet> copy_;
  bool finished_ = false;
};

}  // namespace qor
