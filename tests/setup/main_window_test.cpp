// The set-up centre's main window and its pages: the menu, the add-in check, the desktop launcher,
// the help, the about and contact pages and the update check against a local web server.
#include <filesystem>
#include <fstream>

#include "common/settings_file.h"
#include "platform/system/machine.h"
#include "setup/frm_about.h"
#include "setup/frm_author_wx.h"
#include "setup/frm_set_center.h"
#include "setup/frm_system_set.h"
#include "setup/pages.h"
#include "tests/addin/frame/local_web_server.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/peak_memory.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;
using qor::setup::Frm_set_center;

class MainWindowTest : public SetupTest {
 protected:
  static Frm_set_center& Center() { return forms::DefaultInstance<Frm_set_center>(); }
  static qor::setup::Frm_system_set& General() { return forms::DefaultInstance<qor::setup::Frm_system_set>(); }
  static qor::setup::Frm_Author_wx& Contact() { return forms::DefaultInstance<qor::setup::Frm_Author_wx>(); }
  static void SetAddress(const std::string& key, const std::string& value) {
    qor::AccessIniFile("write", sys::MachineFolder() / "QORTools.ini", "web", key, value);
  }
  void LayAddinLibrary() { std::ofstream(machine_.Program() / "libQORTools.so") << "library"; }
};

TEST_F(MainWindowTest, TheMenuRunsItsEntriesFromButtonsAndCaptions) {
  Center().RunMenuItem(7);
  Center().Label1(8).Click.Raise();
  EXPECT_EQ(Boxes(), (std::vector<std::string>(2, "Morvel工具箱: 占位留用")));
  Center().RunMenuItem(9);
  EXPECT_EQ(Boxes().size(), 2u);
  Center().Label1(0).Click.Raise();
  EXPECT_TRUE(General().Visible());
  EXPECT_EQ(General().WindowState(), 2);
  EXPECT_EQ(General().Caption(), "说明(V4.0)");
  EXPECT_EQ(Center().ActiveMdiChild(), &General());
  // The main window has no maximise box, flashed once, and its closing ends the program.
  EXPECT_EQ(Center().WindowStyleBits() & 0x10000, 0);
  EXPECT_FALSE(Center().HasSystemMenuCommand(0xF030));
  EXPECT_EQ(Center().FlashCount(), 2);
  Center().Image1(2).Click.Raise();
  EXPECT_EQ(Boxes().back(), "Morvel工具箱: help.chm不存在，请保证文件完整");
  Center().Unload(forms::vbFormControlMenu);
  EXPECT_TRUE(qor::setup::ProgramEnded());
  EXPECT_FALSE(General().Loaded());
}

