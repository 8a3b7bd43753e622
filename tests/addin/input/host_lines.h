// The lines of a qorhost run that start with one of the prefixes, in order.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace qortest {

inline std::string LinesStartingWith(const std::string& out, const std::vector<std::string>& prefixes) {
  std::string kept, line;
  std::istringstream in(out);
  while (std::getline(in, line))
    for (const std::string& p : prefixes)
      if (line.rfind(p, 0) == 0) {
        kept += line + "\n";
        break;
      }
  return kept;
}

}  // namespace qortest
