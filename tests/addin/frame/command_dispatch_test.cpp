// The plain-button commands, the favourite entries and the host event sink, in process; the record
// store's routines are stand-ins that note their calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_dispatch.h"
#include "addin/frame/pending_calls.h"
#include "addin/frame/qor_tool.h"
#include "addin/frame/ribbon_xml.h"
#include "addin/frame/xl_events.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/print/printers.h"
#include "platform/system/keys.h"
#include "platform/system/shell.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/shape.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/tool_fixture.h"

namespace {

std::vector<std::string> calls;

// Each N gives a separate function without parameters, so ten routines can be told apart in the
// log: Note<3> appends "openInputTemplateList". The order of the names must match the numbers used
// in the fixture's constructor, and N must stay within 0 to 9.
template <int N>
void Note() {
  static const char* const names[] = {"saveColumnWidths",       "showTableStructureSetup", "saveSheetAsInputTemplate",
                                      "openInputTemplateList",  "openInputRuleSetup",      "openDirectoryList",
                                      "browseRecordFiles",      "saveSheetAsOutputTemplate", "openOutputTemplateList",
                                      "openOutputRuleSetup"};
  calls.push_back(names[N]);
}
// Mode and key go into one entry, so a single comparison covers both: mode 2 with key 键A is logged
// as "save 2 键A".
void NoteSave(std::int16_t mode, const std::string& key) { calls.push_back("save " + std::to_string(mode) + " " + key); }
// The entry holds row, column and value in that order; the worksheet is left out. A change in B3
// to 12.5 reads "check 3 2 12.5".
void NoteCheck(xl::Worksheet&, long row, int column, const std::string& value) {
  calls.push_back("check " + std::to_string(row) + " " + std::to_string(column) + " " + value);
}

class CommandDispatchTest : public qortest::ToolOnWorkbookTest {
 protected:
  CommandDispatchTest() {
    qor::State().EventsSuspended = false;
    qor::State().ValidationOn = false;
    qor::State().KanbanOn = false;
    // openTableOnSheet and the two column-width routines are not set here; the tests that need
    // them hand over their own.
    qor::pending::RecordStoreCommands store;
    store.saveColumnWidths = &Note<0>;
    store.showTableStructureSetup = &Note<1>;
    store.saveSheetAsInputTemplate = &Note<2>;
    store.openInputTemplateList = &Note<3>;
    store.openInputRuleSetup = &Note<4>;
    store.openDirectoryList = &Note<5>;
    store.browseRecordFiles = &Note<6>;
    store.saveSheetAsOutputTemplate = &Note<7>;
    store.openOutputTemplateList = &Note<8>;
    store.openOutputRuleSetup = &Note<9>;
    store.saveSheetToDatabase = &NoteSave;
    store.checkChangedCell = &NoteCheck;
    qor::pending::SetRecordStoreCommands(store);
    calls.clear();
  }
  ~CommandDispatchTest() override {
    qor::pending::SetRecordStoreCommands({});
    qor::State().EventsSuspended = false;
    qor::State().ValidationOn = false;
  }
  // Goes through mybuttons, the callback that the ribbon XML names in onAction, so the gate, the
  // Ctrl handling and the refresh are tested along with the command.
  void Click(const std::string& id, const std::string& tag = "") { tool->mybuttons(xl::RibbonControl(id, tag)); }
  // Looked up afresh on each call, so it follows the active workbook and needs one to be open.
  // Worksheets count from 1.
  xl::Worksheet& Sheet() { return host.ActiveWorkbook()->WorksheetAt(1); }
};

TEST_F(CommandDispatchTest, RecordStoreButtonsReachTheirRoutinesAndRefresh) {
  const std::pair<const char*, const char*> cases[] = {
      {"Button401", "saveColumnWidths"},          {"Button521", "showTableStructureSetup"},
      {"Button531", "saveSheetAsInputTemplate"},  {"Button532", "openInputTemplateList"},
      {"Button533", "openInputRuleSetup"},        {"Button553", "openDirectoryList"},
      {"Button555", "browseRecordFiles"},         {"Button5621", "saveSheetAsOutputTemplate"},
      {"Button5622", "openOutputTemplateList"},   {"Button5623", "openOutputRuleSetup"},
  };
  for (const auto& [id, routine] : cases) {
    calls.clear();
    ribbon.all = 0;
    Click(id);
    EXPECT_EQ(calls, std::vector<std::string>{routine}) << id;
    EXPECT_EQ(ribbon.all, 1) << id;
  }
}

// The gate has to come before everything else a click can do. Even an id that no command knows
// gets the notice, which shows that the gate does not depend on the lookup of the command.
TEST_F(CommandDispatchTest, ARefusedGateRunsNothingAndRefreshesNothing) {
  host.ActiveWorkbook()->Close();  // no workbook open: the gate refuses every button
  // With Ctrl held a click may open a help article instead of running the command, so the refusal
  // is checked on both paths.
  for (bool ctrl : {false, true}) {
    sys::SetCtrlHeld(ctrl);
    for (const char* id : {"Button401", "Button13", "Button512", "Button71", "Button91", "ButtonUnknown"}) {
      calls.clear();
      ribbon.all = 0;
      // The driver keeps the boxes of the whole test, so each click is measured against the count
      // before it. Asserting one more box also makes the following back() valid.
      const std::size_t boxes = driver.MessageBoxes().size();
      Click(id);
      EXPECT_TRUE(calls.empty()) << id;
      EXPECT_EQ(ribbon.all, 0) << id;
      ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1) << id;
      EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请先打开一个工作簿，再执行本命令") << id;
    }
  }
  EXPECT_TRUE(sys::RecordedShellCalls().empty());  // no article, no page opened
}