TEST_F(MainWindowTest, TheAddinRegistrationIsCheckedWhenTheLibraryLiesBeside) {
  Center().Load();
  EXPECT_TRUE(Boxes().empty());  // no library: no check
  Center().Unload();
  LayAddinLibrary();
  for (long loadBehavior : {2L, 3L}) {
    SetReg("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool\\LoadBehavior",
           vb::Variant(loadBehavior), "REG_DWORD");
    Center().Load();
    Center().Unload();
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Morvel工具箱: 插件未安装成功，请执行【程序修复】命令"});
}

TEST_F(MainWindowTest, TheLauncherAndItsIconAreLaidOnTheDesktop) {
  std::ofstream(machine_.Program() / "QORRepair.ico", std::ios::binary) << "ICON";
  fs::create_directories(machine_.Program() / "picture");
  Center().creat_lnk();
  const fs::path icon = machine_.Program() / "picture" / "Database.ico";
  EXPECT_EQ(qortest::FileBytes(icon), "ICON");
  const fs::path launcher = sys::SpecialFolder("Desktop") / "QORRepair.desktop";
  const std::string text = qortest::FileBytes(launcher);
  EXPECT_NE(text.find("Exec=\"" + (machine_.Program() / "QORRepair").string() + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("Icon=" + icon.string()), std::string::npos);
  // The icon is written once; the launcher again every time.
  std::ofstream(icon, std::ios::binary | std::ios::trunc) << "MINE";
  fs::remove(launcher);
  Center().creat_lnk();
  EXPECT_EQ(qortest::FileBytes(icon), "MINE");
  EXPECT_TRUE(fs::exists(launcher));
}

TEST_F(MainWindowTest, TheAboutPageStaysAndTheContactPageLeadsBack) {
  auto& about = forms::DefaultInstance<qor::setup::Frm_about>();
  Center().RunMenuItem(6);
  EXPECT_EQ(about.lblVersion.Caption(), "软件版本： 4.0");
  about.Command1.Click.Raise();
  EXPECT_TRUE(about.Loaded());
  EXPECT_EQ(Center().ActiveMdiChild(), &General());
  about.Label9.Click.Raise();
  EXPECT_TRUE(Contact().Visible());
  Contact().Image1(1).Click.Raise();
  EXPECT_FALSE(Contact().Loaded());
  EXPECT_EQ(Center().ActiveMdiChild(), &General());
}

// The pages look as the add-in's about and contact windows: headings in bold, the contact values in
// blue 10.5 pt with the hand pointer on the two links that have it, grey lines across the page.
TEST_F(MainWindowTest, TheAboutAndContactPagesTakeTheAddinsLook) {
  auto& about = forms::DefaultInstance<qor::setup::Frm_about>();
  about.Load();
  struct Look {
    forms::Label* label;
    long colour;
    double size;
    bool bold, underline, hand;
  };
  const long black = forms::vbButtonText, blue = 0xFF0000;
  const Look looks[] = {
      {&about.lblTitle, black, 9, true, false, false},    {&about.Label8, black, 9, true, false, false},
      {&about.Label1(1), black, 10.5, false, false, false}, {&about.Label2, blue, 10.5, false, true, true},
      {&about.Label4, blue, 10.5, false, false, false},   {&about.Label5, blue, 10.5, false, true, false},
      {&about.Label9, blue, 10.5, false, true, true},
  };
  for (const Look& look : looks) {
    const forms::Label& l = *look.label;
    EXPECT_EQ(l.ForeColor(), look.colour) << l.FullName();
    EXPECT_EQ(l.Font.Name, "宋体") << l.FullName();
    EXPECT_EQ(l.Font.Size, look.size) << l.FullName();
    EXPECT_EQ(l.Font.Bold, look.bold) << l.FullName();
    EXPECT_EQ(l.Font.Underline, look.underline) << l.FullName();
    EXPECT_EQ(l.MousePointer(), look.hand ? 99 : 0) << l.FullName();
    // The program's own hand pointer, drawn into its picture folder by the build.
    EXPECT_EQ(l.MouseIcon().ends_with("/picture/tab_pointer.cur"), look.hand) << l.FullName();
  }
  EXPECT_TRUE(fs::exists(qortest::BuiltProgramDataFolder() / "picture" / "tab_pointer.cur"));
  EXPECT_EQ(about.lblProduct.ForeColor(), 0xFFFFFF);
  EXPECT_EQ(about.lblProduct.BackStyle(), 0);
  EXPECT_EQ(about.lblProduct.Font.Name, "华文行楷");
  EXPECT_TRUE(about.lblProduct.Font.Italic);
  // Each grey line lies across the page between the version and the contact block, and below it.
  for (const forms::Shape* line : {&about.Line1, &about.Line2}) {
    EXPECT_EQ(line->BorderColor(), 0x808080) << line->FullName();
    EXPECT_EQ(line->Width(), about.ScaleWidth()) << line->FullName();
  }
  EXPECT_LT(about.lblVersion.Top(), about.Line1.Top());
  EXPECT_LT(about.Line1.Top(), about.Label8.Top());
  EXPECT_LT(about.Label9.Top(), about.Line2.Top());
  EXPECT_LT(about.Line2.Top(), about.Command1.Top());

  Contact().Load();
  for (int i : {0, 1, 2}) {
    const forms::TextBox& box = Contact().Text1(i);
    EXPECT_EQ(box.BackColor(), forms::vbButtonFace) << i;
    EXPECT_EQ(box.Font, (forms::Font{.Name = "宋体", .Size = 12, .Charset = 134})) << i;
    EXPECT_FALSE(box.Enabled()) << i;
  }
  EXPECT_EQ(Contact().Label1.Font.Size, 14.25);
}

TEST_F(MainWindowTest, TheUpdateCheckReadsTheProductPage) {
  const fs::path site = machine_.Root() / "site";
  fs::create_directories(site);
  qortest::LocalWebServer server(site);
  ASSERT_GT(server.Port(), 0);
  SetAddress("ReachabilityHost", "127.0.0.1");
  SetAddress("ProductPage", server.Address("version.html"));
  auto check = [&](const char* page) {
    std::ofstream(site / "version.html", std::ios::binary | std::ios::trunc) << page;
    qor::setup::ShowGeneralPage();
    General().Label15.Click.Raise();
  };
  check("<p>最新版本：<font color=FF0000>  4.1 </font></p>");  // blanks before the number go first
  EXPECT_TRUE(Contact().Visible());
  EXPECT_EQ(Contact().Label1.Left(), 300);
  EXPECT_NE(Contact().Label1.Caption(), "关注公众号，回复“1”获实时帮助");
  EXPECT_TRUE(TimedBoxes().empty());
  check("<p>最新版本：<font color=FF0000>4.0</font></p>");
  check("<p>版本：<font color=FF0000>4.0</font></p>");
  SetAddress("ReachabilityHost", "no-such-host.invalid");
  check("");
  EXPECT_EQ(TimedBoxes(), (std::vector<std::string>{"Morvel工具箱: 已经是最新版本", "Morvel工具箱: 网络繁忙，请稍后再试",
                                                    "Morvel工具箱: 网络繁忙或未联网，请稍后再试"}));
}

// A product page sent small that inflates to 256 MiB is read only up to the check's limit: memory
// stays small, and the check says the network is busy rather than reading the version on it.
TEST_F(MainWindowTest, AProductPageInflatingPastTheLimitIsReadNoFurther) {
  const fs::path site = machine_.Root() / "site";
  fs::create_directories(site);
  ASSERT_TRUE(qortest::WriteInflatingPage(site / "version.gz", "<p>最新版本：<font color=FF0000>4.0</font></p>", 256));
  qortest::LocalWebServer server(site);
  ASSERT_GT(server.Port(), 0);
  SetAddress("ReachabilityHost", "127.0.0.1");
  SetAddress("ProductPage", server.Address("version.gz"));
  qor::setup::ShowGeneralPage();
  const qortest::PeakMemory peak;
  General().Label15.Click.Raise();
  EXPECT_LT(peak.RiseKiB(), 32 * 1024);
  EXPECT_EQ(TimedBoxes(), (std::vector<std::string>{"Morvel工具箱: 网络繁忙，请稍后再试"}));
}

}  // namespace
}  // namespace setuptest
