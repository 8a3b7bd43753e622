// The add-in class in process: connection, ribbon load, the work-area window and its start-up
// timer, the dispatch by name.
#include <gtest/gtest.h>

#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/frame/display_modes.h"
#include "addin/frame/qor_tool.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_calls.h"
#include "addin/system/system_calls.h"
#include "common/registry_access.h"
#include "common/settings_file.h"
#include "platform/forms/desktop.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "tests/addin/frame/counting_ribbon.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qor::QORTool;
using qor::State;

using qortest::FileBytes;

// A ribbon that only counts invalidations.
using qortest::CountingRibbon;

// Drives the add-in without a real host: Connect joins a model Application to a new QORTool, and
// TearDown parts them. A test that connects more than once has to disconnect, release and clear
// tool in between, because Connect overwrites the pointer without releasing the earlier object.
class AddinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetUiDriver(&driver);
    qor::InstallKanbanCalls();
    qor::InstallSystemCalls();
  }
  void TearDown() override {
    // A null tool means the test has already let its add-in go, so it is not disconnected or
    // released twice.
    if (tool) {
      tool->AddinInstance_OnDisconnection();
      tool->Release();
    }
    // The driver is a member of the fixture and dies with it, so the global pointer to it must be
    // cleared first. The colours are process-wide too and would otherwise carry over into the next
    // test.
    forms::SetUiDriver(nullptr);
    forms::ResetSysColors();
  }
  QORTool& Connect(xl::HostKind kind, int version) {
    // Assigning app destroys the earlier Application, so an earlier add-in must be disconnected
    // before this line runs.
    app = std::make_unique<xl::Application>(kind, version);
    tool = new QORTool();
    tool->AddinInstance_OnConnection(app.get());
    return *tool;
  }
  // Declared first, so it is built before the driver, the application and the ribbon, and
  // destroyed after them.
  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  std::unique_ptr<xl::Application> app;
  // Held as a plain pointer because it is given up through Release() and not by delete.
  QORTool* tool = nullptr;
  // Shared by all rounds of a test; its counter runs on across connections unless a test sets it
  // to 0.
  CountingRibbon ribbon;
};

TEST_F(AddinTest, ConnectionFixesTheHostNameAndResetsOnlyItsOwnFields) {
  // The fields are seeded against the expected outcome, so that a reset shows. RecordOperation and
  // CurrentKey are the counterpart: the connection must leave them as they are.
  State().RecordOperation = "查询";
  State().CurrentKey = "材料";
  State().NetworkModeOn = true;
  State().BatchPrintOn = true;
  State().EventsSuspended = false;
  Connect(xl::HostKind::Excel, 16);
  EXPECT_EQ(State().HostName, "Excel");
  EXPECT_EQ(State().HostApplication, app.get());
  EXPECT_TRUE(State().EventsSuspended);
  EXPECT_FALSE(State().NetworkModeOn);
  // The network flag is checked through RuntimeState() as well, since code that reads it there
  // must see the same reset.
  EXPECT_FALSE(qor::RuntimeState().NetworkModeOn);
  EXPECT_FALSE(State().BatchPrintOn);
  EXPECT_EQ(State().RecordOperation, "查询");
  EXPECT_EQ(State().CurrentKey, "材料");
  EXPECT_NE(State().EventSink, nullptr);
  // Both pointers must be null after this, because the next Connect destroys the Application they
  // belonged to.
  tool->AddinInstance_OnDisconnection();
  EXPECT_EQ(State().HostApplication, nullptr);
  EXPECT_EQ(State().EventSink, nullptr);
  tool->Release();
  tool = nullptr;

  // A second connection in the same process must set the host name anew and not keep "Excel".
  Connect(xl::HostKind::Wps, 12);
  EXPECT_EQ(State().HostName, "WPS");
}

