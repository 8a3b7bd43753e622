// The start of the set-up program on a machine of its own: what it refuses, what it records, and
// when it asks for the start-up password.
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/db/connection.h"
#include "platform/forms/form.h"
#include "platform/system/filelock.h"
#include "platform/system/machine.h"
#include "setup/frm_set_center.h"
#include "setup/frm_start_login.h"
#include "setup/frm_system_set.h"
#include "setup/program_end.h"
#include "setup/setup_main.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/setup/setup_fixture.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;
using qor::setup::Main;

class StartTest : public SetupTest {
 protected:
  bool GeneralPageShown() const {
    return forms::DefaultInstance<qor::setup::Frm_system_set>().Visible() &&
           forms::DefaultInstance<qor::setup::Frm_set_center>().Visible();
  }
  bool LoginShown() const {
    for (const std::string& line : driver_.Lines())
      if (line == "form frm_start_login shown") return true;
    return false;
  }
};

TEST_F(StartTest, AnIncompleteInstallationEndsTheStart) {
  for (bool damaged : {false, true}) {
    const fs::path db = machine_.Program() / "QORBase.db";
    if (damaged) std::ofstream(db, std::ios::binary | std::ios::trunc) << "not a database";
    else fs::remove(db);
    qor::setup::ResetProgramEnd();
    Main();
    EXPECT_TRUE(qor::setup::ProgramEnded()) << damaged;
    EXPECT_FALSE(GeneralPageShown());
    EXPECT_EQ(Settings("qorvision"), "<missing>");
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Morvel工具箱: 请保持程序完整", "Morvel工具箱: 请保持程序完整"}));
}

TEST_F(StartTest, TheFirstStartRecordsTheStampAndSwitchesTheToolboxOn) {
  Main();
  EXPECT_FALSE(qor::setup::ProgramEnded());
  EXPECT_TRUE(GeneralPageShown());
  EXPECT_EQ(forms::DefaultInstance<qor::setup::Frm_system_set>().WindowState(), 2);
  vb::Variant stamp = qor::ReadRegistryValue(qor::HKEY_CURRENT_USER, "QORTools", "qorvision");
  ASSERT_TRUE(stamp.IsString());  // REG_SZ
  EXPECT_EQ(qor::CutAtControlChar(stamp).AsString(), "4");
  EXPECT_EQ(Settings("wpsmbopen"), "1");
  EXPECT_EQ(Settings("LoadBehavior"), "1");
  EXPECT_FALSE(LoginShown());
}

TEST_F(StartTest, TheStoredStampDecides) {
  struct Case {
    const char* stored;
    bool rewritten;
  };
  for (Case c : {Case{"4", false}, Case{"3.9", true}}) {
    SetReg("HKEY_CURRENT_USER\\QORTools\\qorvision", vb::Variant(std::string(c.stored)), "REG_SZ");
    reg::WshShell::Create()->RegDelete("HKEY_CURRENT_USER\\QORTools\\wpsmbopen");
    reg::WshShell::Create()->RegDelete("HKEY_CURRENT_USER\\QORTools\\LoadBehavior");
    EXPECT_TRUE(qor::setup::CheckSetupVersionStamp());
    EXPECT_EQ(Settings("qorvision"), c.rewritten ? "4" : c.stored);
    EXPECT_EQ(Settings("wpsmbopen"), c.rewritten ? "1" : "<missing>") << c.stored;
    EXPECT_EQ(Settings("LoadBehavior"), c.rewritten ? "1" : "<missing>") << c.stored;
  }
  EXPECT_TRUE(driver_.TimedBoxes().empty());
}

TEST_F(StartTest, ANewerStampEndsAfterTheManifestStep) {
  SetReg("HKEY_CURRENT_USER\\QORTools\\qorvision", vb::Variant(std::string("4.1")), "REG_SZ");
  const fs::path office = machine_.Machine() / "Office16";
  fs::create_directories(office);
  std::ofstream(office / "excel.exe.manifest", std::ios::binary);
  SetReg("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\EXCEL.EXE\\Path",
         vb::Variant(office.string() + "/"), "REG_SZ");
  Main();
  EXPECT_TRUE(qor::setup::ProgramEnded());
  ASSERT_EQ(driver_.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver_.TimedBoxes()[0],
            (forms::TimedBoxRequest{"版本已更新，请关注公众号获取升级程序", "升级提示", 0, 2500}));
  EXPECT_GT(fs::file_size(office / "excel.exe.manifest"), 0u);
  EXPECT_EQ(Settings("qorvision"), "4.1");
  EXPECT_FALSE(GeneralPageShown());
}

TEST_F(StartTest, SettingsRowsThatAreNotFiveFieldsEndTheStart) {
  const std::string db = (machine_.Program() / "QORBase.db").string();
  for (const char* change : {"ALTER TABLE colourset ADD COLUMN 值5 MEMO", "DELETE FROM colourset"}) {
    {
      db::Connection cn = db::Connection::OpenFile(db);
      cn.ExecuteScript(change);
    }
    qor::setup::ResetProgramEnd();
    Main();
    EXPECT_TRUE(qor::setup::ProgramEnded()) << change;
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>(2, "卸载提示: 操作系统是精简版本，不支持本程序运行，请卸载")));
  EXPECT_EQ(driver_.MessageBoxes()[0].request.buttons, forms::vbInformation);
}