// Ctrl diverts a click only where the button has an article: Button401 has none and runs as usual,
// while Button531 has one and its routine is not called.
TEST_F(CommandDispatchTest, CtrlOnAButtonWithoutArticleRunsTheCommand) {
  sys::SetCtrlHeld(true);
  Click("Button401");
  EXPECT_EQ(calls, std::vector<std::string>{"saveColumnWidths"});
  EXPECT_EQ(ribbon.all, 1);
  calls.clear();
  ribbon.all = 0;
  Click("Button531");  // article 14, ends without refresh
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ribbon.all, 0);
}

// Saving picks a mode by the sheet's name. The three set-up sheets give modes 1 to 3 with the
// current key, and an ordinary sheet gives mode 4 with its own name as key, so 订单记录 logs "save 4
// 订单记录" although CurrentKey is 键A. Deleting on 项目明细规则 calls no routine here but empties the key;
// on 录入规则设置 it leaves the key alone.
TEST_F(CommandDispatchTest, RecordOperationGoesBySheetAndOperation) {
  struct Case {
    const char* operation;
    const char* sheet;
    const char* call;  // "" for none
    bool keyCleared;
  };
  const Case cases[] = {
      {"保存", "项目明细规则", "save 1 键A", false},
      {"保存", "录入规则设置", "save 2 键A", false},
      {"保存", "输出规则设置", "save 3 键A", false},
      {"保存", "订单记录", "save 4 订单记录", false},
      {"删除", "项目明细规则", "", true},
      {"删除", "录入规则设置", "", false},
      {"修改", "项目明细规则", "", false},
      {"其他", "订单记录", "", false},
  };
  for (const Case& c : cases) {
    calls.clear();
    ribbon.all = 0;
    Sheet().SetName(c.sheet);
    qor::State().RecordOperation = c.operation;
    // Set anew for each case, because the delete case empties it and the later cases expect to
    // find it unchanged.
    qor::State().CurrentKey = "键A";
    Click("Button512");
    // An empty call string becomes an empty vector, so the cases without a call also prove that
    // nothing was logged.
    EXPECT_EQ(calls, c.call[0] != 0 ? std::vector<std::string>{c.call} : std::vector<std::string>{})
        << c.operation << " " << c.sheet;
    EXPECT_EQ(qor::State().CurrentKey, c.keyCleared ? "" : "键A") << c.operation << " " << c.sheet;
    EXPECT_EQ(ribbon.all, 1);
  }
}