// Covers the lower-case side: a folder named "wps-home" must not turn an Excel host into WPS. The
// folder is set before Connect because the connection fixes the name.
TEST_F(AddinTest, OnlyUpperCaseWpsInTheHostFolderMakesAWpsHost) {
  sys::SetMachineFolder(machine.Root() / "wps-home");
  Connect(xl::HostKind::Excel, 16);
  EXPECT_EQ(State().HostName, "Excel");
}

// The first test gets an event sink with version 16; at version 11 the pointer stays null and both
// values read back as Empty.
TEST_F(AddinTest, VersionElevenGetsNeitherEventSinkNorRegistryValues) {
  Connect(xl::HostKind::Excel, 11);
  EXPECT_EQ(State().EventSink, nullptr);
  EXPECT_TRUE(qor::ReadSettingsRegistryValue("XLVersion").IsEmpty());
  EXPECT_TRUE(qor::ReadSettingsRegistryValue("pathget").IsEmpty());
}

TEST_F(AddinTest, RibbonLoadSetsTheGroupsFromTheStoredFlags) {
  // The stored text holds one character per group. In "101" the first turns mail on, the second
  // leaves print off and the third turns tool on; groups past the end of the text are off. In
  // "0x11111111" the "0" and the "x" leave mail and print off. Without a value the defaults apply,
  // with save and ai off.
  struct Case {
    const char* stored;  // nullptr: no value
    bool mail, print, tool, favorites, help, save, ai, data;
  } cases[] = {
      {nullptr, true, true, true, true, true, false, false, true},
      {"1", true, false, false, false, false, false, false, false},
      {"101", true, false, true, false, false, false, false, false},
      {"0x11111111", false, false, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    // The case without a value has to come first: a stored text stays in the settings file for the
    // rounds after it.
    if (c.stored) qor::AccessIniFile("write", qor::SettingsFile(), "menuset", "optvalue", c.stored);
    QORTool& t = Connect(xl::HostKind::Excel, 16);
    t.rxiRibbonUI_onLoad(&ribbon);
    EXPECT_EQ(t.bMail, c.mail) << (c.stored ? c.stored : "none");
    EXPECT_EQ(t.bPrint, c.print) << (c.stored ? c.stored : "none");
    EXPECT_EQ(t.bTool, c.tool) << (c.stored ? c.stored : "none");
    EXPECT_EQ(t.bFavorites, c.favorites) << (c.stored ? c.stored : "none");
    EXPECT_EQ(t.bhelp, c.help) << (c.stored ? c.stored : "none");
    EXPECT_EQ(t.bSave, c.save) << (c.stored ? c.stored : "none");
    EXPECT_EQ(t.bAI, c.ai) << (c.stored ? c.stored : "none");
    EXPECT_EQ(t.bData, c.data) << (c.stored ? c.stored : "none");
    tool->AddinInstance_OnDisconnection();
    tool->Release();
    tool = nullptr;
  }
}

TEST_F(AddinTest, RibbonLoadReadsValidationAndEyeCareAndShowsTheWorkAreaOffScreen) {
  // Set to true so that the later check proves that the ribbon load switches it off.
  State().KanbanOn = true;
  // The validation value and the window colour are read during the ribbon load, so both must be in
  // place before it. The colour decides the pressed state of the eye-care button.
  qor::WriteSettingsRegistryValue("Excelopencheck", vb::Variant(1), qor::REG_DWORD);
  forms::SetSysColor(forms::COLOR_WINDOW, 13625803);
  QORTool& t = Connect(xl::HostKind::Excel, 16);
  t.rxiRibbonUI_onLoad(&ribbon);
  EXPECT_TRUE(State().ValidationOn);
  EXPECT_TRUE(t.togetege_Pressed);
  EXPECT_FALSE(State().KanbanOn);
  EXPECT_EQ(State().RibbonUi, &ribbon);
  qor::Frm_workarea& w = qor::Frm_workarea::Instance();
  EXPECT_TRUE(w.Loaded());
  // The window is loaded but lies far outside the screen: it has to exist, since its timers do the
  // delayed work, without being seen.
  EXPECT_EQ(w.Left(), -5000);
  EXPECT_EQ(w.Top(), -5000);
  EXPECT_EQ(w.Width(), 480 + 230);
  EXPECT_FALSE(w.ShowInTaskbar());
  t.AddinInstance_OnDisconnection();
  // The reference taken before the disconnection is still used here; the disconnection must have
  // unloaded the window.
  EXPECT_FALSE(w.Loaded());
}

// The fields that live with the work-area window start empty with each of its loads: after the
// add-in is switched off and on again in one host session, the start-up login is asked for again
// and no classification, path or version stamp of the earlier session is served.
TEST_F(AddinTest, ReconnectingEmptiesTheFieldsOfTheWorkAreaWindow) {
  QORTool& first = Connect(xl::HostKind::Excel, 16);
  first.rxiRibbonUI_onLoad(&ribbon);
  // Filled after the first load, so that only the second load can be what empties them.
  State().LoginPassed = "1";
  State().SystemFormStartPage = "2";
  State().Classified = {"K", 7};
  qor::RuntimeState().RecordDatabasePath = "/old/Data.db";
  qor::RuntimeState().VersionStampCache = "3";
  tool->AddinInstance_OnDisconnection();
  tool->Release();
  tool = nullptr;

  // The new add-in object alone would prove little, as the state outlives it; the checks look at
  // the shared state after the second ribbon load.
  QORTool& second = Connect(xl::HostKind::Excel, 16);
  second.rxiRibbonUI_onLoad(&ribbon);
  EXPECT_EQ(State().LoginPassed, "");
  EXPECT_EQ(State().SystemFormStartPage, "");
  EXPECT_EQ(State().Classified.ClassifiedSheetName, "");
  EXPECT_EQ(State().Classified.ClassifiedSheetKind, 0);
  EXPECT_EQ(qor::RuntimeState().RecordDatabasePath, "");
  EXPECT_EQ(qor::RuntimeState().VersionStampCache, "");
}

// The start-up timer in Excel: 100 ms after ribbon load the manifest is checked once.
TEST_F(AddinTest, StartupTimerChecksTheManifestOnceAfterAHundredMilliseconds) {
  // Three starting points: a manifest without the token is rewritten, one with it stays the same
  // byte for byte, and a missing one is not created.
  struct Case {
    const char* name;
    std::optional<std::string> manifest;  // nullopt: no file
    bool rewritten;
  } cases[] = {
      {"without token", std::string("<?xml version=\"1.0\"?>\r\n<assembly>\r\n</assembly>"), true},
      {"with token",
       std::string("<assembly>\r\n  <x publicKeyToken=\"6595b64144ccf1df\"/>\r\n</assembly>\r\n"), false},
      {"none", std::nullopt, false},
  };
  for (const Case& c : cases) {
    QORTool& t = Connect(xl::HostKind::Excel, 16);
    fs::path folder = app->Path();
    fs::create_directories(folder);
    fs::path manifest = folder / "excel.exe.manifest";
    // Both files are removed in each round. The manifest of the round before would spoil the case
    // without a file, and the "no" that a rewrite leaves in the settings file would spoil the
    // later check for an empty entry.
    fs::remove(manifest);
    fs::remove(qor::SettingsFile());
    // Binary mode keeps the line ends as given, which the byte comparisons below rely on.
    if (c.manifest) std::ofstream(manifest, std::ios::binary) << *c.manifest;
    t.rxiRibbonUI_onLoad(&ribbon);
    // The clock is moved by hand, so nothing really waits: at 99 ms the file must be untouched,
    // and the next millisecond fires the timer.
    sys::Clock::Instance().Advance(99);
    if (c.manifest) {
      EXPECT_EQ(FileBytes(manifest), *c.manifest) << c.name;
    }
    sys::Clock::Instance().Advance(1);
    if (!c.manifest) {
      EXPECT_FALSE(fs::exists(manifest)) << c.name;
    } else if (c.rewritten) {
      std::string text = FileBytes(manifest);
      EXPECT_NE(text.find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos) << c.name;
      EXPECT_NE(text.find("<description>Microsoft Excel</description>"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(FileBytes(manifest), *c.manifest) << c.name;
    }
    // The entry becomes "no" only after a rewrite; in the other two cases it reads as an empty
    // text.
    EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "Serial", "manifest", "")),
              c.rewritten ? "no" : "")
        << c.name;
    // The normal display afterwards: the ribbon was refreshed and the kanban is off.
    EXPECT_FALSE(State().KanbanOn) << c.name;
    EXPECT_TRUE(app->DisplayFormulaBar()) << c.name;
    EXPECT_FALSE(app->DisplayFullScreen()) << c.name;
    // The count is taken after the timer has fired. If it fired again within the next 1000 ms, its
    // refresh would raise the count.
    int refreshes = ribbon.all;
    sys::Clock::Instance().Advance(1000);
    EXPECT_EQ(ribbon.all, refreshes) << c.name << ": the timer fired again";
    tool->AddinInstance_OnDisconnection();
    tool->Release();
    tool = nullptr;
  }
}

