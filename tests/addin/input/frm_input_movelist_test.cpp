// The dynamic-list set-up dialog: the rules that tie its option boxes together, the range pickers
// with their checks, 确定 appending a definition row to the sheet 动态下拉列表 (or refusing it), the
// stored definitions loaded again and the two switches written as they are clicked.
#include "addin/input/frm_input_movelist.h"

#include <functional>
#include <optional>

#include "addin/input/dynamic_list_settings.h"
#include "addin/input/frm_input_set.h"
#include "addin/input/frm_input_simplelist.h"
#include "common/data_files_reach.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

constexpr long kRed = 255;

class MoveListTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    xl::Worksheet& source = Book().AddWorksheet();
    source.SetName("来源");
    const char* rows[][3] = {{"浙江", "江苏", "x"}, {"杭州", "南京", "y"}, {"宁波", "苏州", "z"}};
    for (long r = 0; r < 3; ++r)
      for (long c = 0; c < 3; ++c) source.Cells(r + 1, c + 1).SetValue(vb::Variant(rows[r][c]));
    Main().Activate();
  }
  // A multi-column base-data table listed by its first item row (序号 ending in 0001).
  void ListedBaseDataTable(const std::string& table, const std::vector<std::string>& aliases) {
    BaseDataTable(table, aliases);
    Sql("UPDATE 项目明细规则 SET 序号 = 10000 + 序号 WHERE 主键 = '" + table + "'");
  }
  void TearDown() override {
    Dialog().Unload();
    qor::State().NetworkModeOn = false;
    InputTest::TearDown();
  }
  qor::Frm_input_movelist& Dialog() { return forms::DefaultInstance<qor::Frm_input_movelist>(); }
  // Button464, then the steps acted on the dialog in turn while it stays open: a step's range
  // answers queued, its actions run, then its check.
  using Check = std::function<void(qor::Frm_input_movelist&)>;
  struct Step {
    std::string actions;
    std::vector<std::string> ranges;
    Check check;
  };
  void Steps(const std::vector<Step>& steps) {
    std::size_t next = 0, checked = 0;
    driver.whenFormWaits = [&](const std::string&) -> std::optional<std::string> {
      if (next > 0 && checked < next) {
        if (steps[next - 1].check) steps[next - 1].check(Dialog());
        checked = next;
      }
      if (next == steps.size()) return std::nullopt;
      const Step& step = steps[next++];
      for (const std::string& range : step.ranges) driver.QueueInput(range);
      return step.actions;
    };
    qor::OpenDynamicListSetup();
    driver.whenFormWaits = nullptr;
    ExpectNoFailures();
    EXPECT_EQ(next, steps.size());
    // the last step's check runs unless that step closed the dialog
    EXPECT_EQ(checked + (steps.back().check ? 0 : 1), steps.size());
  }
  // The dialog shown modeless, for acting on it step by step.
  qor::Frm_input_movelist& Shown() {
    Dialog().Show();
    return Dialog();
  }
  void Do(const std::string& actions, const std::vector<std::string>& ranges = {}) {
    for (const std::string& range : ranges) driver.QueueInput(range);
    Act("Frm_input_movelist", actions);
    ExpectNoFailures();
  }
  xl::Worksheet& Definitions() { return Book().WorksheetNamed("动态下拉列表"); }
  // Columns A to H of a row of the sheet 动态下拉列表, joined by "|".
  std::string SheetRow(long row) {
    std::string text;
    for (long c = 1; c <= 8; ++c) text += (c > 1 ? "|" : "") + Definitions().Cells(row, c).Text();
    return text;
  }
  std::string Options() {
    qor::Frm_input_movelist& f = Dialog();
    std::string flags;
    for (const forms::CheckBox* box : {&f.Check1[0], &f.Check1[1], &f.Check2[0], &f.Check2[1], &f.Check2[2],
                                       &f.Check3[0], &f.Check3[1], &f.Check7})
      flags += std::to_string(box->Value());
    return flags;
  }
};

