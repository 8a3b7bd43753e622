// Timed message boxes in test failures: text, title, style and milliseconds.
#pragma once

#include <ostream>

#include "platform/forms/ui_driver.h"

namespace forms {

inline void PrintTo(const TimedBoxRequest& box, std::ostream* os) {
  *os << "{" << box.text << ", " << box.title << ", " << box.style << ", " << box.milliseconds << "}";
}

}  // namespace forms