// The host's folder may be one others write to: the manifest is rewritten into a new file beside it,
// never through a link left at the name it was once written aside under.
TEST_F(AddinTest, TheManifestIsRewrittenThroughNoLinkLeftBesideIt) {
  QORTool& t = Connect(xl::HostKind::Excel, 16);
  const fs::path folder = app->Path();
  fs::create_directories(folder);
  // The link's target lies outside the host's folder, so a write that follows the link would show
  // up as a changed mine.txt.
  const fs::path manifest = folder / "excel.exe.manifest", mine = folder.parent_path() / "mine.txt";
  std::ofstream(manifest, std::ios::binary) << "<?xml version=\"1.0\"?>\r\n<assembly>\r\n</assembly>";
  std::ofstream(mine, std::ios::binary) << "the person's own text";
  // Set before the ribbon load, so the link is already there when the timer rewrites the manifest
  // at 100 ms.
  fs::create_symlink(mine, folder / "excel.exe.manifest.new");
  t.rxiRibbonUI_onLoad(&ribbon);
  sys::Clock::Instance().Advance(100);
  EXPECT_EQ(FileBytes(mine), "the person's own text");
  EXPECT_NE(FileBytes(manifest).find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos);
  // The manifest must end as a regular file; moving the link itself into its place would pass
  // neither this check nor the one before.
  EXPECT_FALSE(fs::is_symlink(manifest));
  tool->AddinInstance_OnDisconnection();
  tool->Release();
  tool = nullptr;
}

