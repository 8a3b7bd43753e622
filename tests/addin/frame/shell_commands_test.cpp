// The small shell, help, update and set-up commands, on a temporary machine with the shell in
// recording mode and a web server on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "common/open_in_shell.h"
#include "addin/frame/shell_commands.h"
#include "addin/system/system_calls.h"
#include "common/registry_access.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/local_web_server.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;

// Parent folders come first because an ofstream does not create them and would fail without a
// word. An existing file is replaced, which the tests use to change a page or workbook between two
// calls. The stream is a temporary, so the file is closed before the function returns.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class ShellCommandsTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  // Declared after driver because it refers to it: members are built in this order and destroyed
  // in reverse, so the driver outlives its scope.
  forms::ScopedUiDriver scope{driver};

  // The recorded calls live outside the fixture, so they are cleared here; otherwise a test that
  // counts calls could see those of the test before it.
  ShellCommandsTest() {
    qor::InstallSystemCalls();
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
  }
  ~ShellCommandsTest() override {
    sys::SetShellRecording(false);
    // Some tests store the address of a local xl::Application here. That object is gone once the
    // test body ends, so the pointer must not reach the next test.
    qor::State().HostApplication = nullptr;
  }

  // A web address setting of this machine.
  void SetAddress(const std::string& name, const std::string& value) {
    qor::AccessIniFile("write", machine.Machine() / "QORTools.ini", "web", name, value);
  }
  // Returns copies of the form lines since the start of the test, not since the last call. A
  // caller interested in one step has to compare with an earlier count.
  std::vector<std::string> FormLines() const {
    std::vector<std::string> lines;
    for (const auto& l : driver.Lines())
      if (l.rfind("form ", 0) == 0) lines.push_back(l);
    return lines;
  }
};

// The product page names a version after its two markers; the program is version 4.0.
TEST_F(ShellCommandsTest, UpdateCheckTellsOfANewerVersionOnlyAndAlwaysOpensTheSupportPage) {
  struct Case {
    const char* name;
    const char* page;      // nullptr: no server answers
    bool notice;
  };
  // "same" and "older" pin the comparison as strictly greater than 4.0, and "no marker" shows that
  // even 9.9 does not count when the first marker is absent.
  const Case cases[] = {
      {"newer", "<p>最新版本：<font color=FF0000>4.1</font></p>", true},
      {"same", "<p>最新版本：<font color=FF0000>4.0</font></p>", false},
      {"older", "<p>最新版本：<font color=FF0000>3.9</font></p>", false},
      {"no marker", "<p>版本：<font color=FF0000>9.9</font></p>", false},
      {"no number", "<p>最新版本：<font color=FF0000>新版</font></p>", false},
      {"blanks before", "<p>最新版本：<font color=FF0000> 4.1</font></p>", false},  // " 4." reads as 4
      {"unreachable", nullptr, false},
  };
  fs::path site = machine.Root() / "site";
  qortest::LocalWebServer server(site);
  ASSERT_GT(server.Port(), 0);
  const std::string support = "https://support.example.com/help page?a=1&b=2;c";
  SetAddress("OnlineSupportPage", support);
  // The check gives up silently when this host does not answer, so it must be reachable for the
  // page itself to decide each case.
  SetAddress("ReachabilityHost", "127.0.0.1");
  for (const Case& c : cases) {
    sys::ClearRecordedShellCalls();
    // The driver keeps its boxes and form lines across the loop, so each case is measured by
    // difference; only the shell calls are cleared.
    std::size_t boxesBefore = driver.TimedBoxes().size();
    std::size_t formsBefore = FormLines().size();
    if (c.page != nullptr) {
      WriteFile(site / "version.html", c.page);
      SetAddress("ProductPage", server.Address("version.html"));
    } else {
      // Only the product page fails here: the reachability host still answers, so this covers a
      // lost page, not a lost network.
      SetAddress("ProductPage", "http://127.0.0.1:" + std::to_string(qortest::LocalWebServer::UnusedPort()) + "/v.html");
    }
    qor::OpenOnlineSupport();

    std::size_t boxes = driver.TimedBoxes().size() - boxesBefore;
    if (c.notice) {
      ASSERT_EQ(boxes, 1u) << c.name;
      const auto& box = driver.TimedBoxes().back();
      EXPECT_EQ(box.title, "程序更新提醒");
      EXPECT_EQ(box.style, 0);
      EXPECT_EQ(box.milliseconds, 2500);
      EXPECT_NE(box.text.find("\r\r按提示下载最新版本"), std::string::npos);
      std::vector<std::string> all = FormLines();
      // Skips the lines of earlier cases: with formsBefore at 0, the two lines added by "newer"
      // are the whole slice.
      std::vector<std::string> forms(all.begin() + static_cast<long>(formsBefore), all.end());
      EXPECT_EQ(forms, (std::vector<std::string>{"form Frm_Author shown", "form Frm_Author closed"}));
    } else {
      EXPECT_EQ(boxes, 0u) << c.name;
      EXPECT_EQ(FormLines().size(), formsBefore) << c.name;
    }
    // The support page goes to the shell whole, blanks, "&" and ";" included.
    auto calls = sys::RecordedShellCalls();
    // Exactly one call also means that the address opened at the first try; a refused target would
    // add a second, "run" entry for the file manager.
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].verb, "");
    EXPECT_EQ(calls[0].target, support);
  }
}