TEST_F(MoveListTest, TheBoxesFollowModeAndSourceAndOpenFromTheLastChoice) {
  ListedBaseDataTable("地区", {"省", "市", "区"});
  struct Case {
    const char* clicks;
    int titles;
    bool titlesEnabled;
    int horizontal;
    bool horizontalEnabled;
    bool tables;
  } cases[] = {
      {"", 1, false, 0, true, false},                                 // A, cell range
      {"tick Check2(1); tick Check3(1)", 1, false, 1, true, true},    // A, base data
      {"tick Check1(1)", 0, true, 1, false, false},                   // B, cell range
      {"tick Check1(1); tick Check3(1)", 0, false, 1, false, true},   // B, base data
      {"tick Check1(1); tick Check3(1); tick Check1(0)", 1, false, 0, true, true},  // back to A
  };
  for (const Case& c : cases) {
    qor::Frm_input_movelist& f = Shown();
    if (*c.clicks) Do(c.clicks);
    EXPECT_EQ(f.Check2[0].Value(), c.titles) << c.clicks;
    EXPECT_EQ(f.Check2[0].Enabled(), c.titlesEnabled) << c.clicks;
    EXPECT_EQ(f.Check2[1].Value(), c.horizontal) << c.clicks;
    EXPECT_EQ(f.Check2[1].Enabled(), c.horizontalEnabled) << c.clicks;
    EXPECT_EQ(f.List1.Visible(), c.tables) << c.clicks;
    EXPECT_EQ(f.Check2[2].Enabled(), f.Check1[1].Value() == forms::vbChecked) << c.clicks;
    EXPECT_NE(f.Check1[0].Value(), f.Check1[1].Value()) << c.clicks;
    EXPECT_NE(f.Check3[0].Value(), f.Check3[1].Value()) << c.clicks;
    if (c.tables) {
      EXPECT_EQ(f.List1.List(0), "地区");
    }
    f.Unload();
  }
  // mode B with a cell range: 数据包含标题 may be ticked, and the next run of the rules unticks it
  qor::Frm_input_movelist& f = Shown();
  Do("tick Check1(1); tick Check2(0)");
  EXPECT_EQ(f.Check2[0].Value(), forms::vbChecked);
  Do("tick Check3(1)");
  EXPECT_EQ(f.Check2[0].Value(), forms::vbUnchecked);
  f.Unload();

  // the last choice; a missing value or one of another length than 8 opens with "10100100"
  for (const char* saved : {"", "01011101", "1010010", "101001001"}) {
    if (*saved) qor::WriteDynamicListChoice(saved);
    Shown();
    EXPECT_EQ(Options(), std::string(*saved && std::string(saved).size() == 8 ? saved : "10100100")) << saved;
    Dialog().Unload();
  }
}

TEST_F(MoveListTest, SwitchesAreWrittenAtEveryClickAndWhenTheOpeningSetsThem) {
  Ini("movelist", "movelistcheck", "1");
  qor::Frm_input_movelist& f = Shown();
  EXPECT_EQ(f.Check6.Value(), forms::vbChecked);
  EXPECT_EQ(f.Check4.Value(), forms::vbChecked);
  EXPECT_EQ(IniRead("movelist", "moveremind"), "1");  // the default, written back by the opening
  Do("untick Check6; untick Check4");
  EXPECT_EQ(IniRead("movelist", "movelistcheck"), "0");
  EXPECT_EQ(IniRead("movelist", "moveremind"), "0");
  Do("tick Check6");
  EXPECT_EQ(IniRead("movelist", "movelistcheck"), "1");
}

TEST_F(MoveListTest, OkRefusesEmptyBoxesAndWrongShapesAndAppendsValidDefinitions) {
  const std::string row = "|10100100|Sheet1|Sheet1!$A$2:$A$3|来源!$A$1:$B$3|来源||" + Book().Name();
  ListedBaseDataTable("地区", {"省", "市", "区"});
  Steps({
      // base data without a table chosen: the empty source turns red, nothing is written
      {"tick Check3(1); click Command2(1)", {},
       [](auto& f) { EXPECT_EQ(f.Text1[0].BackColor(), kRed); }},
      // a source but no fill area; choosing the source gave the box its colour back
      {"tick Check3(0); click Command1(0); click Command2(1)", {"来源!$A$1:$B$3"},
       [](auto& f) {
         EXPECT_EQ(f.Text1[0].BackColor(), forms::vbWindowBackground);
         EXPECT_EQ(f.Text1[1].BackColor(), kRed);
       }},
      // mode A horizontal with three columns: the picker and 确定 both refuse the shape
      {"tick Check2(1); click Command1(1); click Command2(1)", {"Sheet1!$A$2:$C$5"},
       [&](auto& f) {
         EXPECT_EQ(f.Text1[1].Text(), "Sheet1!$A$2:$C$5");
         EXPECT_EQ(TimedTexts(), "模式A水平放置，列数必须为2列|模式A水平放置，列数必须为2列");
         EXPECT_EQ(Definitions().Cells(2, 2).Text(), "");
         EXPECT_EQ(qor::ReadDynamicListChoice(), "10110100");  // kept all the same
       }},
      // a valid definition lands in row 2 (A left to the save); a second 确定 appends an equal row
      {"untick Check2(1); click Command1(1); click Command2(1); click Command2(1)", {"Sheet1!$A$2:$A$3"},
       [&](auto&) {
         EXPECT_EQ(SheetRow(2), row);
         EXPECT_EQ(SheetRow(3), row);
       }},
      // mode B from a base-data table: its name in F, E empty; the option string keeps its leading zero
      {"tick Check1(1); tick Check3(1); pick List1 地区; dblclick List1; click Command1(1); click Command2(1)",
       {"Sheet1!$D$2:$F$20"},
       [&](auto&) { EXPECT_EQ(SheetRow(4), "|01010010|Sheet1|Sheet1!$D$2:$F$20||地区||" + Book().Name()); }},
  });
}

