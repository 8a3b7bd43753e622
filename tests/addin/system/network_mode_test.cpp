// The network tab of the system page and the network mode switch of the ribbon toggle, on copies of
// the seed databases: a program folder and a shared network data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/system/frm_system.h"
#include "common/network_rights.h"
#include "common/notice.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/addin_host.h"
#include "tests/addin/system/system_fixture.h"

namespace {

namespace fs = std::filesystem;

// Two sets of databases stand side by side, one in the program folder and one in shared_. Tests
// give row 7 of each its own flags, store the network folder in the registry, then use the page or
// the ribbon toggle and check which database, registry value and state changed.
class NetworkModeTest : public qortest::SystemTest {
 protected:
  NetworkModeTest() {
    fs::create_directories(shared_);
    for (const char* file : {"QORBase.db", "Data.db", "TimeData.db"})
      fs::copy_file(machine.Program() / file, shared_ / file);
    // The loopback address lets the reachability check pass without any outside network.
    SetAddress("127.0.0.1");
  }
  // The notice window and the lock wait limit belong to the whole process, so they are put back
  // here; otherwise a later test would inherit them.
  ~NetworkModeTest() override {
    qor::NoticeWindow().Unload();
    db::SetLockWaitLimit(savedLockWait_);
  }
  void SetAddress(const std::string& host) {
    qor::AccessIniFile("write", machine.Machine() / "QORTools.ini", "web", "ReachabilityHost", host);
  }
  std::string SharedDatabase() const { return (shared_ / "QORBase.db").string(); }
  std::string SharedStored(int row, int field) const {
    db::Connection cn = db::Connection::OpenFile(SharedDatabase());
    db::Recordset rs = cn.Open("SELECT * FROM colourset WHERE 序号 = ?", {vb::Variant(static_cast<std::int64_t>(row))});
    if (rs.Eof()) return "<none>";
    const vb::Variant& v = rs.Value(field);
    return v.IsNull() ? "" : vb::CStr(v);
  }
  // Row 7 of a database with the flags (enciphered) and the write-test number.
  static void SetRow7(const std::string& database, const std::string& flags, const std::string& number = "") {
    // Deleting first makes this work whether or not the row exists. The number is read back as
    // field 1 and the flags as field 3; without a number, field 1 holds an empty text.
    Sql(database, "DELETE FROM colourset WHERE 序号 = 7; INSERT INTO colourset (序号, 值1, 值3) VALUES (7, '" +
                      (number.empty() ? std::string() : qor::CipherText(number, "write")) + "', '" +
                      qor::CipherText(flags, "write") + "')");
  }
  void StoreFolder(const std::string& folder) {
    ASSERT_TRUE(qor::WriteSettingsRegistryValue(qor::settings_value::pathIntel, qor::CipherText(folder, "write"), qor::REG_SZ));
  }
  // A removed value does not read as a string, which is how a forgotten folder is told from a
  // stored one.
  bool FolderStored() const { return qor::ReadSettingsRegistryValue(qor::settings_value::pathIntel).IsString(); }
  std::string LocalFlags() const { return qor::DecryptSettingText(Stored(7, 3)); }
  void Toggle(bool pressed) { tool->toggleButtons(xl::RibbonControl("Button09", ""), pressed); }
  std::vector<std::string> Notices() const {
    std::vector<std::string> out;
    for (const auto& line : driver.Lines())
      if (line.rfind("notice ", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
  std::string LastNotice() const { return Notices().empty() ? std::string() : Notices().back(); }

  fs::path shared_ = machine.Root() / "shared";
  // Read while the fixture is built, before a test body can change the limit.
  std::chrono::milliseconds savedLockWait_ = db::LockWaitLimit();
  qor::Frm_system page;
};

// --- The network tab ---------------------------------------------------------------------------

TEST_F(NetworkModeTest, TabWithoutRowSevenShowsTheDefaultsAndForgetsTheFolder) {
  // The folder is stored first so that its removal by the tab can be seen.
  StoreFolder(shared_.string());
  qor::State().SystemFormStartPage = "2";
  page.Show(forms::vbModeless);
  EXPECT_EQ(page.Check3(0).Value(), forms::vbChecked);
  EXPECT_EQ(page.Check3(1).Value(), forms::vbUnchecked);
  EXPECT_EQ(page.Check2(1).Value(), forms::vbChecked);
  EXPECT_FALSE(page.Check2(1).Enabled());
  EXPECT_FALSE(FolderStored());
  // Showing the defaults writes no row; only a click does.
  EXPECT_EQ(Stored(7, 3), "<none>");
  // The first click on 录入 stores the defaults with input granted.
  ASSERT_TRUE(driver.QueueFormActions("Frm_system", "tick Check2(0)"));
  // The first two flags are Check3(0) and Check3(1), the next four Check2(0) to Check2(3). The
  // default 100100 with Check2(0) ticked therefore becomes 101100.
  EXPECT_EQ(LocalFlags(), "101100");
}

TEST_F(NetworkModeTest, NetworkRoleStoresItsFlagsAndShowsTheStoredFolder) {
  SetRow7(LocalDatabase(), "100110");
  StoreFolder(shared_.string());
  qor::State().SystemFormStartPage = "2";
  page.Show(forms::vbModeless);
  // Under the local role the folder box stays empty although a folder is stored; choosing the
  // network role below fills it.
  EXPECT_EQ(page.Combo2.Text(), "");
  ASSERT_TRUE(driver.QueueFormActions("Frm_system", "click Check3(1)"));
  // Only the first two flags swap, 10 to 01; the four rights 0110 are carried over.
  EXPECT_EQ(LocalFlags(), "010110");
  EXPECT_EQ(page.Combo2.Text(), shared_.string());
  EXPECT_TRUE(page.Command5.Enabled());
  EXPECT_EQ(page.Check3(0).Value(), forms::vbUnchecked);
  // The picker's folder is stored at once; 保存 stores it again and says so.
  driver.QueuePick({(machine.Root() / "other").string()});
  ASSERT_TRUE(driver.QueueFormActions("Frm_system", "click Command5; click Command3"));
  EXPECT_EQ(qor::DecryptSettingText(vb::CStr(qor::ReadSettingsRegistryValue(qor::settings_value::pathIntel))),
            (machine.Root() / "other").string());
  EXPECT_EQ(page.Label3.Caption(), "        设置参数已保存        ");
}

TEST_F(NetworkModeTest, AnUnreadableDatabaseKeepsTheStoredFolder) {
  StoreFolder(shared_.string());
  { std::ofstream(machine.Program() / "QORBase.db", std::ios::trunc) << "not a database"; }
  qor::State().SystemFormStartPage = "2";
  page.Show(forms::vbModeless);
  // Unlike a readable database without row 7, an unreadable one does not show that the folder was
  // never set up, so the stored value must survive.
  EXPECT_TRUE(FolderStored());
  EXPECT_EQ(page.Check3(0).Value(), forms::vbChecked);
}

TEST_F(NetworkModeTest, FlagsAreWrittenToTheProgramFolderInNetworkMode) {
  // The two databases start with different flags so that a write to the wrong one would show: only
  // the last local flag may change, and the shared row must stay 011111.
  SetRow7(LocalDatabase(), "010100");
  SetRow7(SharedDatabase(), "011111");
  StoreFolder(shared_.string());
  qor::State().NetworkModeOn = true;
  qor::State().SystemFormStartPage = "2";
  page.Show(forms::vbModeless);
  ASSERT_TRUE(driver.QueueFormActions("Frm_system", "tick Check2(3)"));
  EXPECT_EQ(LocalFlags(), "010101");
  EXPECT_EQ(qor::DecryptSettingText(SharedStored(7, 3)), "011111");
  EXPECT_TRUE(qor::State().NetworkModeOn);
}

// --- The switch --------------------------------------------------------------------------------

TEST_F(NetworkModeTest, UnreachableHostLeavesLocalModeWithATimedBox) {
  // Names ending in .invalid are reserved and never resolve, so the check fails with or without a
  // network.
  SetAddress("no-such-host.invalid");
  Toggle(true);
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "本功能依赖网络，请确保电脑联网后再试");
  EXPECT_EQ(driver.TimedBoxes()[0].title, "未连网提示");
  EXPECT_EQ(driver.TimedBoxes()[0].milliseconds, 2000);
  EXPECT_FALSE(qor::State().NetworkModeOn);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(NetworkModeTest, MissingRoleOrFolderOpensTheNetworkTab) {
  // The flags start with 10, the local role, so the stored folder alone is not enough to connect.
  SetRow7(LocalDatabase(), "100100");
  StoreFolder(shared_.string());
  bool networkTabShown = false;
  Toggle(true);
  EXPECT_NE(std::find(Notices().begin(), Notices().end(), " 请设置网络路径和权限"), Notices().end());
  for (const auto& line : driver.Lines()) networkTabShown |= line == "form Frm_system shown";
  EXPECT_TRUE(networkTabShown);
  // A start page left here would choose the tab the next time the page is shown.
  EXPECT_EQ(qor::State().SystemFormStartPage, "");
  EXPECT_FALSE(qor::State().NetworkModeOn);
}

TEST_F(NetworkModeTest, IncompleteFolderStaysLocal) {
  SetRow7(LocalDatabase(), "010100");
  StoreFolder(shared_.string());
  // One missing database of the three is enough to refuse the folder.
  fs::remove(shared_ / "Data.db");
  Toggle(true);
  EXPECT_EQ(LastNotice(), "    联网电脑请保持文件完整");
  EXPECT_FALSE(qor::State().NetworkModeOn);
}

// Keeps each notice with the size of the letters it is shown in.
class NoticeSizeDriver : public forms::ScriptDriver {
 public:
  void Notice(const std::string& text) override {
    // The size is taken as the notice arrives, because a later notice may change the same label.
    shown.emplace_back(text, qor::NoticeWindow().Label1.Font.Size);
    ScriptDriver::Notice(text);
  }
  std::pair<std::string, double> Last() const { return shown.empty() ? std::pair<std::string, double>() : shown.back(); }
  std::vector<std::pair<std::string, double>> shown;
};

TEST_F(NetworkModeTest, GrantedRightsAreShownByTheirCount) {
  struct Case {
    std::string shared, notice;
    double fontSize;
  };
  // The last four flags are input, query, modify and delete: 011001 grants input and delete,
  // 011110 all but delete. With all four granted the notice names no single right, and with none
  // it shows the connecting text.
  const Case cases[] = {
      {"011001", " 连网成功，可进行：录入/删除操作", 18},
      {"010100", " 连网成功，可进行：查询操作", 20},
      {"011110", " 连网成功，可:录入/查询/修改操作", 18},
      {"011111", " 连网成功，记录可进行全部操作", 20},
      {"010000", "     网络数据库连接中…", 20},
  };
  // The number 7 is stored only in the local row. Finding it in the shared row after connecting
  // shows that the write test reached the shared database.
  SetRow7(LocalDatabase(), "010100", "7");
  StoreFolder(shared_.string());
  NoticeSizeDriver sized;
  // While this scope lasts, notices go to the new driver and not to the fixture's, so the checks
  // use its Last and not LastNotice.
  forms::ScopedUiDriver scope{sized};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shared);
    SetRow7(SharedDatabase(), c.shared);
    Toggle(true);
    EXPECT_TRUE(qor::State().NetworkModeOn);
    EXPECT_EQ(qor::State().NetworkRights, c.shared);
    EXPECT_EQ(sized.Last(), std::make_pair(c.notice, c.fontSize));
    EXPECT_EQ(qor::DecryptSettingText(SharedStored(7, 1)), "7");
    // Each case goes back to local mode, so the next one connects anew and reads the changed
    // shared flags.
    Toggle(false);
    EXPECT_FALSE(qor::State().NetworkModeOn);
    EXPECT_EQ(sized.Last(), std::make_pair(std::string("   停止连接，可进行本机操作"), 20.0));
  }
}

TEST_F(NetworkModeTest, ASharedDatabaseThatCannotBeWrittenGivesQueryOnly) {
  SetRow7(LocalDatabase(), "010100");
  SetRow7(SharedDatabase(), "011111");
  StoreFolder(shared_.string());
  // A short limit makes the blocked write give up after 50 milliseconds, which keeps the test
  // quick.
  db::SetLockWaitLimit(std::chrono::milliseconds(50));
  db::Connection holder = db::Connection::OpenFile(SharedDatabase());
  // This takes SQLite's write lock at once while others can still read: the switch can read the
  // shared flags 011111 but cannot write its number.
  holder.Execute("BEGIN IMMEDIATE");
  Toggle(true);
  holder.Execute("ROLLBACK");
  EXPECT_TRUE(qor::State().NetworkModeOn);
  // The role flags 01 stay, and of the four rights only query is left.
  EXPECT_EQ(qor::State().NetworkRights, "010100");
  EXPECT_EQ(LastNotice(), " 连网成功，可进行：查询操作");
}

// Shared rights never set (no row, an empty field) or not six characters of "0" and "1" are the
// default, query only: the connect message and the checks of every change agree.
TEST_F(NetworkModeTest, SharedRightsThatAreNotWellFormedGiveQueryOnly) {
  SetRow7(LocalDatabase(), "010100", "7");
  StoreFolder(shared_.string());
  // The texts cover a missing row, an empty text, four and seven characters, and six characters
  // with one that is neither 0 nor 1.
  for (const std::string shared : {"<none>", "", "0111", "0111111", "01x111"}) {
    SCOPED_TRACE(shared);
    if (shared == "<none>") Sql(SharedDatabase(), "DELETE FROM colourset WHERE 序号 = 7");
    else SetRow7(SharedDatabase(), shared);
    Toggle(true);
    EXPECT_TRUE(qor::State().NetworkModeOn);
    EXPECT_EQ(qor::State().NetworkRights, "100100");
    EXPECT_EQ(LastNotice(), " 连网成功，可进行：查询操作");
    // The rights are asked for while still connected, so they are judged by the network flags and
    // not by local mode.
    EXPECT_TRUE(qor::HasNetworkRight(qor::QueryRight));
    EXPECT_FALSE(qor::HasNetworkRight(qor::InputRight));
    EXPECT_FALSE(qor::HasNetworkRight(qor::ModifyRight));
    EXPECT_FALSE(qor::HasNetworkRight(qor::DeleteRight));
    Toggle(false);
  }
}

}  // namespace
