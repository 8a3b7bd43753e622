#include "tests/walk/walk_commands.h"

namespace qortest {
namespace {

void Nothing(const TempMachine&) {}

}  // namespace

std::vector<WalkFault> TempFolderFaults() {
  return {
      // Another user of the machine plants links at the names a command makes in passing (in the
      // temporary folder, beside the files it writes): nothing is written through them; a command that
      // finds its name taken may refuse, saying so.
      {.name = "临时文件名被链接占用", .setUp = Nothing, .takeDown = Nothing,
       .outcome = [](const WalkCommand&) { return Outcome::Either; }, .plantsTempLinks = true},
  };
}

}  // namespace qortest
