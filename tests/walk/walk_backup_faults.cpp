#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "tests/support/file_bytes.h"
#include "tests/walk/walk_commands.h"

namespace qortest {
namespace {

namespace fs = std::filesystem;

fs::path TodaysBackup(const TempMachine& m) { return m.Program() / "backup" / ("Data" + Today() + ".db"); }

fs::path Outside(const TempMachine& m) { return m.Root() / "outside.db"; }
const char* const kOutsideBytes = "a file of the person's outside the data folder";

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

Outcome BackupOnly(const WalkCommand& c) { return c.name == "数据备份" ? Outcome::Refuses : Outcome::Skip; }

mode_t umaskBefore = 0;

WalkFault Umask(const std::string& name, mode_t mask) {
  return {name, {}, [mask](const TempMachine&) { umaskBefore = ::umask(mask); },
          [mask](const TempMachine& m) {
            ::umask(umaskBefore);
            const fs::path backup = m.Program() / "backup";
            if (!fs::exists(backup)) return;  // no backup walked (WALK_COMMAND)
            EXPECT_EQ(static_cast<unsigned>(fs::status(backup).permissions()) & 0777, 0777 & ~mask) << backup;
            for (const auto& entry : fs::directory_iterator(backup))
              EXPECT_EQ(static_cast<unsigned>(entry.status().permissions()) & 0777, 0666 & ~mask) << entry.path();
          },
          [](const WalkCommand& c) {
            return c.name == "数据备份" || c.name.starts_with("数据还原 (") ? Outcome::Works : Outcome::Skip;
          }};
}

}  // namespace

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

std::vector<WalkFault> BackupFaults() {
  return {
      // Today's backup copy kept read-only by the person: it is neither replaced nor written.
      {"备份副本只读", {},
       [](const TempMachine& m) {
         WriteFile(TodaysBackup(m), kOutsideBytes);
         fs::permissions(TodaysBackup(m), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       [](const TempMachine& m) {
         EXPECT_EQ(FileBytes(TodaysBackup(m)), kOutsideBytes) << "a read-only backup copy was replaced";
         fs::permissions(TodaysBackup(m), fs::perms::owner_write, fs::perm_options::add);
         fs::remove(TodaysBackup(m));
       },
       BackupOnly, true, {}, {}, {}, {}, {"Data{today}.db"}},
      // Today's backup copy a link to a file of the person's elsewhere: the backup replaces the link,
      // and nothing is written through it.
      {"备份副本是链接", {},
       [](const TempMachine& m) {
         WriteFile(Outside(m), kOutsideBytes);
         fs::create_directories(TodaysBackup(m).parent_path());
         fs::create_symlink(Outside(m), TodaysBackup(m));
       },
       [](const TempMachine& m) {
         EXPECT_EQ(FileBytes(Outside(m)), kOutsideBytes) << "the backup wrote through a link";
         fs::remove(TodaysBackup(m));
         fs::remove(Outside(m));
       },
       [](const WalkCommand& c) { return c.name == "数据备份" ? Outcome::Works : Outcome::Skip; }},
      // A person whose umask keeps new files to themselves, and one who shares them with the group:
      // the backup folder and the copies written into it take it.
      Umask("umask 077", 077),
      Umask("umask 002", 002),
  };
}

}  // namespace qortest