// A switch that does not decipher (missing, empty, or stored in the clear) ends the start without
// a word; a deciphered switch goes on, asking for no password without a digest.
TEST_F(StartTest, TheStoredLoginSwitchDecidesWhetherTheStartGoesOn) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // nullopt: NULL
    bool goesOn;
  };
  for (const Case& c : {Case{"NULL", std::nullopt, false}, Case{"empty", "", false}, Case{"plain 0", "0", false},
                        Case{"plain 1", "1", false}, Case{"enciphered 0", Enc("0"), true},
                        Case{"enciphered 1", Enc("1"), true}}) {
    {
      db::Connection cn = db::Connection::OpenFile((machine_.Program() / "QORBase.db").string());
      cn.Execute("UPDATE colourset SET 值1 = ?, 值2 = '' WHERE 序号 = 2",
                 {c.stored ? vb::Variant(*c.stored) : vb::Variant::Null()});
    }
    qor::setup::ResetProgramEnd();
    Main();
    EXPECT_EQ(qor::setup::ProgramEnded(), !c.goesOn) << c.name;
    EXPECT_EQ(GeneralPageShown(), c.goesOn) << c.name;
    EXPECT_FALSE(LoginShown()) << c.name;
    qor::setup::EndProgram();
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartTest, TheLoginSwitchDecidesTheLogin) {
  // Switched on with a digest of five characters: no password asked.
  SetRow(2, 1, Enc("1"));
  SetRow(2, 2, "12345");
  qor::setup::ResetProgramEnd();
  Main();
  EXPECT_FALSE(LoginShown());
  EXPECT_TRUE(GeneralPageShown());
  qor::setup::EndProgram();

  // With a whole digest the login window comes first; closing it cancels and ends the program.
  SetRow(2, 2, qor::HashPasswordText("secret"));
  qor::setup::ResetProgramEnd();
  Main();
  EXPECT_TRUE(LoginShown());
  EXPECT_TRUE(qor::setup::ProgramEnded());
  EXPECT_FALSE(GeneralPageShown());
}

TEST_F(StartTest, ASecondInstanceEndsSilently) {
  const fs::path lock = sys::MachineFolder() / "locks" / "QORRepair.lock";
  fs::create_directories(lock.parent_path());
  std::ofstream(lock).close();
  sys::FileLock otherInstance(lock);
  ASSERT_TRUE(otherInstance.Held());
  Main();
  EXPECT_TRUE(qor::setup::ProgramEnded());
  EXPECT_EQ(ends_, 1);
  EXPECT_TRUE(driver_.Lines().empty()) << driver_.Lines().front();
  EXPECT_EQ(Settings("qorvision"), "<missing>");
}

// A lock file that cannot be made (the machine folder's top level not writable; here a file stands
// where the lock folder goes, which stops root too) is told apart from a running copy: the start
// says which folder it cannot write and the program ends with a non-zero status, as it does run as
// its own program.
TEST_F(StartTest, ALockThatCannotBeMadeIsSaidAndEndsWithAFailure) {
  const fs::path locks = sys::MachineFolder() / "locks";
  std::ofstream(locks).close();
  Main();
  EXPECT_TRUE(qor::setup::ProgramEnded());
  EXPECT_EQ(qor::setup::ProgramExitStatus(), 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Morvel工具箱: 不能在文件夹\"" + locks.string() +
                                               "\"中创建文件，程序无法启动，请检查该文件夹的写入权限"}));
  EXPECT_EQ(Settings("qorvision"), "<missing>");

  qortest::HostRun run = qortest::RunSetupScript("answer ok\n", machine_.Machine(), machine_.Program());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(locks.string()), std::string::npos) << run.out;
}

}  // namespace
}  // namespace setuptest