TEST_F(MoveListTest, TheChoiceIsKeptWhenTheNetworkRightsRefuse) {
  // Connected to a data folder that can be reached (here the program folder) without the right to save.
  qor::State().NetworkModeOn = true;
  qor::RuntimeState().DataFolderPath = machine.Program().string();
  qor::State().NetworkRights = "110111";
  Steps({{"tick Check7; click Command1(0); click Command1(1); click Command2(1)",
          {"来源!$A$1:$B$3", "Sheet1!$A$2:$A$3"},
          [&](auto&) {
            EXPECT_EQ(TimedTexts(), "权限限制，联网电脑无操作权限");
            EXPECT_EQ(qor::ReadDynamicListChoice(), "10100101");
            const xl::Sheet* sheet = Book().FindSheet("动态下拉列表");
            EXPECT_TRUE(sheet == nullptr || Definitions().Cells(2, 2).Text().empty());
          }}});
}

// A network data folder gone away is named by each list set-up of the ribbon (动态下拉列表, 实时录入设置,
// 简单下拉列表) before a table is opened or a dialog shown, never taken for lists not defined yet.
TEST_F(MoveListTest, TheListSetUpsNameAFolderThatCannotBeReachedBeforeAnyDialog) {
  const std::string gone = (machine.Root() / "share").string();
  qor::State().NetworkModeOn = true;
  qor::RuntimeState().DataFolderPath = gone;
  const struct {
    const char* name;
    void (*open)();
  } setUps[] = {{"动态下拉列表", qor::OpenDynamicListSetup},
                {"实时录入设置", qor::ShowInputSettings},
                {"简单下拉列表", qor::ShowSimpleListSetup}};
  for (const auto& setUp : setUps) {
    SCOPED_TRACE(setUp.name);
    const std::size_t sheets = Book().Sheets().size(), told = driver.MessageBoxes().size();
    bool shown = false;
    driver.whenFormWaits = [&](const std::string&) -> std::optional<std::string> {
      shown = true;
      return std::nullopt;
    };
    setUp.open();
    driver.whenFormWaits = nullptr;
    ASSERT_EQ(driver.MessageBoxes().size(), told + 1);
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, qor::UnreachableDataText(gone, true));
    EXPECT_FALSE(shown);
    EXPECT_EQ(Book().Sheets().size(), sheets);
  }
}

TEST_F(MoveListTest, LevelPickersCheckTheirAreasAndJoinTheFillArea) {
  Steps({
      {"tick Check1(1); tick Check2(2)", {},
       [](auto& f) {
         EXPECT_TRUE(f.Picture2.Visible());
         EXPECT_FALSE(f.Command1[1].Enabled());
       }},
      // level 3 while level 2 is empty
      {"click Text2(0); click Text2(2)", {"Sheet1!$A$2", "Sheet1!$C$2:$C$9"},
       [&](auto& f) {
         EXPECT_EQ(TimedTexts(), "请先填写上级填写区域");
         EXPECT_EQ(f.Text2[1].BackColor(), kRed);
         EXPECT_EQ(f.Text2[2].Text(), "");
       }},
      // a single-cell level 1: a later level takes the first cell picked
      {"click Text2(1)", {"Sheet1!$B$5:$B$9"},
       [](auto& f) {
         EXPECT_EQ(f.Text2[1].Text(), "Sheet1!$B$5");
         EXPECT_EQ(f.Text2[1].BackColor(), forms::vbWindowBackground);
         EXPECT_EQ(f.Text1[1].Text(), "Sheet1!$A$2,Sheet1!$B$5");
       }},
      // otherwise the rows of level 1 in the column picked
      {"click Text2(0); click Text2(1); click Text2(2); click Text2(3)",
       {"Sheet1!$A$2:$A$20", "Sheet1!$B$7:$B$8", "Sheet1!$C$1", "Sheet1!$D$4:$D$30"},
       [](auto& f) {
         EXPECT_EQ(f.Text2[1].Text(), "Sheet1!$B$2:$B$20");
         EXPECT_EQ(f.Text1[1].Text(),
                   "Sheet1!$A$2:$A$20,Sheet1!$B$2:$B$20,Sheet1!$C$2:$C$20,Sheet1!$D$2:$D$20");
       }},
      // refused areas: several columns, several areas; a cancelled box changes nothing
      {"click Text2(2); click Text2(3); click Text2(1)", {"Sheet1!$C$2:$D$3", "Sheet1!$C$2,Sheet1!$E$2"},
       [&](auto& f) {
         EXPECT_EQ(TimedTexts(), "请先填写上级填写区域|多级下拉列表，填写区列数必须为1列|当前选区为多选区，不支持");
         EXPECT_EQ(f.Text2[2].Text(), "");
         EXPECT_EQ(f.Text2[3].Text(), "");
         EXPECT_EQ(f.Text2[1].Text(), "Sheet1!$B$2:$B$20");
       }},
      // a mode-B source of three columns hides and empties levels 4 and 5
      {"click Text2(2); click Text2(3); click Command1(0)", {"Sheet1!$C$2", "Sheet1!$D$2", "来源!$A$1:$C$3"},
       [](auto& f) {
         EXPECT_TRUE(f.Text2[2].Visible());
         EXPECT_EQ(f.Text2[2].Text(), "Sheet1!$C$2:$C$20");
         EXPECT_FALSE(f.Text2[3].Visible());
         EXPECT_FALSE(f.Label2[4].Visible());
         EXPECT_EQ(f.Text2[3].Text(), "");
       }},
      // ticking 多级区域设置 again shows all five rows
      {"untick Check2(2); tick Check2(2)", {}, [](auto& f) { EXPECT_TRUE(f.Text2[4].Visible()); }},
  });
}

