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

const char* const kProtectedWords = "保护";

const std::vector<WalkCommand>& WalkCommands() {
  static const std::vector<WalkCommand> commands = [] {
    std::vector<WalkCommand> all;
    for (auto rows : {RecordCommands, CellToolCommands, DialogToolCommands, PrintMailSystemCommands, FileCommands,
                      RecordListCommands})
      for (WalkCommand& row : rows()) {
        if (row.asks.empty()) {
          all.push_back(std::move(row));
          continue;
        }
        // Its question answered no: nothing of the person's replaced or changed, nothing said done (what
        // its other lines write, it may).
        WalkCommand no = row;
        no.name += " (否)";
        no.lines = "answer no " + row.asks + "\n" + row.lines;
        no.area.clear();
        no.changes = 0;
        no.writesSheet = no.tellsWhenUnchanged = false;
        no.writes.clear();
        no.says.clear();
        no.newSheet.clear();
        no.writesAlso.clear();
        no.picked.clear();
        row.name += " (是)";
        row.lines = "answer yes " + row.asks + "\n" + row.lines;
        all.push_back(std::move(row));
        all.push_back(std::move(no));
      }
    return all;
  }();
  return commands;
}

std::vector<WalkFault> PersonFaults() {
  return {
      {"正常", {}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
      {.name = "工作表保护", .workbook = {.protectedSheets = true}, .setUp = Nothing, .takeDown = Nothing,
       // The record system lifts and restores the protection of its own record sheets.
       .outcome = [](const WalkCommand& c) {
         return c.sheet == SheetKind::Ordinary && c.writesSheet ? Outcome::Refuses : Outcome::Works;
       },
       .refusalWords = {kProtectedWords}},
      {.name = "Data.db只读", .setUp = [](const TempMachine& m) { MakeReadOnly(m.Program() / "Data.db"); },
       .takeDown = [](const TempMachine& m) { MakeWritable(m.Program() / "Data.db"); },
       // A read-only database is backed up as it stands.
       .outcome =
           [](const WalkCommand& c) {
             return c.name == "数据备份" ? Outcome::Works : c.writesData ? Outcome::Refuses : Outcome::Works;
           },
       .refusalWords = {"Data.db"}},
      {.name = "QORBase.db只读", .setUp = [](const TempMachine& m) { MakeReadOnly(m.Program() / "QORBase.db"); },
       .takeDown = [](const TempMachine& m) { MakeWritable(m.Program() / "QORBase.db"); },
       .outcome = [](const WalkCommand& c) { return c.writesSystem ? Outcome::Refuses : Outcome::Works; },
       .refusalWords = {"QORBase.db"}},
      {.name = "Data.db损坏",
       .setUp =
           [](const TempMachine& m) {
             std::fstream file(m.Program() / "Data.db", std::ios::in | std::ios::out | std::ios::binary);
             file << std::string(100, 'x');
           },
       .takeDown = Nothing,
       .outcome = [](const WalkCommand& c) { return c.readsData ? Outcome::Refuses : Outcome::Works; },
       .refusalWords = {"Data.db"}},
      // The host refuses a write that would cut a merged area; hidden rows are cells as any other.
      {.name = "合并与隐藏行", .workbook = {.mergedAndHidden = true}, .setUp = Nothing, .takeDown = Nothing,
       .outcome = [](const WalkCommand& c) { return c.sheet == SheetKind::Ordinary ? Outcome::Either : Outcome::Works; },
       .refusalWords = {"合并单元格"}},
      {"名称含符号", {.oddNames = true}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
      {"特殊文本", {.oddTexts = true}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
      // Texts a person keeps that read otherwise when typed, in and beside the selection, in the
      // records and the key's data: each stays that text wherever a command writes or keeps it.
      {"像数字的文本", {.lookalikeTexts = true}, Nothing, Nothing, [](const WalkCommand&) { return Outcome::Works; }},
  };
}

const std::vector<WalkFault>& WalkFaults() {
  static const std::vector<WalkFault> faults = [] {
    std::vector<WalkFault> all;
    for (auto rows : {PersonFaults, SelectionFaults, DataFolderFaults, BackupFaults, FileFaults, TempFolderFaults})
      for (WalkFault& row : rows()) all.push_back(std::move(row));
    return all;
  }();
  return faults;
}

}  // namespace qortest
