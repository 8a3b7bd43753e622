#include <filesystem>

#include <gtest/gtest.h>

#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "tests/walk/walk_commands.h"

namespace qortest {
namespace {

namespace fs = std::filesystem;

fs::path Share(const TempMachine& m) { return m.Root() / "share"; }
fs::path ShareAway(const TempMachine& m) { return m.Root() / "share-away"; }

// Every right for connected computers, in the system database given.
void GrantAllRights(const fs::path& database) {
  db::Connection cn = db::Connection::OpenFile(database);
  cn.Execute("DELETE FROM colourset WHERE 序号 = 7");
  cn.Execute("INSERT INTO colourset (序号, 值3) VALUES (7, ?)", {vb::Variant(qor::CipherText("011111", "write"))});
}

// The program folder's data files shared as the network data folder, the computer allowed to connect.
void ShareTheDataFolder(const TempMachine& m) {
  fs::create_directories(Share(m));
  for (const char* file : {"QORBase.db", "Data.db", "TimeData.db"})
    fs::copy_file(m.Program() / file, Share(m) / file, fs::copy_options::overwrite_existing);
  GrantAllRights(m.Program() / "QORBase.db");
  GrantAllRights(Share(m) / "QORBase.db");
  qor::AccessIniFile("write", m.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
}

// The share set as the network data folder and 登录网络 clicked while it is there.
std::string Connect(const TempMachine& m) {
  return "reg set HKEY_CURRENT_USER\\QORTools\\pathIntel \"" + qor::CipherText(Share(m).string(), "write") +
         "\" REG_SZ\nnew\nclick Button09\nwait 2000\nclose\n";
}

}  // namespace

std::vector<WalkFault> DataFolderFaults() {
  return {
      // Connected to the shared data folder, which then goes away (the server off, a cable pulled):
      // what reads the data folder names it, nothing is made in its place, and the files come back
      // as they were.
      {.name = "网络数据文件夹断开",
       .setUp = ShareTheDataFolder,
       .takeDown =
           [](const TempMachine& m) {
             EXPECT_FALSE(fs::exists(Share(m))) << "a folder was made in the share's place";
             fs::rename(ShareAway(m), Share(m));
           },
       .outcome = [](const WalkCommand& c) { return c.readsData ? Outcome::Refuses : Outcome::Works; },
       .connect = Connect,
       .afterConnect = [](const TempMachine& m) { fs::rename(Share(m), ShareAway(m)); },
       .refusalWords = {"{root}/share"}},
  };
}

}  // namespace qortest
