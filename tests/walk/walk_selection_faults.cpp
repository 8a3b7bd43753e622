#include "tests/walk/walk_commands.h"

namespace qortest {
namespace {

void Nothing(const TempMachine&) {}

// On the person's own sheet a command may refuse such a selection with a message, or work on it
// without touching what the fault guards (KeptCells, the table, the filter, the array).
Outcome OrdinaryEither(const WalkCommand& c) {
  return c.sheet == SheetKind::Ordinary ? Outcome::Either : Outcome::Works;
}

}  // namespace

std::vector<WalkFault> SelectionFaults() {
  return {
      {"选区含表格标题", {.tableHeader = true}, Nothing, Nothing, OrdinaryEither},
      {"选区含筛选隐藏行", {.filteredRows = true}, Nothing, Nothing, OrdinaryEither},
      {"选区含旧数组公式", {.olderArray = true}, Nothing, Nothing, OrdinaryEither},
  };
}

}  // namespace qortest
