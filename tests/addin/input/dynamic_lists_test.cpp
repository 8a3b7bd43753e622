// The dynamic drop-down lists: the two-level and multi-level builders over cell-range and
// base-data sources, the re-entry of filled level cells, and the selection-change step that tries
// a sheet's definitions in order behind the sheet's protection.
#include "addin/input/multi_level_list.h"
#include "addin/input/two_level_list.h"
#include "addin/input/dynamic_list_settings.h"
#include "common/db_access.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

class DynamicListTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    source = &Book().AddWorksheet();
    source->SetName("来源");
    Main().Activate();
    Ini("movelist", "moveremind", "1");
  }
  // A definition row of 动态下拉列表 for Sheet1 of the workbook.
  void Define(const std::string& flags, const std::string& area, const std::string& range,
              const std::string& sourceName, const std::string& workbook = "") {
    db::Connection cn(qor::ConnectionString(Base()));
    cn.Execute("INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) "
               "VALUES (?, 'Sheet1', ?, ?, ?, '', ?)",
               {flags, area, range, sourceName, workbook.empty() ? Book().Name() : workbook});
  }
  vb::Variant Definitions() {
    return qor::QueryTableRows(Base(), "", "动态下拉列表", Book().Name() + "|Sheet1");
  }
  // Fills the source sheet from its top left cell; "" leaves a cell blank, numbers stay numbers.
  void Source(const std::vector<std::vector<vb::Variant>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        if (!(rows[r][c].IsString() && rows[r][c].AsString().empty()))
          source->Cells(static_cast<long>(r) + 1, static_cast<long>(c) + 1).SetValue(rows[r][c]);
  }
  xl::Range Cell(const std::string& ref) { return Main().Range(ref); }
  void Put(const std::string& ref, const vb::Variant& v) { Cell(ref).SetValue(v); }
  // "list TEXT" (with " stop" when ShowError) or "none".
  std::string Rule(const std::string& ref) {
    const xl::ValidationRule* rule = xl::RuleAt(Main(), Cell(ref).Row(), Cell(ref).Column());
    if (rule == nullptr) return "none";
    return "list " + rule->formula1 + (rule->showError ? " stop" : "");
  }
  std::string Keys() {
    std::string out;
    for (const std::string& k : app.SentKeys()) out += k;
    return out;
  }
  int Questions() {
    int n = 0;
    for (const auto& box : driver.MessageBoxes()) n += box.request.prompt == "是否重新输入？";
    return n;
  }
  bool Vertical(const std::string& ref, long level) {
    return qor::ApplyTwoLevelListVertical(Cell(ref), level, 0, Definitions());
  }
  bool Multi(const std::string& ref, long level, std::int16_t index = 0) {
    return qor::ApplyMultiLevelList(Cell(ref), level, index, Definitions());
  }

  xl::Worksheet* source = nullptr;
};

TEST_F(DynamicListTest, TwoLevelVerticalListsFollowTheHeadingsOfTheSource) {
  Source({{"浙江", "江苏", "江苏", "", "上海", 12.0, "Abc"},
          {"杭州", "南京", "无锡", "", "浦东", "十二", "x"},
          {"宁波", "苏州", "", "", "", "", ""},
          {"", "南京", "", "", "", "", ""},
          {"", "", "", "", "", "", ""},
          {"", "", "", "", "", "", ""}});
  Define("10100100", "Sheet1!$A$2:$E$3", "来源!$A$1:$G$6", "来源");
  EXPECT_TRUE(Vertical("A2", 1));
  EXPECT_EQ(Rule("A2"), "list 浙江,江苏,上海,12,Abc");
  EXPECT_EQ(Keys(), "%{down}");
  EXPECT_FALSE(Vertical("A3", 2));  // A2 empty: nothing changes
  EXPECT_EQ(Rule("A3"), "none");
  Put("A2", vb::Variant("江苏"));
  EXPECT_TRUE(Vertical("A3", 2));
  EXPECT_EQ(Rule("A3"), "list 南京,苏州,");  // the first 江苏 only; blanks as one empty entry
  source->Range("B5").SetFormula("=\"\"");  // an empty text and an empty cell are one blank entry
  EXPECT_TRUE(Vertical("A3", 2));
  EXPECT_EQ(Rule("A3"), "list 南京,苏州,");
  Put("B2", vb::Variant(12.0));
  EXPECT_TRUE(Vertical("B3", 2));
  EXPECT_EQ(Rule("B3"), "list 十二,");
  Put("C2", vb::Variant("abc"));
  Cell("C3").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "旧");
  EXPECT_TRUE(Vertical("C3", 2));  // no heading matches abc: the old list goes, none comes
  EXPECT_EQ(Rule("C3"), "none");
  EXPECT_EQ(Keys(), "%{down}%{down}%{down}%{down}");
  EXPECT_EQ(Questions(), 0);
  qor::State().HostName = "WPS";
  EXPECT_TRUE(Vertical("D2", 1));
  EXPECT_EQ(Rule("D2"), "list 浙江,江苏,上海,12,Abc");
  EXPECT_EQ(Keys(), "%{down}%{down}%{down}%{down}");
}

