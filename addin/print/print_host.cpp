/*
 * Reads the host from the shared add-in state at each call, so callers get a reference, never
 * null.
 */
#include "addin/print/print_host.h"

#include <stdexcept>

#include "addin/frame/addin_state.h"

namespace qor::print_tools {

xl::Application& Host() {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) throw std::runtime_error("the add-in is not connected to a host");
  return *host;
}

}  // namespace qor::print_tools
