// "Resume next" error handling: a routine of that kind runs each of its steps even when an earlier
// one failed; a failing step is skipped.
#pragma once

namespace qor {

template <class F>
void ResumeNext(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace qor