// A button's own check has three outcomes here: refused with a notice, refused silently, or
// passed. One refresh marks a passed check and none a refusal. The selection picture on a chart
// sheet is the silent refusal, with neither notice nor refresh.
TEST_F(CommandDispatchTest, SheetChecksRefuseWithTheirNoticeAndWithoutRefresh) {
  using Arrange = std::function<void(xl::Workbook&)>;
  const Arrange chartSheetActive = [](xl::Workbook& book) { book.AddChartSheet().Activate(); };
  const Arrange withShape = [](xl::Workbook& book) {
    book.WorksheetAt(1).Shapes().push_back(std::make_shared<xl::Shape>());
  };
  const Arrange protectedSheet = [](xl::Workbook& book) { book.WorksheetAt(1).Protect(); };
  // The chart sheet counts towards the two sheets the merge asks for: a workbook with one
  // worksheet and one chart sheet passes, one with a single sheet does not.
  const Arrange worksheetAndChart = [](xl::Workbook& book) { book.AddChartSheet(); };
  const Arrange asNew = [](xl::Workbook&) {};
  const forms::TimedBoxRequest noShapes{"当前工作表不包含图表/图片/形状", "导出提示", forms::vbOKOnly, 2500};
  const forms::TimedBoxRequest isProtected{"工作表保护，取消本次操作", "提示", forms::vbOKOnly, 2500};
  const forms::TimedBoxRequest oneSheet{"所选工作薄必须包含一个数据源工作表和一个模板工作表", "打开提示",
                                        forms::vbInformation, 2500};
  struct Case {
    const char* what;
    const char* id;
    Arrange arrange;
    std::optional<forms::TimedBoxRequest> notice;
    int refreshes;
  };
  const Case cases[] = {
      {"selection picture from a chart sheet", "Button436", chartSheetActive, std::nullopt, 0},
      {"selection picture from a worksheet", "Button436", asNew, std::nullopt, 1},
      {"shapes of a sheet without any", "Button437", asNew, noShapes, 0},
      {"shapes of a chart sheet", "Button437", chartSheetActive, noShapes, 0},
      {"shapes of a sheet with one", "Button437", withShape, std::nullopt, 1},
      {"restriction on a protected sheet", "Button482", protectedSheet, isProtected, 0},
      {"restriction on an open sheet", "Button482", asNew, std::nullopt, 1},
      {"merge with one sheet", "Button564", asNew, oneSheet, 0},
      {"merge with a worksheet and a chart sheet", "Button564", worksheetAndChart, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    // A new workbook for each case, so that a shape, a protection or a chart sheet from an earlier
    // case cannot decide this one.
    xl::Workbook& book = host.Workbooks().Add();
    c.arrange(book);
    const std::size_t boxes = driver.TimedBoxes().size();
    ribbon.all = 0;
    Click(c.id);
    if (c.notice) {
      ASSERT_EQ(driver.TimedBoxes().size(), boxes + 1) << c.what;
      EXPECT_EQ(driver.TimedBoxes().back(), *c.notice) << c.what;
    } else {
      EXPECT_EQ(driver.TimedBoxes().size(), boxes) << c.what;
    }
    EXPECT_EQ(ribbon.all, c.refreshes) << c.what;
  }
}

// Both lines are present as soon as the click returns, so the form was closed before the command
// went on to its refresh. The exact list also rules out any other form.
TEST_F(CommandDispatchTest, DisplaySettingsOpenModallyThenRefresh) {
  Click("Button402");
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"form Frm_sheetset shown", "form Frm_sheetset closed"}));
  EXPECT_EQ(ribbon.all, 1);
}