TEST_F(AddinTest, StartupTimerInWpsAddsABlankWorkbookOnlyWhenAskedAndNoneIsOpen) {
  // A workbook is added only if both settings are 1 and none is open. In the last case the count
  // of 1 is the workbook opened by the test; a wrongly added one would make it 2.
  struct Case {
    int loadBehavior, wpsmbopen;
    bool workbookOpen;
    long expectedWorkbooks;
  } cases[] = {{1, 1, false, 1}, {1, 0, false, 0}, {0, 1, false, 0}, {1, 1, true, 1}};
  for (const Case& c : cases) {
    // Both values are written in every round, so none is left over from the case before.
    qor::WriteSettingsRegistryValues({{"LoadBehavior", vb::Variant(c.loadBehavior), qor::REG_DWORD},
                                      {"wpsmbopen", vb::Variant(c.wpsmbopen), qor::REG_DWORD}});
    QORTool& t = Connect(xl::HostKind::Wps, 12);
    // Opened before the ribbon load, so that the timer finds it.
    if (c.workbookOpen) app->Workbooks().Add();
    t.rxiRibbonUI_onLoad(&ribbon);
    sys::Clock::Instance().Advance(100);
    EXPECT_EQ(app->Workbooks().Count(), c.expectedWorkbooks)
        << c.loadBehavior << c.wpsmbopen << c.workbookOpen;
    tool->AddinInstance_OnDisconnection();
    tool->Release();
    tool = nullptr;
  }
}

