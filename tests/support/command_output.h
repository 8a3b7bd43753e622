// What a shell command writes to its standard output, for tests that read files with other tools.
#pragma once

#include <cstdio>
#include <string>

namespace qortest {

inline std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    pclose(p);
  }
  return output;
}

}  // namespace qortest