// Each case has its own printer list and its own host application. The notice names the printer in
// use after the dialog: the one picked, or after a cancel still the default one. With no printers
// there is neither dialog nor notice, yet the ribbon is refreshed in all three cases.
TEST_F(CommandDispatchTest, PrinterSetupShowsThePrinterInUseAfterTheDialog) {
  const auto notice = [](const std::string& name) {
    return forms::TimedBoxRequest{"活动打印机为：" + name, "Morvel工具箱", forms::vbOKOnly, 1500};
  };
  // One printer per line, with name, port and an optional default mark separated by tabs. Office
  // Laser is the default and so the printer in use until another is picked.
  const std::string twoPrinters = "Office Laser\tUSB001:\tdefault\n财务 打印机\tNe02:\n";
  struct Case {
    const char* what;
    std::string printers;
    const char* pick;  // "cancel", or nullptr when no dialog is expected
    std::optional<forms::TimedBoxRequest> notice;
  };
  const Case cases[] = {
      // the host writes "NAME 在 PORT": the name shown keeps the blank before "在"
      {"printer chosen", twoPrinters, "财务 打印机", notice("财务 打印机 ")},
      {"dialog cancelled", twoPrinters, "cancel", notice("Office Laser ")},
      {"no printers: no dialog, nothing to name", "# none\n", nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    // The stream is a temporary and closes at the end of this statement, so the list is completely
    // written before the new application is made.
    std::ofstream(print::PrinterListFile(), std::ios::binary) << c.printers;
    // A printer picked in one case would stay in use in a shared application, so each case starts
    // with a new one.
    xl::Application fresh;
    // The application asks for a printer through this hook, and the driver answers with the "pick"
    // step queued below.
    fresh.SetPrinterSetupHook([this](const xl::PrinterSetupRequest& r) {
      return driver.PickPrinter(forms::PrinterDialogRequest{r.title, r.printers, r.current});
    });
    // Without an open workbook the gate would refuse the click before the printer command ran.
    fresh.Workbooks().Add();
    qor::State().HostApplication = &fresh;
    if (c.pick != nullptr) driver.Queue(std::string("pick \"") + c.pick + "\"");
    const std::size_t boxes = driver.TimedBoxes().size();
    ribbon.all = 0;
    Click("Button334");
    if (c.notice) {
      ASSERT_EQ(driver.TimedBoxes().size(), boxes + 1) << c.what;
      EXPECT_EQ(driver.TimedBoxes().back(), *c.notice) << c.what;
    } else {
      EXPECT_EQ(driver.TimedBoxes().size(), boxes) << c.what;
    }
    EXPECT_EQ(ribbon.all, 1) << c.what;
    // A queued pick that is still waiting would mean that the dialog never opened.
    EXPECT_FALSE(driver.HasQueued()) << c.what;
    // fresh ends with this iteration, so the global pointer has to go back to the fixture's host
    // first.
    qor::State().HostApplication = &host;
  }
  EXPECT_TRUE(driver.Failures().empty());
}

// The answer OpenTableStub gives, set by each case: true when the table was put on a sheet, false
// when it was not.
bool tableShown = false;
// Notes in its entry whether events were suspended at the moment of the call, which cannot be seen
// once the click has returned.
bool OpenTableStub(const std::string& table) {
  calls.push_back("open " + table + (qor::State().EventsSuspended ? " (events suspended)" : ""));
  return tableShown;
}

// Opening is tried first, and the structure setup follows only when it returned false and the
// table is missing as well. A false with the table present is the user's own choice and ends
// there. Events must be suspended during the opening and back on afterwards, also when the data
// folder cannot be reached.
TEST_F(CommandDispatchTest, ItemDetailTableFallsBackToTheStructureSetupOnlyWithoutTable) {
  qor::pending::RecordStoreCommands store = qor::pending::RecordStore();
  store.openTableOnSheet = &OpenTableStub;
  qor::pending::SetRecordStoreCommands(store);
  struct Case {
    bool shown;
    bool tableExists;
    std::vector<std::string> calls;
  };
  const std::string open = "open 项目明细规则 (events suspended)";
  const Case cases[] = {
      {true, false, {open}},
      {false, true, {open}},  // the user kept the open sheet: nothing else
      {false, false, {open, "showTableStructureSetup"}},
  };
  for (const Case& c : cases) {
    db::Connection cn(qor::ConnectionString(qor::GetSystemDatabasePath()));
    // IF NOT EXISTS and IF EXISTS let each case bring about its own state whatever the system
    // database held before.
    cn.Execute(c.tableExists ? "CREATE TABLE IF NOT EXISTS 项目明细规则 (序号 INTEGER, 主键 VARCHAR(100))"
                             : "DROP TABLE IF EXISTS 项目明细规则");
    calls.clear();
    ribbon.all = 0;
    tableShown = c.shown;
    Click("Button522");
    EXPECT_EQ(calls, c.calls) << c.shown << c.tableExists;
    EXPECT_EQ(ribbon.all, 1);
    EXPECT_FALSE(qor::State().EventsSuspended);
  }
  // A data folder that cannot be reached is no missing table: it is named, and nothing is opened or
  // set up.
  const std::string gone = (machine.Root() / "gone").string();
  qor::RuntimeState().NetworkModeOn = true;
  qor::RuntimeState().DataFolderPath = gone;
  calls.clear();
  const std::size_t boxes = driver.MessageBoxes().size();
  Click("Button522");
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, qor::UnreachableDataText(gone, true));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// The two halves share their counters. After the failed start there are one notice and two shell
// calls, the attempt first and the folder second. The good start must leave the notice count at 1
// and bring the refreshes to 2; only the shell record is cleared in between.
TEST_F(CommandDispatchTest, SetUpCentreThatCannotStartOpensTheProgramFolder) {
  const std::string setup = (machine.Program() / "QORRepair").string();
  // Without the set-up program: the notice, then the program folder opened maximised.
  Click("Button14");
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text,
            "杀毒软件禁止设置程序(QORRepair.exe)自动打开\r\r请手动打开设置程序或将程序添加到杀毒软件白名单中");
  EXPECT_EQ(driver.TimedBoxes()[0].title, "打开提示");
  EXPECT_EQ(driver.TimedBoxes()[0].style, forms::vbInformation);
  auto shell = sys::RecordedShellCalls();
  ASSERT_EQ(shell.size(), 2u);
  EXPECT_EQ(shell[0].verb, "run");
  EXPECT_EQ(shell[0].target, setup);
  EXPECT_EQ(shell[1].verb, "Open");
  EXPECT_EQ(shell[1].target, machine.Program().string());
  EXPECT_EQ(shell[1].style, sys::WindowStyle::MaximizedFocus);
  EXPECT_EQ(ribbon.all, 1);

  // With it: started, nothing else.
  std::ofstream(setup) << "#!/bin/sh\n";
  // The file needs the execute permission too; a file that is merely there could not be started.
  std::filesystem::permissions(setup, std::filesystem::perms::owner_all);
  sys::ClearRecordedShellCalls();
  Click("Button14");
  EXPECT_EQ(driver.TimedBoxes().size(), 1u);
  shell = sys::RecordedShellCalls();
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(shell[0].target, setup);
  EXPECT_EQ(ribbon.all, 2);
}

