#include "common/data_paths.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "common/db_access.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "tests/common/db/seed_paths_fixture.h"
#include "tests/support/record_database.h"

namespace {

namespace fs = std::filesystem;

class DataPaths : public qortest::SeededMachine {
 protected:
  // A shared folder with the three data files (the settings file only when asked for).
  fs::path MakeNetworkFolder(bool withSettingsFile) {
    fs::path folder = machine_.Root() / "share";
    fs::create_directories(folder);
    fs::copy_file(machine_.Program() / "QORBase.db", folder / "QORBase.db");
    qortest::MakeRecordDatabase(folder / "Data.db");
    if (withSettingsFile) std::ofstream(folder / "TimeData.db") << "[MainField]\n";
    return folder;
  }
  void StorePathIntel(const std::string& text) {
    ASSERT_TRUE(qor::WriteSettingsRegistryValue(qor::settings_value::pathIntel, text, qor::REG_SZ));
  }
  void SwitchNetworkMode(bool on) {
    qor::RuntimeState().ClearPathCaches();
    qor::RuntimeState().NetworkModeOn = on;
  }
};

TEST_F(DataPaths, LocalModeUsesTheProgramFolder) {
  const std::string program = qor::ProgramFolder();
  EXPECT_EQ(program.back(), '/');
  EXPECT_EQ(qor::GetDataFolder(), program);
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), program + "QORBase.db");
  EXPECT_EQ(qor::GetSystemDatabasePath(), program + "QORBase.db");
  // A fresh program folder holds no record database; the one the add-in writes later is found (a
  // missing one is not cached).
  EXPECT_EQ(qor::GetRecordDatabasePath(), "");
  qortest::MakeRecordDatabase(machine_);
  EXPECT_EQ(qor::GetRecordDatabasePath(), program + "Data.db");
  // The settings file comes with the program; without it there is none, and it is found again
  // once it exists (not cached).
  EXPECT_EQ(qor::GetSettingsFilePath(), program + "TimeData.db");
  fs::remove(machine_.Program() / "TimeData.db");
  EXPECT_EQ(qor::GetSettingsFilePath(), "");
  std::ofstream(machine_.Program() / "TimeData.db") << "";
  EXPECT_EQ(qor::GetSettingsFilePath(), program + "TimeData.db");
}

TEST_F(DataPaths, DamagedSystemDatabaseCountsAsMissingAndIsLookedForAgain) {
  const fs::path file = machine_.Program() / "QORBase.db";
  const fs::path whole = machine_.Root() / "whole.db";
  fs::copy_file(file, whole);
  fs::resize_file(file, fs::file_size(file) / 2);
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), "");
  EXPECT_EQ(qor::GetSystemDatabasePath(), "");
  EXPECT_EQ(qor::RuntimeState().LocalSystemDatabasePath, "");
  std::ofstream(file) << "not a database";
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), "");
  fs::copy_file(whole, file, fs::copy_options::overwrite_existing);
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), file.string());
  // A found path stays cached until the network toggle clears the caches.
  fs::remove(file);
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), file.string());
  qor::RuntimeState().ClearPathCaches();
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), "");
}

TEST_F(DataPaths, ADatabaseDamagedAfterPassingIsCheckedAgain) {
  const fs::path file = machine_.Program() / "QORBase.db";
  const auto size = fs::file_size(file);
  // Left alone long enough that a passing check may be remembered.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(qor::GetLocalSystemDatabasePath(), file.string());
  struct Damage { const char* what; std::streamoff at; char fill; } damages[] = {
      {"pages after the first overwritten in place", 4096, '\x5a'},
      {"a foreign file of the same size", 0, 'x'},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const fs::path whole = machine_.Root() / "whole.db";
    fs::copy_file(file, whole, fs::copy_options::overwrite_existing);
    {
      std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
      out.seekp(d.at);
      out << std::string(static_cast<std::size_t>(size) - static_cast<std::size_t>(d.at), d.fill);
    }
    ASSERT_EQ(fs::file_size(file), size);
    qor::RuntimeState().ClearPathCaches();
    EXPECT_EQ(qor::GetLocalSystemDatabasePath(), "");
    EXPECT_EQ(qor::GetSystemDatabasePath(), "");
    fs::copy_file(whole, file, fs::copy_options::overwrite_existing);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    qor::RuntimeState().ClearPathCaches();
    EXPECT_EQ(qor::GetLocalSystemDatabasePath(), file.string());
  }
}

