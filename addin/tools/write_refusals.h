// The host's refusals of a cell tool's writes (a locked cell of a protected sheet, part of an array
// formula, a merged area it would cut), passed on to the person in the host's own words: a tool whose
// writes the host refused says so once instead of ending silently.
#pragma once

#include <exception>
#include <string>

namespace qor::tools {

// The first refusal of a command's writes; the writes it refused are skipped alone.
class WriteRefusals {
 public:
  // Runs one write; a host refusal of it is kept (the first), any other failure skipped as before.
  template <class Write>
  void Run(Write&& write) {
    try {
      write();
      wrote_ = true;
    } catch (const std::exception& e) {
      Keep(e);
    } catch (...) {
    }
  }
  void Keep(const std::exception& e);
  // Shows the kept refusal in the host's message box, once.
  void Tell() const;
  // The same, only when no write went through: a tool whose rules pass a refused cell over while
  // the others are written tells only a refusal of all of them.
  void TellWhenNothingWritten() const;

 private:
  std::string refusal_;
  bool wrote_ = false;
};

}  // namespace qor::tools