TEST_F(DynamicListTest, FilledLevelCellsAreReenteredAsMoveremindSays) {
  Source({{"甲", "乙"}, {"一", "二"}});
  Define("10100100", "Sheet1!$A$2:$B$3", "来源!$A$1:$B$2", "来源");
  auto fill = [&] {
    Put("A2", vb::Variant("甲"));
    Put("A3", vb::Variant("一"));
    Cell("A3").Validation().Delete();
    Cell("A3").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "一");
  };
  fill();
  driver.QueueAnswer(forms::vbNo);
  EXPECT_TRUE(Vertical("A2", 1));
  EXPECT_EQ(Cell("A2").Text() + Cell("A3").Text() + Rule("A2") + Rule("A3"), "甲一nonelist 一 stop");
  driver.QueueAnswer(forms::vbYes);
  EXPECT_TRUE(Vertical("A2", 1));
  EXPECT_EQ(Cell("A2").Text() + Cell("A3").Text() + "|" + Rule("A2") + "|" + Rule("A3"), "|list 甲,乙|none");
  EXPECT_EQ(Questions(), 2);
  EXPECT_FALSE(qor::State().EventsSuspended);

  struct Case {
    const char* remind;
    int questions;
  } cases[] = {{"0", 0}, {"2", 0}, {"yes", 1}};
  for (const Case& c : cases) {
    fill();
    Ini("movelist", "moveremind", c.remind);
    const int before = Questions();
    if (c.questions > 0) driver.QueueAnswer(forms::vbYes);
    EXPECT_TRUE(Vertical("A2", 1));
    EXPECT_EQ(Questions() - before, c.questions) << c.remind;
    EXPECT_EQ(Cell("A2").Text() + Cell("A3").Text(), "") << c.remind;
  }
  // Without the question a filled level-2 cell keeps its value and gets its list rebuilt.
  Ini("movelist", "moveremind", "0");
  fill();
  EXPECT_TRUE(Vertical("A3", 2));
  EXPECT_EQ(Cell("A3").Text() + " " + Rule("A3"), "一 list 一");  // rebuilt: ShowError off
}

TEST_F(DynamicListTest, TwoLevelHorizontalFromABaseDataTableRefusesOtherEntries) {
  Sql("CREATE TABLE 城区 (城市 VARCHAR(50), 区县 VARCHAR(50));"
      "INSERT INTO 城区 VALUES ('杭州', '西湖'); INSERT INTO 城区 VALUES ('宁波', NULL);"
      "INSERT INTO 城区 VALUES ('杭州', '上城');");
  Define("10110010", "Sheet1!$A$2:$B$20", "", "城区");
  EXPECT_TRUE(qor::ApplyTwoLevelListHorizontal(Cell("A5"), 1, 0, Definitions()));
  EXPECT_EQ(Rule("A5"), "list 城市,区县 stop");
  Put("A5", vb::Variant("区县"));
  EXPECT_TRUE(qor::ApplyTwoLevelListHorizontal(Cell("B5"), 2, 0, Definitions()));
  EXPECT_EQ(Rule("B5"), "list 西湖,,上城 stop");
  Define("10110010", "Sheet1!$A$2:$B$20", "", "无此表");
  EXPECT_FALSE(qor::ApplyTwoLevelListHorizontal(Cell("A6"), 1, 1, Definitions()));
}

