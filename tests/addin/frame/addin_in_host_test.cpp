// The add-in loaded by qorhost from its registration, as the host would load it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace {

using qortest::AddinLibraryPath;
using qortest::RunHostScript;
using qortest::RunQorhost;

const std::string kSettingsKey = "HKEY_CURRENT_USER\\QORTools\\";

// A machine with the add-in registered and the toolbox switched on, as the set-up program leaves it,
// and a program folder with the seed system database.
class AddinInHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto reg = qortest::InstallAddin(m.Machine(), m.Program());
    ASSERT_EQ(reg.status, 0) << reg.err;
    ASSERT_NE(reg.out.find("registered"), std::string::npos);
  }
  void Prepare(const std::string& script, const std::vector<std::string>& options = {}) {
    auto run = RunHostScript(script, m.Machine(), m.Program(), options);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  qortest::TempMachine m{true};
};

TEST_F(AddinInHostTest, LoadsWithItsRibbonAndWritesTheHostVersionFromTwelveOn) {
  auto run = RunHostScript(
      "ribbon\n"
      "reg get " + kSettingsKey + "XLVersion\n"
      "reg get " + kSettingsKey + "pathget\n"
      "reg delete " + kSettingsKey + "XLVersion\n"
      "reg delete " + kSettingsKey + "pathget\n",
      m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("tab QORTab \"Morvel工具箱\"\n  group SampleGroup1 \"系统\"\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n16\n" + (m.Machine() / "host" / "Excel").string() + "\n"), std::string::npos)
      << run.out;
  // Neither the disconnection of that run nor the connection of a version 11 host writes them.
  run = RunHostScript("reg get " + kSettingsKey + "XLVersion\n", m.Machine(), m.Program(),
                      {"--version", "11"});
  EXPECT_EQ(run.status, 1);
  run = RunHostScript("reg get " + kSettingsKey + "pathget\n", m.Machine(), m.Program(),
                      {"--version", "11"});
  EXPECT_EQ(run.status, 1);
}

// Every file a start can reach (the machine's registry and folders, the program folder's settings
// and databases), with its bytes and modification time.
struct FileState {
  std::string bytes;
  std::filesystem::file_time_type modified;
  bool operator==(const FileState&) const = default;
};

std::map<std::filesystem::path, FileState> FilesUnder(const std::vector<std::filesystem::path>& folders) {
  std::map<std::filesystem::path, FileState> files;
  for (const auto& folder : folders)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        files[entry.path()] = {qortest::FileBytes(entry.path()), std::filesystem::last_write_time(entry.path())};
  return files;
}

// Sets every file's modification time an hour back, so that a rewrite within the same second shows.
void BackdateFiles(const std::vector<std::filesystem::path>& folders) {
  const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& [path, state] : FilesUnder(folders)) std::filesystem::last_write_time(path, past);
}

// A start on a machine whose registry and settings already hold what the add-in stores at
// connection, ribbon load and its start-up timer writes no file; a value that differs is written.
TEST_F(AddinInHostTest, AStartWritesNothingThatAlreadyHoldsItsValues) {
  const std::vector<std::filesystem::path> folders{m.Machine(), m.Program()};
  Prepare("");  // the first start stores the host's version and folder
  BackdateFiles(folders);
  const auto before = FilesUnder(folders);
  Prepare("ribbon\n");
  const auto after = FilesUnder(folders);
  for (const auto& [path, state] : before) {
    auto found = after.find(path);
    ASSERT_NE(found, after.end()) << path;
    EXPECT_EQ(found->second.bytes, state.bytes) << path;
    EXPECT_TRUE(found->second.modified == state.modified) << path;
  }
  for (const auto& [path, state] : after) EXPECT_TRUE(before.count(path)) << "new file " << path;

  // Another host version is a real change: the user hive is written with it.
  Prepare("", {"--version", "15"});
  const std::filesystem::path hive = m.Machine() / "registry" / "HKEY_CURRENT_USER.hive";
  EXPECT_NE(qortest::FileBytes(hive), before.at(hive).bytes);
  EXPECT_TRUE(std::filesystem::last_write_time(hive) > before.at(hive).modified);
  auto run = RunHostScript("reg get " + kSettingsKey + "XLVersion\n", m.Machine(), m.Program(), {"--version", "15"});
  EXPECT_NE(run.out.find("15\n"), std::string::npos) << run.out;
}