TEST_F(CommandDispatchTest, TitlePrintingRefreshesTheRibbonOnlyAfterAPassedPrinterCheck) {
  for (const bool passed : {false, true}) {
    qor::pending::PrintCommands commands;
    // The routine's result stands for the printer check. The unary plus turns each lambda into a
    // plain function pointer, so both arms have the same type.
    commands.showPrintTitle = passed ? +[] { return true; } : +[] { return false; };
    qor::pending::SetPrintCommands(commands);
    ribbon.all = 0;
    Click("Button34");
    EXPECT_EQ(ribbon.all, passed ? 1 : 0);
  }
  // The fixture's destructor empties only the record store's set, so the print commands are taken
  // back here.
  qor::pending::SetPrintCommands({});
}

TEST_F(CommandDispatchTest, UnknownIdOnlyRefreshesAndAiButtonsOpenTheirPages) {
  Click("Button9999");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ribbon.all, 1);
  Click("Button91");
  std::vector<sys::ShellCall> shell = sys::RecordedShellCalls();
  ASSERT_FALSE(shell.empty());
  EXPECT_EQ(shell.front().target, "https://chat.deepseek.com/");
}

// Collects the ids from the generated ribbon XML, so a new button joins the listing by itself. The
// list is printed and not asserted; only the two buttons named at the end can fail the test.
TEST_F(CommandDispatchTest, EveryRibbonButtonWithoutCommandIsListed) {
  const std::string xml = qor::BuildRibbonXml();
  // Matches an opening tag that has attributes, up to the first ">", so it relies on no attribute
  // value containing that character.
  const std::regex element(R"(<[A-Za-z]+\s[^>]*>)");
  // The delimiter x is needed because the pattern itself contains a parenthesis followed by a
  // quote, which would end a plain raw string. The word boundary keeps out attributes whose names
  // merely end in "id".
  const std::regex id(R"x(\bid="([^"]+)")x");
  std::string missing;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it) {
    // Kept in a named string because the match results point into it and are read further down.
    const std::string tag = it->str();
    std::smatch m;
    if (tag.find("onAction=\"mybuttons\"") == std::string::npos || !std::regex_search(tag, m, id)) continue;
    if (!qor::ButtonTargetBuilt(m[1].str())) missing += " " + m[1].str();
  }
  std::cout << "buttons without a command:" << missing << "\n";
  EXPECT_TRUE(qor::ButtonTargetBuilt("Button512"));
  // Their own checks are built, their windows are still to come.
  EXPECT_TRUE(qor::HasButtonCommand("Button437"));
  EXPECT_FALSE(qor::ButtonTargetBuilt("Button437"));
}

// The wording for a missing target depends on its name: without an extension it is reported as a
// folder, with one as a file. So dir.v2 gets the file notice, as a.txt does. An address is not
// looked up on disk; it reaches the shell unchanged as a single target, semicolon and blank
// included. None of the four refreshes the ribbon.
TEST_F(CommandDispatchTest, FavouritesReportMissingTargetsAndHandAddressesToTheShell) {
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "qor-no-such-folder";
  struct Case {
    std::string tag;
    std::string notice;  // "" when the target is opened
  };
  const Case cases[] = {
      {missing.string(), "【" + missing.string() + "】不存在"},
      {(missing / "a.txt").string(), "文件【" + (missing / "a.txt").string() + "】不存在"},
      {(missing / "dir.v2").string(), "文件【" + (missing / "dir.v2").string() + "】不存在"},
      {"https://example.com/a;rm -rf x", ""},
  };
  for (const Case& c : cases) {
    const std::size_t boxes = driver.TimedBoxes().size();
    sys::ClearRecordedShellCalls();
    tool->scjbtn_Click(xl::RibbonControl("fav1", c.tag));
    if (c.notice.empty()) {
      EXPECT_EQ(driver.TimedBoxes().size(), boxes) << c.tag;
      std::vector<sys::ShellCall> shell = sys::RecordedShellCalls();
      ASSERT_FALSE(shell.empty()) << c.tag;
      EXPECT_EQ(shell.front().target, c.tag);
    } else {
      ASSERT_EQ(driver.TimedBoxes().size(), boxes + 1) << c.tag;
      EXPECT_EQ(driver.TimedBoxes().back().text, c.notice);
      EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 3000);
      EXPECT_TRUE(sys::RecordedShellCalls().empty()) << c.tag;
    }
  }
  EXPECT_EQ(ribbon.all, 0);
}