TEST_F(DynamicListTest, MultiLevelColumnsListTheValuesUnderTheLevelsAbove) {
  Source({{"省", "市", "区"},
          {"浙江", "杭州", "西湖"},
          {"浙江", "杭州", "上城"},
          {"浙江", "宁波", "海曙"},
          {"江苏", "南京", "玄武"},
          {"浙江", "杭州", "西湖"},
          {"浙江", 1.0, "甲"},
          {"浙江", "", "乙"}});
  source->Range("B8").SetNumberFormat("@");
  source->Range("B8").SetValue(vb::Variant("1"));  // the text 1
  Define("01000100", "Sheet1!$A$2:$C$50", "来源!$A$1:$C$8", "来源");
  Define("01100101", "Sheet1!$A$2:$C$50", "来源!$A$1:$C$8", "来源");
  EXPECT_TRUE(Multi("A5", 1));
  EXPECT_EQ(Rule("A5"), "list 省,浙江,江苏");  // without the title option the first row counts
  EXPECT_TRUE(Multi("A5", 1, 1));
  EXPECT_EQ(Rule("A5"), "list 浙江,江苏");
  EXPECT_FALSE(Multi("B5", 2, 1));  // A5 empty
  EXPECT_EQ(Rule("B5"), "none");
  Put("A5", vb::Variant("浙江"));
  EXPECT_TRUE(Multi("B5", 2, 1));
  EXPECT_EQ(Rule("B5"), "list 杭州,宁波,1,1");  // the number 1 and the text "1" are two items
  Put("B5", vb::Variant("杭州"));
  Put("C5", vb::Variant("西湖"));
  driver.QueueAnswer(forms::vbYes);
  EXPECT_TRUE(Multi("B5", 2, 1));
  EXPECT_EQ(Cell("B5").Text() + Cell("C5").Text(), "");
  EXPECT_EQ(Rule("B5"), "list 杭州,宁波,1,1");
  Put("B5", vb::Variant("杭州"));
  EXPECT_TRUE(Multi("C5", 3, 1));
  EXPECT_EQ(Rule("C5"), "list 西湖,上城");
  Put("B5", vb::Variant("温州"));
  EXPECT_TRUE(Multi("C5", 3, 1));  // no row matches: the old list goes, none comes
  EXPECT_EQ(Rule("C5"), "none");
  EXPECT_EQ(Keys(), "%{down}%{down}%{down}%{down}%{down}");
}

TEST_F(DynamicListTest, ShowErrorFollowsTheBaseDataOptionOnly) {
  Source({{"甲"}, {"乙"}});
  Define("01000101", "Sheet1!$A$2:$A$9", "来源!$A$1:$A$2", "来源");
  Define("01000110", "Sheet1!$A$2:$A$9", "来源!$A$1:$A$2", "来源");
  EXPECT_TRUE(Multi("A2", 1, 0));
  EXPECT_EQ(Rule("A2"), "list 甲,乙");
  EXPECT_TRUE(Multi("A3", 1, 1));
  EXPECT_EQ(Rule("A3"), "list 甲,乙 stop");
}

TEST_F(DynamicListTest, MultiLevelAreasOfSingleCellsFormOneRecord) {
  Source({{"浙江", "杭州", "西湖"}, {"浙江", "宁波", "海曙"}, {"江苏", "杭州", "错"}});
  Define("01001100", "Sheet1!$B$2,Sheet1!$D$2,Sheet1!$F$2", "来源!$A$1:$C$3", "来源");
  Put("B2", vb::Variant("浙江"));
  Put("D2", vb::Variant("杭州"));
  EXPECT_TRUE(Multi("F2", 3));
  EXPECT_EQ(Rule("F2"), "list 西湖");
}