// The kanban toggle's timer: 50 ms after the toggle, once, with the state of the last toggle.
TEST_F(AddinTest, ToggleTimerSwitchesTheDisplayOnceFiftyMillisecondsLater) {
  QORTool& t = Connect(xl::HostKind::Excel, 16);
  t.rxiRibbonUI_onLoad(&ribbon);
  // Lets the start-up timer fire first; otherwise its return to the normal display would fall into
  // the measured time.
  sys::Clock::Instance().Advance(100);  // the start-up chores
  qor::Frm_workarea& w = qor::Frm_workarea::Instance();
  State().KanbanOn = false;
  w.Timer1.Enabled = true;  // first toggle: off
  sys::Clock::Instance().Advance(20);
  State().KanbanOn = true;  // second toggle within 50 ms: on
  // Switching the timer off and on restarts its interval. The second toggle comes at 20 ms, so the
  // switch is due at 70 ms, and the first toggle's 50 ms mark passes without effect.
  w.Timer1.Enabled = false;
  w.Timer1.Enabled = true;
  // This reaches 69 ms after the first toggle, one short of the due time.
  sys::Clock::Instance().Advance(49);
  EXPECT_FALSE(app->DisplayFullScreen());
  sys::Clock::Instance().Advance(1);
  EXPECT_TRUE(app->DisplayFullScreen());
  EXPECT_TRUE(w.Topmost());
  // Entry 0 carries the check mark because the last toggle turned the kanban on; entry 3 must have
  // lost it or never had it.
  EXPECT_TRUE(w.menu_screen(0).Checked());
  EXPECT_FALSE(w.menu_screen(3).Checked());
  // Full screen is taken back by hand, so a second run of the timer would be seen switching it on
  // again.
  app->SetDisplayFullScreen(false);
  sys::Clock::Instance().Advance(500);
  EXPECT_FALSE(app->DisplayFullScreen()) << "the timer ran again";
}