// A product page sent small that inflates to 256 MiB (naming a newer version first) is read only up
// to the check's limit: memory stays small and the check, failing, says nothing.
TEST_F(ShellCommandsTest, UpdateCheckReadsAnInflatingPageNoFurtherThanItsLimit) {
  const fs::path site = machine.Root() / "site";
  fs::create_directories(site);
  // The newer version stands at the very start, so a check that used the part it had read would
  // show a box. The silence below therefore proves that reaching the limit fails the whole check.
  ASSERT_TRUE(qortest::WriteInflatingPage(site / "version.gz", "<p>最新版本：<font color=FF0000>4.1</font></p>", 256));
  qortest::LocalWebServer server(site);
  ASSERT_GT(server.Port(), 0);
  SetAddress("ReachabilityHost", "127.0.0.1");
  SetAddress("ProductPage", server.Address("version.gz"));
  // Taken after the page is written and the server is up, so that their memory does not count
  // towards the rise.
  const qortest::PeakMemory peak;
  qor::CheckForNewVersion();
  // 32 * 1024 KiB is 32 MiB, an eighth of the inflated page, so holding the whole page in memory
  // would fail here.
  EXPECT_LT(peak.RiseKiB(), 32 * 1024);
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(FormLines().empty());
}

TEST_F(ShellCommandsTest, UpdateCheckIsSilentWhenTheReachabilityHostDoesNotAnswer) {
  fs::path site = machine.Root() / "site";
  // 9.0 is newer than the program, so a box would appear if the check went on to the page despite
  // the unreachable host.
  WriteFile(site / "version.html", "最新版本<font color=FF0000>9.0");
  qortest::LocalWebServer server(site);
  SetAddress("ProductPage", server.Address("version.html"));
  // The .invalid ending is reserved and never resolves, so the outcome does not depend on the
  // network the test runs in.
  SetAddress("ReachabilityHost", "no-such-host.invalid");
  qor::CheckForNewVersion();
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(FormLines().empty());
}

TEST_F(ShellCommandsTest, OpenerHandsATargetItCannotOpenToTheFileManagerAsOneArgument) {
  const std::string target = (machine.Root() / "no such; folder && rm -rf x").string();
  qor::OpenInShell(target);
  auto calls = sys::RecordedShellCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].target, target);
  // As with ShellExecute, a result of 32 or less means failure; that is what sends the opener on
  // to its second call.
  EXPECT_LE(calls[0].result, 32);
  EXPECT_EQ(calls[1].verb, "run");
  // Two entries in argv: the blanks, ";" and "&&" stay inside the one path argument instead of
  // splitting it.
  EXPECT_EQ(calls[1].argv, (std::vector<std::string>{"xdg-open", target}));
}