// The check runs when validation is on, events are not suspended and the change is one cell with a
// value. The first case meets all of these, and each later case breaks just one. B3 arrives as row
// 3, column 2.
TEST_F(CommandDispatchTest, SheetChangeHandsOneTypedCellToTheRecordCheck) {
  qor::XLEvents events(&host);
  xl::Worksheet& sheet = Sheet();
  sheet.Cells(3, 2).SetValue(vb::Variant(std::string("12.5")));
  sheet.Cells(4, 2).SetValue(vb::Variant(std::string("7")));
  struct Case {
    bool validation;
    bool suspended;
    const char* range;
    const char* call;
  };
  const Case cases[] = {
      {true, false, "B3", "check 3 2 12.5"},
      {false, false, "B3", ""},
      {true, true, "B3", ""},
      {true, false, "B3:B4", ""},
      {true, false, "C9", ""},  // empty cell
  };
  for (const Case& c : cases) {
    calls.clear();
    qor::State().ValidationOn = c.validation;
    qor::State().EventsSuspended = c.suspended;
    events.SheetChange(sheet, sheet.Range(c.range));
    EXPECT_EQ(calls, c.call[0] != 0 ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.range;
  }
  qor::State().EventsSuspended = false;
}

// The same two events are sent twice. Suspended, they leave the refresh count at 0; afterwards the
// pair brings it to 2. The cancel flag passes through both closings and must still be false.
TEST_F(CommandDispatchTest, SuspendedEventsDoNothingAndCloseIsNeverCancelled) {
  qor::XLEvents events(&host);
  bool cancel = false;
  qor::State().EventsSuspended = true;
  events.SheetActivate(Sheet());
  events.WorkbookBeforeClose(*host.ActiveWorkbook(), cancel);
  EXPECT_EQ(ribbon.all, 0);
  qor::State().EventsSuspended = false;
  events.SheetActivate(Sheet());
  events.WorkbookBeforeClose(*host.ActiveWorkbook(), cancel);
  EXPECT_EQ(ribbon.all, 2);
  EXPECT_FALSE(cancel);
}

// Gridlines serve as the probe: the stored display turns them off and each case turns them on
// first, so finding them off means that the display was applied. That takes Kanban mode, the
// all-sheets setting and a worksheet together. On a chart sheet that same combination ends before
// the refresh, while outside Kanban mode a chart sheet is refreshed like any other.
TEST_F(CommandDispatchTest, SheetActivationAppliesTheStoredDisplayOnlyForAllSheetsInKanbanMode) {
  qor::AccessIniFile("write", qor::SettingsFile(), "sheetset", "checkvalue", "0111001111110");  // no gridlines
  // The sink applies the stored display when it is made, also while events are suspended.
  qor::State().EventsSuspended = true;
  qor::XLEvents events(&host);
  EXPECT_FALSE(host.ActiveWindow().DisplayGridlines());
  qor::State().EventsSuspended = false;

  xl::ChartSheet& chart = host.ActiveWorkbook()->AddChartSheet();
  struct Case {
    bool kanban;
    const char* allSheets;
    bool chartActive;
    bool applied;
    int refreshes;
  };
  const Case cases[] = {
      {false, "1", false, false, 1},
      {true, "0", false, false, 1},
      {true, "1", false, true, 1},
      {true, "1", true, false, 0},  // a chart sheet: nothing, not even the refresh
      {false, "1", true, false, 1},
  };
  // The host raises the activation; the set-up and the look back happen with events suspended.
  auto quietly = [](auto step) {
    qor::State().EventsSuspended = true;
    step();
    qor::State().EventsSuspended = false;
  };
  for (const Case& c : cases) {
    qor::State().KanbanOn = c.kanban;
    qor::AccessIniFile("write", qor::SettingsFile(), "sheetset", "allsheetset", c.allSheets);
    quietly([&] {
      Sheet().Activate();
      host.ActiveWindow().SetDisplayGridlines(true);
      if (!c.chartActive) chart.Activate();  // so that the worksheet's activation is a change
    });
    ribbon.all = 0;
    (c.chartActive ? static_cast<xl::Sheet&>(chart) : Sheet()).Activate();
    // Read before the worksheet is brought back, so that the count belongs to the tested
    // activation alone.
    const int refreshes = ribbon.all;
    // Gridlines are read from the active window, so the worksheet has to be in front again after a
    // chart case. With events suspended this step applies no display itself.
    quietly([&] { Sheet().Activate(); });
    EXPECT_EQ(host.ActiveWindow().DisplayGridlines(), !c.applied) << c.kanban << c.allSheets << c.chartActive;
    EXPECT_EQ(refreshes, c.refreshes) << c.kanban << c.allSheets << c.chartActive;
  }
  // The fixture's destructor leaves this flag alone, so it is cleared here.
  qor::State().KanbanOn = false;
}

}  // namespace

