/*
 * Filters a host run's output line by line; a failed run is recorded by EXPECT_EQ, yet whatever it
 * printed is still filtered and returned.
 */
#include "tests/addin/frame/seen_in_host.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/platform/hostapp/host_process.h"

namespace qortest {

std::string SeenInHost(const TempMachine& machine, const std::string& script, const std::string& keptControl) {
  const HostRun run = RunHostScript(script, machine.Machine(), machine.Program());
  EXPECT_EQ(run.status, 0) << run.err;
  std::string seen, line;
  std::istringstream in(run.out);
  while (std::getline(in, line)) {
    if (line.find("Frm_workarea") != std::string::npos || line.rfind("tab ", 0) == 0) continue;
    // Indented lines count as control lines; an empty keptControl is found in each of them, so
    // none is dropped.
    if (line.rfind("  ", 0) == 0 && line.find(keptControl) == std::string::npos) continue;
    seen += line + "\n";
  }
  return seen;
}

}  // namespace qortest