TEST_F(AddinTest, DisplayModesSwitchTheHostWindowAndTouchTheRibbonOnlyInExcel) {
  // Mode 0 is full screen; modes 1 and 2 hide the bars with the ribbon collapsed or open; mode 3
  // is the normal display. Mode 4 stands for an unknown number and must change nothing. The WPS
  // rows keep the ribbon as it was, without keys or refreshes.
  struct Case {
    xl::HostKind host;
    int mode;
    bool collapsedBefore;
    bool fullScreen, bars, kanban, collapsedAfter;
    // Keys are sent only when the ribbon has to change: mode 1 sends one from an open ribbon and
    // none from a collapsed one.
    std::size_t keys;
    int refreshes;
  } cases[] = {
      {xl::HostKind::Excel, 0, false, true, false, true, false, 0, 0},
      {xl::HostKind::Excel, 1, false, false, false, true, true, 1, 0},
      {xl::HostKind::Excel, 1, true, false, false, true, true, 0, 0},
      {xl::HostKind::Excel, 2, true, false, false, true, false, 1, 0},
      {xl::HostKind::Excel, 3, false, false, true, false, false, 0, 1},
      {xl::HostKind::Excel, 3, true, false, true, false, false, 1, 1},
      {xl::HostKind::Wps, 1, false, false, false, true, false, 0, 0},
      {xl::HostKind::Wps, 3, true, false, true, false, true, 0, 0},
      {xl::HostKind::Excel, 4, false, false, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string label = std::to_string(static_cast<int>(c.host)) + " mode " + std::to_string(c.mode);
    Connect(c.host, 16);
    // The ribbon is set directly instead of through the ribbon load, so neither the work-area
    // window nor its timers take part.
    State().RibbonUi = &ribbon;
    State().KanbanOn = false;
    // The ribbon is shared by all rounds, so its counter starts again at 0 for each.
    ribbon.all = 0;
    app->SetRibbonCollapsed(c.collapsedBefore);
    qor::SetHostDisplayMode(c.mode);
    EXPECT_EQ(app->DisplayFullScreen(), c.fullScreen) << label;
    EXPECT_EQ(app->DisplayFormulaBar(), c.bars) << label;
    EXPECT_EQ(app->DisplayStatusBar(), c.bars) << label;
    EXPECT_EQ(State().KanbanOn, c.kanban) << label;
    EXPECT_EQ(app->RibbonCollapsed(), c.collapsedAfter) << label;
    EXPECT_EQ(app->SentKeys().size(), c.keys) << label;
    EXPECT_EQ(ribbon.all, c.refreshes) << label;
    // Screen updating and events must be on when the call returns, whatever the mode or host.
    EXPECT_TRUE(app->ScreenUpdating()) << label;
    EXPECT_TRUE(app->EnableEvents()) << label;
    tool->AddinInstance_OnDisconnection();
    tool->Release();
    tool = nullptr;
  }
}

TEST_F(AddinTest, AnswersEveryCallbackAndPropertyByName) {
  QORTool& t = Connect(xl::HostKind::Excel, 16);
  // Callbacks and properties are mixed, as HasMember answers for both. The spelling is part of the
  // contract: toggleget_Pressed and togetege_Pressed are two separate names, and renaming either
  // breaks its lookup.
  const char* names[] = {
      "IRibbonExtensibility_GetCustomUI", "GetImage", "mybuttons", "scjbtn_Click", "rxiRibbonUI_onLoad",
      "SampleGroup4_getLabel", "SampleGroup5_getLabel", "rxmSepAuthors71", "groupGetVisible",
      "button_change", "Combo510_getText", "Combo510_Change", "Combo510GetItemLabel",
      "Combo510GetItemCount", "Combo511_getText", "Combo511GetLabel", "Combo511GetItemLabel",
      "Combo511GetItemCount", "Combo511_Change", "getPressed", "mychecks", "dropDown1_Index",
      "dropDown1_click", "toggleButtons", "toggleget_Pressed", "bMail", "bPrint", "bTool",
      "bFavorites", "bhelp", "togetege_Pressed", "bData", "bSave", "bAI", "comBo_change",
      "hiderow_Pressed"};
  for (const char* name : names) EXPECT_TRUE(t.HasMember(name)) << name;
  EXPECT_FALSE(t.HasMember("Nothing"));

  // A put through the dispatch must reach the C++ member itself, and a get must read the same
  // value back.
  xl::DispatchCall put;
  put.args = {vb::Variant(true)};
  vb::Variant result;
  ASSERT_TRUE(t.Invoke("bAI", xl::InvokeKind::PropertyPut, put, result));
  EXPECT_TRUE(t.bAI);
  xl::DispatchCall get;
  ASSERT_TRUE(t.Invoke("bAI", xl::InvokeKind::PropertyGet, get, result));
  EXPECT_EQ(result, vb::Variant(true));
  // An unknown name is answered with false and not with an exception.
  EXPECT_FALSE(t.Invoke("Nothing", xl::InvokeKind::Method, get, result));
  // onLoad through the dispatch reaches the member with the ribbon.
  xl::DispatchCall load;
  // The ribbon travels in its own field of the call and not among args.
  load.ribbon = &ribbon;
  ASSERT_TRUE(t.Invoke("rxiRibbonUI_onLoad", xl::InvokeKind::Method, load, result));
  EXPECT_EQ(State().RibbonUi, &ribbon);
}

}  // namespace