TEST_F(DataPaths, TheCheckThroughAHeldConnectionReadsTheFileAsItIsNow) {
  const fs::path file = machine_.Program() / "QORBase.db";
  qor::HeldConnections held;
  ASSERT_TRUE(qor::QueryTableRows(file.string(), "", "colourset", "").IsArray());
  // The schema page, which the held connection has read, is overwritten behind the header: the
  // header and so the change counter stay as they were.
  {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(100);
    out << std::string(4096 - 100, '\x5a');
  }
  qor::RuntimeState().ClearPathCaches();
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), "");
}

TEST_F(DataPaths, OwnWritesKeepADatabaseFoundWholeAndOtherWritesAreCheckedAgain) {
  const fs::path file = machine_.Program() / "QORBase.db";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(qor::GetLocalSystemDatabasePath(), file.string());
  ASSERT_TRUE(qor::SetSettingsValue(qor::LoginRow, 0, 3, "written"));
  qor::RuntimeState().ClearPathCaches();
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), file.string());
  EXPECT_EQ(qor::ReadSettingsValue(qor::LoginRow, 3), "written");
  // Another program writes over the file at once, before the file times move on.
  std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << "not a database";
  qor::RuntimeState().ClearPathCaches();
  EXPECT_EQ(qor::GetLocalSystemDatabasePath(), "");
}

TEST_F(DataPaths, NetworkModeFollowsTheStoredFolder) {
  const fs::path share = MakeNetworkFolder(false);
  const std::string local = qor::ProgramFolder() + "QORBase.db";
  struct Case { const char* what; std::string stored; bool expectFolder; } cases[] = {
      {"missing", "", false},
      {"plain folder text", share.string(), false},
      {"enciphered missing folder", qor::CipherText((machine_.Root() / "gone").string(), "write"), false},
      {"enciphered folder", qor::CipherText(share.string(), "write"), true},
  };
  for (const Case& c : cases) {
    if (!c.stored.empty()) StorePathIntel(c.stored);
    SwitchNetworkMode(true);
    SCOPED_TRACE(c.what);
    if (c.expectFolder) {
      EXPECT_EQ(qor::GetDataFolder(), share.string());  // as stored, no separator added
      EXPECT_EQ(qor::GetSystemDatabasePath(), (share / "QORBase.db").string());
      EXPECT_EQ(qor::GetRecordDatabasePath(), (share / "Data.db").string());
    } else {
      EXPECT_EQ(qor::GetDataFolder(), "");
      EXPECT_EQ(qor::GetSystemDatabasePath(), "");
      EXPECT_EQ(qor::GetRecordDatabasePath(), "");
    }
    // No settings file in the share, and no fall-back to the program folder's.
    std::ofstream(machine_.Program() / "TimeData.db") << "";
    EXPECT_EQ(qor::GetSettingsFilePath(), "");
    EXPECT_EQ(qor::GetLocalSystemDatabasePath(), local);
  }
  std::ofstream(share / "TimeData.db") << "";
  EXPECT_EQ(qor::GetSettingsFilePath(), (share / "TimeData.db").string());
  // Back to local mode: the toggle clears the caches and the program folder serves again.
  SwitchNetworkMode(false);
  EXPECT_EQ(qor::GetSystemDatabasePath(), local);
  EXPECT_EQ(qor::GetDataFolder(), qor::ProgramFolder());
}

}  // namespace
