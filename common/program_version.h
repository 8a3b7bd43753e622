// The version of the running deliverable, as its version resource gives it: both programs of the
// toolbox carry the same major and minor version.
#pragma once

#include <string>

namespace qor {

struct ProgramVersion {
  int major;
  int minor;
};

inline constexpr ProgramVersion kProgramVersion{4, 0};

// Major and minor version joined by "." ("4.0", "4.12").
inline std::string ProgramVersionText(const ProgramVersion& v = kProgramVersion) {
  return std::to_string(v.major) + "." + std::to_string(v.minor);
}

// The version as one number: major + minor / 10 (version 2.5 gives 2.5, version 4.00 gives 4.0).
inline double ProgramVersionNumber(const ProgramVersion& v = kProgramVersion) {
  return v.major + v.minor / 10.0;
}

}  // namespace qor
