// The add-in's busy flag as it stood at each change the host raised: a sink that looks at
// EventsSuspended while a command writes, not only after it ended.
#pragma once

#include <algorithm>
#include <vector>

#include "addin/frame/addin_state.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/events.h"

namespace qortest {

class SuspendedAtChanges : public xl::AppEvents {
 public:
  explicit SuspendedAtChanges(xl::Application& host) : host_(host) { host_.AddEventSink(this); }
  ~SuspendedAtChanges() override { host_.RemoveEventSink(this); }
  SuspendedAtChanges(const SuspendedAtChanges&) = delete;
  SuspendedAtChanges& operator=(const SuspendedAtChanges&) = delete;

  void SheetChange(xl::Worksheet&, const xl::Range&) override { seen.push_back(qor::State().EventsSuspended); }
  // Changes were raised, and the flag was set at every one of them.
  bool AllSuspended() const {
    return !seen.empty() && std::all_of(seen.begin(), seen.end(), [](bool set) { return set; });
  }

  std::vector<bool> seen;

 private:
  xl::Application& host_;
};

}  // namespace qortest
