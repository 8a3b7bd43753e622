// A ribbon for tests of the add-in class: it counts whole refreshes and notes the controls refreshed
// one by one.
#pragma once

#include <string>
#include <vector>

#include "platform/xl/model/addin_host.h"

namespace qortest {

struct CountingRibbon : xl::IRibbonUI {
  int all = 0;
  std::vector<std::string> controls;
  void Invalidate() override { ++all; }
  void InvalidateControl(const std::string& id) override { controls.push_back(id); }
};

}  // namespace qortest