TEST_F(MoveListTest, AreasOfAnotherWorkbookAreRefused) {
  xl::Workbook& main = Book();
  app.Workbooks().Add().SetName("Book 2.xlsx");
  main.Activate();
  Steps({{"click Command1(1); click Command1(1)", {"'[Book 2.xlsx]Sheet1'!$A$1:$A$2", "Sheet1!$A$1:$A$3,Sheet1!$C$1"},
          [](auto& f) { EXPECT_EQ(f.Text1[1].Text(), ""); }},
         {"tick Check1(1); tick Check2(2); click Text2(0); click Text2(0)",
          {"Sheet1!$A$2:$A$9", "[Book 2.xlsx]Sheet1!$A$2"},
          [&](auto& f) {
            EXPECT_EQ(f.Text2[0].Text(), "Sheet1!$A$2:$A$9");
            EXPECT_EQ(TimedTexts(), "不支持放置到其它文档|请在多级填写区设置|不支持放置到其它文档");
          }}});
}

TEST_F(MoveListTest, StoredDefinitionsAreListedAndLoaded) {
  // the values are bound: a sheet name with an apostrophe finds its definition
  Sql("INSERT INTO 动态下拉列表 (序号, 下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
      "(1, '01011010', 'O''Neil', 'O''Neil!$A$2,O''Neil!$B$2', '', '地区', '', 'a.xlsx'),"
      "(2, '10110100', 'Sheet1', 'Sheet1!$A$2:$B$9', '来源!$A$1:$B$3', '来源', '', 'b.xlsx');");
  Steps({
      {"tick Check5", {},
       [](auto& f) {
         EXPECT_EQ(f.Height(), 8160);
         EXPECT_EQ(f.List2.Items(), (std::vector<std::string>{"O'Neil!$A$2,O'Neil!$B$2", "Sheet1!$A$2:$B$9"}));
       }},
      {"pick List2 O'Neil!$A$2,O'Neil!$B$2; dblclick List2", {},
       [&](auto& f) {
         EXPECT_EQ(Options(), "01011010");
         EXPECT_EQ(f.Text1[1].Text(), "O'Neil!$A$2,O'Neil!$B$2");
         EXPECT_EQ(f.Text1[0].Text(), "地区");
       }},
      // from mode B back to a horizontal mode-A definition: every box as stored
      {"pick List2 Sheet1!$A$2:$B$9; dblclick List2", {},
       [&](auto& f) {
         EXPECT_EQ(Options(), "10110100");
         EXPECT_EQ(f.Text1[0].Text(), "来源!$A$1:$B$3");
       }},
      {"untick Check5", {},
       [](auto& f) {
         EXPECT_EQ(f.Height(), 5870);
         EXPECT_EQ(f.List2.ListCount(), 0);
         f.Left = 1200;
         f.Top = 900;
       }},
      // 关闭 keeps the place
      {"click Command2(2)", {}, nullptr},
  });
  EXPECT_EQ(IniRead("movelist", "inputleft"), "1200");
  EXPECT_EQ(IniRead("movelist", "inputtop"), "900");
}

}  // namespace
