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
      {.name = "选区含表格标题", .workbook = {.tableHeader = true}, .setUp = Nothing, .takeDown = Nothing,
       .outcome = OrdinaryEither, .refusalWords = {"标题", "表"}},
      {.name = "选区含筛选隐藏行", .workbook = {.filteredRows = true}, .setUp = Nothing, .takeDown = Nothing,
       .outcome = OrdinaryEither, .refusalWords = {"筛选", "隐藏"}},
      {.name = "选区含旧数组公式", .workbook = {.olderArray = true}, .setUp = Nothing, .takeDown = Nothing,
       .outcome = OrdinaryEither, .refusalWords = {"数组"}},
      // The ranges answered to the input boxes picked on another sheet (另表, a copy of the person's
      // own): read and written there, not on the active sheet.
      {.name = "选区在另一工作表", .workbook = {.pickedElsewhere = true}, .setUp = Nothing, .takeDown = Nothing,
       .outcome = [](const WalkCommand&) { return Outcome::Works; }},
      // … and that sheet protected: what writes there refuses with the host's words.
      {.name = "另一工作表受保护", .workbook = {.pickedElsewhere = true, .pickedProtected = true}, .setUp = Nothing,
       .takeDown = Nothing,
       // 唯一值 marks its own cells first and is then told the output box's sheet refuses: its marks
       // stay, as the tool has always kept them.
       .outcome =
           [](const WalkCommand& c) {
             return c.picked.empty() || c.name == "唯一值" ? Outcome::Works : Outcome::Refuses;
           },
       .refusalWords = {kProtectedWords}},
  };
}

}  // namespace qortest
