#include "platform/hostapp/script_loop.h"

#include <iostream>

namespace hostapp {

int RunScriptLoop(std::istream& in, bool terminal, const std::string& prompt,
                  const std::function<bool(const std::string&, std::string&)>& runLine) {
  std::string line;
  long number = 0;
  int status = 0;
  if (terminal) std::cerr << prompt << std::flush;
  while (std::getline(in, line)) {
    ++number;
    std::string error;
    if (!runLine(line, error)) {
      std::cerr << "line " << number << ": " << line << "\n  " << error << "\n";
      if (!terminal) {
        status = 1;
        break;
      }
    }
    if (terminal) std::cerr << prompt << std::flush;
  }
  return status;
}

}  // namespace hostapp