namespace {

std::vector<std::string> widthCalls;
// Logs the workbook and sheet asked for. The content of the returned array does not matter, since
// ApplyWidths ignores it.
vb::Variant SavedWidths(const std::string& book, const std::string& sheet) {
  widthCalls.push_back("get " + book + " " + sheet);
  return vb::Variant(vb::Array(0, 0));
}
void ApplyWidths(xl::Worksheet& sheet, const vb::Variant&) { widthCalls.push_back("apply " + sheet.Name()); }

// The saved widths are asked for with both sheet names, but they are applied, and the ribbon
// refreshed, only where the system database has a table named like the sheet. For 没有此表 the log
// therefore ends after the "get" entry.
TEST_F(CommandDispatchTest, WorkbookOpenAppliesWidthsOnlyForASheetWithItsTable) {
  // Starts from an empty set, so the width routines are the only ones filled in; the fixture's
  // destructor takes them back.
  qor::pending::RecordStoreCommands store;
  store.getSavedColumnWidths = &SavedWidths;
  store.applySavedColumnWidths = &ApplyWidths;
  qor::pending::SetRecordStoreCommands(store);
  {
    // The inner block closes this connection before the event handler looks for the table.
    db::Connection cn(qor::ConnectionString(qor::GetSystemDatabasePath()));
    cn.Execute("CREATE TABLE 宽度测试表 (名称 TEXT)");
  }
  qor::XLEvents events(&host);
  xl::Workbook& book = *host.ActiveWorkbook();
  const std::pair<const char*, bool> cases[] = {{"宽度测试表", true}, {"没有此表", false}};
  for (const auto& [name, applied] : cases) {
    widthCalls.clear();
    ribbon.all = 0;
    Sheet().SetName(name);
    events.WorkbookOpen(book);
    std::vector<std::string> expected{"get " + book.Name() + " " + name};
    if (applied) expected.push_back(std::string("apply ") + name);
    EXPECT_EQ(widthCalls, expected) << name;
    EXPECT_EQ(ribbon.all, applied ? 1 : 0) << name;
  }
}

}  // namespace
