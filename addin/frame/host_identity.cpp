/*
 * Reads the host's version and folder and turns a null host or an exception into 0 or empty text.
 */
#include "addin/frame/host_identity.h"

#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"

namespace qor {

double HostVersionNumber(const xl::Application* application) {
  if (application == nullptr) return 0;
  try {
    return vb::Val(application->Version());
  } catch (...) {
    return 0;
  }
}

std::string HostPath(const xl::Application* application) {
  if (application == nullptr) return {};
  try {
    return application->Path();
  } catch (...) {
    return {};
  }
}

// Empty text gives false, so a failed HostPath does not count as WPS here.
bool PathNamesWps(const std::string& path) { return path.find("WPS") != std::string::npos; }

}  // namespace qor