TEST_F(DynamicListTest, LevelsBeyondFiveOnlySwitchScreenUpdatingOn) {
  Source({{"a", "b", "c", "d", "e", "f", "g"}});
  Define("01000100", "Sheet1!$A$2:$G$9", "来源!$A$1:$G$1", "来源");
  for (const char* c : {"A5", "B5", "C5", "D5", "E5"}) Put(c, vb::Variant("x"));
  app.SetScreenUpdating(false);
  EXPECT_TRUE(Multi("F5", 6));
  EXPECT_TRUE(app.ScreenUpdating());
  EXPECT_EQ(Rule("F5"), "none");
  EXPECT_EQ(Keys(), "");
}

TEST_F(DynamicListTest, BaseDataTableWithTitlesLosesItsFirstRow) {
  Sql("CREATE TABLE 层级 (一级 VARCHAR(50), 二级 VARCHAR(50));"
      "INSERT INTO 层级 VALUES ('甲', '子'); INSERT INTO 层级 VALUES ('乙', '丑');");
  Define("01100010", "Sheet1!$A$2:$B$9", "", "层级");
  EXPECT_TRUE(Multi("A2", 1));
  EXPECT_EQ(Rule("A2"), "list 乙 stop");
}

// The step, through the host's selection change.
class DynamicListStepTest : public DynamicListTest {
 protected:
  void SetUp() override {
    DynamicListTest::SetUp();
    events = std::make_unique<qor::XLEvents>(&app);
    Ini("movelist", "movelistcheck", "1");
    Source({{"甲", "乙"}, {"一", "二"}});
  }
};

TEST_F(DynamicListStepTest, TheSwitchAndASingleCellDecide) {
  Define("01000100", "Sheet1!$A$2:$B$9", "来源!$A$1:$B$2", "来源");
  Cell("A2:A3").Select();
  EXPECT_EQ(Rule("A2"), "none");
  for (const char* off : {"0", "x", "2"}) {
    Ini("movelist", "movelistcheck", off);
    Cell("A4").Select();
    EXPECT_EQ(Rule("A4"), "none") << off;
    Cell("H1").Select();
  }
  Ini("movelist", "movelistcheck", "1");
  Cell("A4").Select();
  EXPECT_EQ(Rule("A4"), "list 甲,一");
}

TEST_F(DynamicListStepTest, TheFirstDefinitionThatDealsWithTheCellWins) {
  Define("", "Sheet1!$A$2:$A$9", "来源!$A$1:$B$2", "来源");            // no mode: never applied
  Define("1", "Sheet1!$A$2:$A$9", "来源!$A$1:$B$2", "来源");           // two-level without char 4
  Define("x1000100", "Sheet1!$A$2:$A$9", "来源!$A$1:$B$2", "来源");    // not a digit
  Define("01000100", "Sheet1!$A$2:$A$9", "缺少!$A$1:$B$2", "缺少");    // no such source sheet
  Define("010001", "Sheet1!$A$2:$A$9", "来源!$B$1:$B$2", "来源");      // short, but mode B
  Define("01000100", "Sheet1!$A$2:$A$9", "来源!$A$1:$A$2", "来源");
  Cell("A3").Select();
  EXPECT_EQ(Rule("A3"), "list 乙,二");
}

TEST_F(DynamicListStepTest, ProtectionComesBackExactlyAndAPasswordRefuses) {
  Define("01000100", "Sheet1!$A$2:$A$9", "来源!$A$1:$A$2", "来源");
  xl::ProtectOptions options;
  options.allowFiltering = true;
  options.allowFormattingColumns = true;
  Main().Protect("", options);
  Cell("A2").Select();
  EXPECT_EQ(Rule("A2"), "list 甲,一");
  EXPECT_TRUE(Main().Protection().on);
  EXPECT_TRUE(Main().Protection().options == options);
  // a fill area the host cannot read ends the step; the protection still comes back
  Define("01000100", "Sheet1!$A$2:$A$9,Sheet1!$ZZZZ$1", "来源!$A$1:$A$2", "来源");
  Cell("B2").Select();
  EXPECT_TRUE(Main().Protection().options == options);
  Main().Unprotect();
  Main().Protect("秘密", options);
  Cell("A4").Select();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "工作表已保护,本程序拒绝执行！");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "提示");
  EXPECT_EQ(Rule("A4"), "none");
  EXPECT_EQ(Main().Protection().passwordHash, xl::PasswordHash("秘密"));
}

}  // namespace
