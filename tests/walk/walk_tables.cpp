#include "tests/walk/walk_tables.h"

#include <filesystem>
#include <fstream>

#include "tests/walk/walk_commands.h"
#include "tests/walk/workbook_cells.h"

namespace qortest {
namespace {

namespace fs = std::filesystem;

void MakeReadOnly(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}
void MakeWritable(const fs::path& file) { fs::permissions(file, fs::perms::owner_write, fs::perm_options::add); }

void Nothing(const TempMachine&) {}

}  // namespace

const std::vector<WalkCommand>& WalkCommands() {
  static const std::vector<WalkCommand> commands = [] {
    std::vector<WalkCommand> all;
    for (auto rows : {RecordCommands, CellToolCommands, DialogToolCommands, PrintMailSystemCommands, FileCommands,
                      RecordListCommands})
      for (WalkCommand& row : rows()) all.push_back(std::move(row));
    return all;
  }();
  return commands;
}

std::vector<WalkFault> PersonFaults() {
  return {
      {"正常", {}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
      {"工作表保护", {.protectedSheets = true}, Nothing, Nothing,
              // The record system lifts and restores the protection of its own record sheets.
       [](const WalkCommand& c) {
         return (c.sheet == SheetKind::Ordinary && c.writesSheet) || c.valuesOfCopy ? Outcome::Refuses : Outcome::Works;
       }},
      {"Data.db只读", {}, [](const TempMachine& m) { MakeReadOnly(m.Program() / "Data.db"); },
       [](const TempMachine& m) { MakeWritable(m.Program() / "Data.db"); },
       [](const WalkCommand& c) { return c.writesData ? Outcome::Refuses : Outcome::Works; }},
      {"QORBase.db只读", {}, [](const TempMachine& m) { MakeReadOnly(m.Program() / "QORBase.db"); },
       [](const TempMachine& m) { MakeWritable(m.Program() / "QORBase.db"); },
       [](const WalkCommand& c) { return c.writesSystem ? Outcome::Refuses : Outcome::Works; }},
      {"Data.db损坏",
       {},
       [](const TempMachine& m) {
         std::fstream file(m.Program() / "Data.db", std::ios::in | std::ios::out | std::ios::binary);
         file << std::string(100, 'x');
       },
       Nothing,
       [](const WalkCommand& c) { return c.readsData ? Outcome::Refuses : Outcome::Works; }},
      // The host refuses a write that would cut a merged area; hidden rows are cells as any other.
      {"合并与隐藏行", {.mergedAndHidden = true}, Nothing, Nothing,
       [](const WalkCommand& c) { return c.sheet == SheetKind::Ordinary ? Outcome::Either : Outcome::Works; }},
      {"名称含符号", {.oddNames = true}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
      {"特殊文本", {.oddTexts = true}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
  };
}

const std::vector<WalkFault>& WalkFaults() {
  static const std::vector<WalkFault> faults = [] {
    std::vector<WalkFault> all;
    for (auto rows : {PersonFaults, SelectionFaults, DataFolderFaults, BackupFaults, FileFaults})
      for (WalkFault& row : rows()) all.push_back(std::move(row));
    return all;
  }();
  return faults;
}

}  // namespace qortest