TEST_F(ShellCommandsTest, LocalHelpNeedsItsFileInTheProgramFolder) {
  qor::OpenLocalHelp();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "help.chm不存在，请保证文件完整");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_TRUE(sys::RecordedShellCalls().empty());

  WriteFile(machine.Program() / "help.chm", "ITSF");
  qor::OpenLocalHelp();
  auto calls = sys::RecordedShellCalls();
  ASSERT_FALSE(calls.empty());
  // The opener may have recorded just the open call or a fallback run after it. The last entry is
  // checked either way: a run carries the path as its final argument, an open call as its target.
  EXPECT_EQ(calls.back().verb == "run" ? calls.back().argv.back() : calls.back().target,
            (machine.Program() / "help.chm").string());
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);  // opened: no further message
}

TEST_F(ShellCommandsTest, SetupCentreIsStartedFromTheProgramFolderAndTheRequestIdStored) {
  int request = 0;
  EXPECT_FALSE(qor::LaunchSetupCentre(request));  // no QORRepair in the program folder
  // The id is stored in both places although the launch failed. The defaults, -1 and an empty
  // string, differ from 0, so a value that was never written cannot pass for a stored one.
  EXPECT_EQ(vb::CLng(qor::ReadSettingsRegistryValue(qor::settings_value::QORid, vb::Variant(-1))), 0);
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", machine.Program() / "TimeData.db", "QORTools", "QORid", "")), "0");

  fs::path program = machine.Program() / "QORRepair";
  WriteFile(program, "#!/bin/sh\n");
  // A freshly written file normally has no execute permission, which starting it as a program
  // requires.
  fs::permissions(program, fs::perms::owner_all);
  sys::ClearRecordedShellCalls();
  EXPECT_TRUE(qor::LaunchSetupCentre(request));
  auto calls = sys::RecordedShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv, (std::vector<std::string>{program.string()}));  // no command line
}

TEST_F(ShellCommandsTest, TemplateListSheetKeepsColumnBOpenUnderProtection) {
  xl::Application app;
  qor::State().HostApplication = &app;
  app.Workbooks().Add();
  qor::ProtectSheetColumnB(false);
  xl::Worksheet* sheet = app.ActiveWorksheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->ProtectContents());
  // Cells are locked by default and the lock takes effect only under protection. B7 open with C7
  // still locked shows that the command released column B and not the whole sheet.
  EXPECT_FALSE(sheet->Range("B7").Locked());
  EXPECT_TRUE(sheet->Range("C7").Locked());
  EXPECT_TRUE(sheet->Protection().options.allowFormattingColumns);
  EXPECT_TRUE(sheet->Protection().options.allowFormattingRows);
}

TEST_F(ShellCommandsTest, CommentManagerRefusesAProtectedSheet) {
  xl::Application app;
  qor::State().HostApplication = &app;
  qor::ShowCommentManager();  // no workbook: nothing
  EXPECT_TRUE(driver.MessageBoxes().empty());
  app.Workbooks().Add();
  app.ActiveWorksheet()->Protect();
  qor::ShowCommentManager();
  // The call without a workbook left no box, so this one comes from the protected sheet alone.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "工作表已保护,本命令不能执行！");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, 64);
}

TEST_F(ShellCommandsTest, CompanionWorkbookIsCopiedIntoTheHostLibraryOnce) {
  xl::Application app;
  qor::State().HostApplication = &app;
  fs::path library = fs::path(app.Path()) / "library" / "Zedud.xlam";
  qor::EnsureHelperAddinInstalled();  // nothing to install: no file anywhere
  // Also proves that the library starts without a copy, so the file found after the next call was
  // put there by that call.
  EXPECT_FALSE(fs::exists(library));

  WriteFile(machine.Program() / "Zedud.xlam", "first");
  qor::EnsureHelperAddinInstalled();
  ASSERT_TRUE(fs::exists(library));
  // The differing text tells the two copies apart: "second" in the library would mean that the
  // existing file had been overwritten.
  WriteFile(machine.Program() / "Zedud.xlam", "second");
  qor::EnsureHelperAddinInstalled();  // the library copy is there: not copied again
  std::ifstream in(library);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "first");
}

}  // namespace
