// The general page's option boxes and the data-safety page, as a person ticks and fills them.
#include "platform/db/connection.h"
#include "setup/frm_system_set.h"
#include "setup/pages.h"
#include "tests/setup/setup_fixture.h"

namespace setuptest {
namespace {

using qor::setup::Frm_system_set;

const char* const kOptionVersions[] = {"14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "21.0"};
const char* const kWordVersions[] = {"11.0", "12.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "21.0"};
constexpr const char* kWpsHome = "HKEY_CURRENT_USER\\Software\\kingsoft\\Office\\6.0\\common\\wpshomeoptions\\";

class OptionsTest : public SetupTest {
 protected:
  void SetUp() override {
    SetRow(4, 1, Enc("sender@example.com"));
    SetRow(4, 2, Enc("pw"));
    SetRow(4, 3, Enc("127.0.0.1"));
    SetRow(4, 4, Enc("25"));
  }
  Frm_system_set& Page() {
    qor::setup::ShowGeneralPage();
    return forms::DefaultInstance<Frm_system_set>();
  }
  static std::string Excel(const char* version) {
    return Reg(std::string("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\") + version +
               "\\Excel\\Options\\DisableBootToOfficeStart");
  }
  static std::string Word(const char* version) {
    return Reg(std::string("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\") + version +
               "\\Word\\Options\\SQLSecurityCheck");
  }
  void StorePassword(const std::string& password, const std::string& mailbox = "safe@example.com") {
    SetRow(2, 1, Enc("1"));
    SetRow(2, 2, qor::HashPasswordText(password));
    SetRow(2, 3, Enc(mailbox));
  }
  // Ticks box 3 and fills the data-safety page; a page that refuses is closed with "关闭".
  void SetPassword(const std::string& oldPassword, const std::string& password, const std::string& confirmation,
                   const std::string& mailbox, bool refused = false) {
    driver_.QueueFormActions("Frm_DataSafe", "set Text1(2) \"" + oldPassword + "\"; set Text1(3) \"" + password +
                                                 "\"; set Text1(4) \"" + confirmation + "\"; set Text1(5) \"" +
                                                 mailbox + "\"; click cmdQDXG" + (refused ? "; click Cmd_close" : ""));
    Frm_system_set& page = Page();
    page.SetBoxQuietly(3, forms::vbUnchecked);
    page.Check1(3).Value = forms::vbChecked;
  }
};

TEST_F(OptionsTest, TheBlankWorkbookBoxWritesTheHostsStartOptions) {
  Frm_system_set& page = Page();
  page.Check1(1).Value = forms::vbChecked;
  for (const char* version : kOptionVersions) EXPECT_EQ(Excel(version), "1") << version;
  EXPECT_EQ(Excel("12.0"), "<missing>");
  EXPECT_EQ(Settings("wpsmbopen"), "1");
  EXPECT_EQ(Reg(std::string(kWpsHome) + "StartWithBlank"), "1");
  EXPECT_EQ(Reg(std::string(kWpsHome) + "StartWithHome"), "0");
  EXPECT_EQ(Reg(std::string(kWpsHome) + "StartWithType"), "0");
  page.Check1(1).Value = forms::vbUnchecked;
  for (const char* version : kOptionVersions) EXPECT_EQ(Excel(version), "0") << version;
  EXPECT_EQ(Settings("wpsmbopen"), "0");
  EXPECT_EQ(Reg(std::string(kWpsHome) + "StartWithBlank"), "0");
  EXPECT_EQ(Reg(std::string(kWpsHome) + "StartWithHome"), "1");
  EXPECT_EQ(Reg(std::string(kWpsHome) + "StartWithType"), "1");
}

TEST_F(OptionsTest, TheMailMergeBoxWritesWordsOption) {
  Page().Check1(2).Value = forms::vbChecked;
  for (const char* version : kWordVersions) EXPECT_EQ(Word(version), "0") << version;
  EXPECT_EQ(Word("13.0"), "<missing>");
  EXPECT_EQ(Settings("wordsqlopen"), "1");
}

TEST_F(OptionsTest, ShowingThePageWritesNothing) {
  SetReg("HKEY_CURRENT_USER\\QORTools\\wordsqlopen", vb::Variant(1L), "REG_DWORD");
  Frm_system_set& page = Page();
  EXPECT_EQ(page.Check1(2).Value(), forms::vbChecked);
  EXPECT_EQ(page.Check1(0).Value(), forms::vbUnchecked);  // no add-in registered in this folder
  // Stored values change behind the page; showing it again only shows them.
  reg::WshShell::Create()->RegDelete("HKEY_CURRENT_USER\\QORTools\\wordsqlopen");
  SetReg("HKEY_CURRENT_USER\\QORTools\\wpsmbopen", vb::Variant(1L), "REG_DWORD");
  Page();
  EXPECT_EQ(page.Check1(2).Value(), forms::vbUnchecked);
  EXPECT_EQ(Word("16.0"), "<missing>");
  EXPECT_EQ(Settings("wordsqlopen"), "<missing>");
  EXPECT_EQ(page.Check1(1).Value(), forms::vbUnchecked);  // the toolbox is off
}

TEST_F(OptionsTest, TheToolboxBoxWritesBothSwitches) {
  Frm_system_set& page = Page();
  page.Check1(0).Value = forms::vbChecked;
  EXPECT_EQ(Dec(Row(2, 4)), "1");
  EXPECT_EQ(Settings("LoadBehavior"), "1");
  page.Check1(0).Value = forms::vbUnchecked;
  EXPECT_EQ(Dec(Row(2, 4)), "0");
  EXPECT_EQ(Settings("LoadBehavior"), "0");
}

TEST_F(OptionsTest, SwitchingThePasswordOffAsksForTheOldOne) {
  StorePassword("secret");
  Frm_system_set& page = Page();
  ASSERT_EQ(page.Check1(3).Value(), forms::vbChecked);
  const std::string digest = Row(2, 2);
  // One character and Cancel: the box is ticked again and nothing is written.
  driver_.QueueInput("s");
  page.Check1(3).Value = forms::vbUnchecked;
  EXPECT_EQ(page.Check1(3).Value(), forms::vbChecked);
  page.Check1(3).Value = forms::vbUnchecked;
  EXPECT_EQ(page.Check1(3).Value(), forms::vbChecked);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"提示: 输入的旧密码不对！"});
  EXPECT_EQ(Row(2, 2), digest);
  EXPECT_EQ(Dec(Row(2, 1)), "1");
  // The old password is typed masked.
  driver_.QueueInput("secret");
  page.Check1(3).Value = forms::vbUnchecked;
  EXPECT_EQ(page.Check1(3).Value(), forms::vbUnchecked);
  EXPECT_EQ(Row(2, 2), "");
  EXPECT_EQ(Dec(Row(2, 1)), "0");
  EXPECT_EQ(Settings("safecheck"), "0");
  for (const std::string& line : driver_.Lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

// A password stored in the form of before ("?sa-?re-Stra?e" for "Åsa-Øre-Straße") is the old password
// of both pages that ask for it: the data-safety page stores its own digest at once, whatever becomes
// of the new one, and the password-off box takes it.
TEST_F(OptionsTest, APasswordStoredInTheFormOfBeforeIsTheOldPasswordOfBothPages) {
  const std::string password = "Åsa-Øre-Straße";
  StorePassword("?sa-?re-Stra?e");
  SetPassword(password, "abcd", "abce", "safe@example.com", true);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"提示: 两次输入的密码不一致！"});
  EXPECT_EQ(Row(2, 2), qor::HashPasswordText(password));
  // Its twin of the code page no longer opens the page.
  SetPassword("?sa-?re-Stra?e", "abcd", "abcd", "safe@example.com", true);
  EXPECT_EQ(Boxes().back(), "提示: 输入的旧密码不对！");

  StorePassword("?sa-?re-Stra?e");
  Frm_system_set& page = Page();
  page.SetBoxQuietly(3, forms::vbChecked);
  driver_.QueueInput(password);
  page.Check1(3).Value = forms::vbUnchecked;
  EXPECT_EQ(page.Check1(3).Value(), forms::vbUnchecked);
  EXPECT_EQ(Row(2, 2), "");
  EXPECT_EQ(Dec(Row(2, 1)), "0");
}

TEST_F(OptionsTest, ANewPasswordAndMailboxAreStoredTogether) {
  SetPassword("", "abc ", "abc ", "safe@example.com");
  EXPECT_EQ(Row(2, 2), qor::HashPasswordText("abc "));
  EXPECT_EQ(Dec(Row(2, 3)), "safe@example.com");
  EXPECT_EQ(Dec(Row(2, 1)), "1");
  EXPECT_EQ(Settings("safecheck"), "1");
  EXPECT_EQ(TimedBoxes(), std::vector<std::string>{"提示: 密码修改成功"});
  EXPECT_EQ(forms::DefaultInstance<Frm_system_set>().Check1(3).Value(), forms::vbChecked);
}

// The password window lives for its one dialog; ending the program afterwards unloads the pages
// without reaching the window that is gone (the sanitizer run sees any such use).
TEST_F(OptionsTest, TheProgramEndsCleanlyAfterThePasswordWindowHasGone) {
  SetPassword("", "abc ", "abc ", "safe@example.com");
  ASSERT_TRUE(forms::DefaultInstance<Frm_system_set>().Loaded());
  qor::setup::EndProgram();
  EXPECT_TRUE(qor::setup::ProgramEnded());
  EXPECT_FALSE(forms::DefaultInstance<Frm_system_set>().Loaded());
}

TEST_F(OptionsTest, TheDataSafetyPageRefusesWhatItCannotStore) {
  struct Case {
    const char* old;
    const char* password;
    const char* confirmation;
    const char* mailbox;
    const char* refusal;
  };
  StorePassword("secret");
  const std::string digest = Row(2, 2);
  for (Case c : {Case{"se", "abcd", "abcd", "a@b.com", "输入的密码不能少于3位！"},
                 Case{"wrong", "abcd", "abcd", "a@b.com", "输入的旧密码不对！"},
                 Case{"secret", "ab", "ab", "a@b.com", "输入的密码不能少于3位！"},
                 Case{"secret", "abcd", "abce", "a@b.com", "两次输入的密码不一致！"},
                 Case{"secret", "abcd", "abcd", "", "安全邮箱取回登录密码，不设置忘记密码将不能使用程序"},
                 Case{"secret", "abcd", "abcd", "a@b.net", "安全邮箱取回登录密码，不正确忘记密码将不能使用程序"}}) {
    SetPassword(c.old, c.password, c.confirmation, c.mailbox, true);
    ASSERT_FALSE(driver_.MessageBoxes().empty());
    EXPECT_EQ(driver_.MessageBoxes().back().request.prompt, c.refusal);
    EXPECT_EQ(Row(2, 2), digest);
    // Closed with "关闭": the box is cleared and the switch written off.
    EXPECT_EQ(Page().Check1(3).Value(), forms::vbUnchecked);
    EXPECT_EQ(Dec(Row(2, 1)), "0");
    StorePassword("secret");
  }
  EXPECT_TRUE(TimedBoxes().empty());
}

TEST_F(OptionsTest, IncompleteSenderSettingsOrAFailingWriteStoreNothing) {
  SetRow(4, 2, "");
  SetPassword("", "abcd", "abcd", "a@b.com", true);
  EXPECT_EQ(Boxes().back().rfind("出错提示: 先打开Excel", 0), 0u);
  EXPECT_EQ(Row(2, 2), "");
  SetRow(4, 2, Enc("pw"));
  {
    db::Connection cn = db::Connection::OpenFile(qor::setup::GetSetupDatabasePath());
    cn.ExecuteScript("CREATE TRIGGER refuse BEFORE UPDATE OF 值3 ON colourset BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  SetPassword("", "abcd", "abcd", "a@b.com", true);
  EXPECT_EQ(Boxes().back(), "出错提示: 密码未能保存，请关闭Excel文件后再试");
  EXPECT_EQ(Row(2, 2), "");
  EXPECT_EQ(Row(2, 3), "");
  EXPECT_TRUE(TimedBoxes().empty());
  EXPECT_EQ(forms::DefaultInstance<Frm_system_set>().Check1(3).Value(), forms::vbUnchecked);
}

// A switch the database refuses: no success is shown, the box shows what is stored, and the
// registry value that goes with the switch is not written.
TEST_F(OptionsTest, ASwitchTheDatabaseRefusesIsShownAsStored) {
  {
    db::Connection cn = db::Connection::OpenFile(qor::setup::GetSetupDatabasePath());
    cn.ExecuteScript("CREATE TRIGGER refuse BEFORE UPDATE OF 值1, 值4 ON colourset BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  Frm_system_set& page = Page();
  page.Check1(0).Value = forms::vbChecked;
  EXPECT_EQ(page.Check1(0).Value(), forms::vbUnchecked);
  EXPECT_EQ(Settings("LoadBehavior"), "<missing>");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"提示: 设置未能保存，请关闭Excel文件后再试"});
  // A new password whose switch cannot be stored is not stored at all.
  SetPassword("", "abcd", "abcd", "a@b.com", true);
  EXPECT_TRUE(TimedBoxes().empty());
  EXPECT_EQ(Row(2, 2), "");
  EXPECT_EQ(Dec(Row(2, 1)), "0");
  EXPECT_EQ(page.Check1(3).Value(), forms::vbUnchecked);
  EXPECT_EQ(Settings("safecheck"), "<missing>");
}

}  // namespace
}  // namespace setuptest