// A database tool beside the host opens the databases of the folder the add-in works in: with the
// add-in registered from a copy of the program folder, that copy's, not those beside qorhost.
TEST(AddinDataFolderInHostTest, SqlReadsTheDatabasesOfTheLoadedAddinsProgramFolder) {
  namespace fs = std::filesystem;
  qortest::TempMachine m;
  const fs::path copy = m.Root() / "copied program";
  fs::copy(qortest::BuiltProgramFolder(), copy, fs::copy_options::recursive);
  fs::copy(qortest::BuiltProgramDataFolder(), copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  {
    db::Connection cn = db::Connection::OpenFile(qortest::MakeRecordDatabase(copy / "Data.db"));
    cn.ExecuteScript("CREATE TABLE 标记 (名称 VARCHAR(20)); INSERT INTO 标记 VALUES ('副本');");
  }
  // Each program finds its data beside its own file: qorhost in the build, the add-in in the copy.
  auto reg = RunQorhost({"--machine", m.Machine().string(), "--register", (copy / "libQORTools.so").string()}, {},
                        m.Root() / "work");
  ASSERT_EQ(reg.status, 0) << reg.err;
  auto run = RunHostScript("reg set " + kSettingsKey + "LoadBehavior 1 REG_DWORD\n", m.Machine(), {});
  ASSERT_EQ(run.status, 0) << run.err;
  run = RunHostScript("sql Data.db \"SELECT 名称 FROM 标记\"\n", m.Machine(), {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\n副本\n"), std::string::npos) << run.out;
}

// In network mode the add-in's data folder is the network data folder, and so is the tool's.
TEST_F(AddinInHostTest, SqlFollowsTheAddinIntoTheNetworkDataFolder) {
  namespace fs = std::filesystem;
  const fs::path share = m.Root() / "share";
  fs::create_directories(share);
  fs::copy_file(m.Program() / "QORBase.db", share / "QORBase.db");
  qortest::MakeRecordDatabase(m);
  qortest::MakeRecordDatabase(share / "Data.db");
  fs::copy_file(m.Program() / "TimeData.db", share / "TimeData.db");
  // This computer works on the network data folder, and the switch's network test answers.
  {
    db::Connection cn = db::Connection::OpenFile(m.Program() / "QORBase.db");
    cn.Execute("INSERT INTO colourset (序号, 值3) VALUES (7, ?)", {vb::Variant(qor::CipherText("010100", "write"))});
  }
  qor::AccessIniFile("write", m.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
  for (const auto& [folder, name] : {std::pair{m.Program(), "本机"}, std::pair{share, "网络"}}) {
    db::Connection cn = db::Connection::OpenFile(folder / "Data.db");
    cn.ExecuteScript(std::string("CREATE TABLE 标记 (名称 VARCHAR(20)); INSERT INTO 标记 VALUES ('") + name + "');");
  }
  Prepare("reg set " + kSettingsKey + "pathIntel \"" + qor::CipherText(share.string(), "write") + "\" REG_SZ\n");
  auto run = RunHostScript(
      "new\nsql Data.db \"SELECT 名称 FROM 标记\"\nclick Button09\nsql Data.db \"SELECT 名称 FROM 标记\"\n",
      m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::size_t local = run.out.find("\n本机\n");
  ASSERT_NE(local, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n网络\n", local), std::string::npos) << run.out;
}

TEST_F(AddinInHostTest, StaysDormantWhenTheToolboxIsSwitchedOff) {
  Prepare("reg set " + kSettingsKey + "LoadBehavior 0 REG_DWORD\n");
  auto run = RunHostScript("ribbon\nwait 200\n", m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");  // no tab, no work-area window
}

TEST_F(AddinInHostTest, UnregisteredAddinIsNotLoaded) {
  auto unreg = RunQorhost({"--machine", m.Machine().string(), "--unregister", AddinLibraryPath().string()},
                          m.Program(), m.Root() / "work");
  ASSERT_EQ(unreg.status, 0) << unreg.err;
  auto run = RunHostScript("ribbon\n", m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(AddinInHostTest, WpsStartsWithABlankWorkbookWhenTheSetupProgramAsksForOne) {
  // WPS lists the add-in under its own key, which the set-up program writes.
  Prepare("reg set HKEY_CURRENT_USER\\Software\\Kingsoft\\Office\\ET\\Addins\\QORTools.QORTool\\LoadBehavior"
        " 3 REG_DWORD\n");
  Prepare("reg set " + kSettingsKey + "wpsmbopen 0 REG_DWORD\n");
  auto run = RunHostScript("wait 100\ndump A1\n", m.Machine(), m.Program(), {"--host", "wps"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no workbook is open"), std::string::npos) << run.err;

  Prepare("reg set " + kSettingsKey + "wpsmbopen 1 REG_DWORD\n");
  run = RunHostScript("ribbon\nwait 100\ntype A1 x\nexpect A1 x\n", m.Machine(), m.Program(),
                      {"--host", "wps"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("tab QORTab"), std::string::npos) << run.out;
}

}  // namespace
