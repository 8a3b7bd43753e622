// The live-input mode from the flags and the rules of the four tables: which rule holds a cell and
// whether its source serves.
#include "addin/input/live_input_rules.h"

#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;
using LiveInputRulesTest = InputTest;

// Checks how the flag string becomes a mode number and what that number then selects.
// GetInputRulesForSheet takes a sheet and a mode and returns the rules that apply; the two finders
// search those rules for a cell, again with a mode. LoadSingleInputBaseData is asked separately
// whether a source can serve. No pop-up is opened: the tests write rules with Sql and read return
// values and message boxes.
TEST_F(LiveInputRulesTest, ModeFollowsTheFlags) {
  struct Case {
    const char* flags;
    int mode;
  };
  // Digits count in combination: the first and fifth give 4, the second and fifth 5, all three
  // together 6. The fourth alone gives 2, but with the fifth it gives 3. A string shorter than
  // eight digits is accepted, its absent digits counting as not set.
  for (const Case& c : {Case{"11001000", 6}, Case{"01100000", 1}, Case{"00011000", 3}, Case{"10001", 4},
                        Case{"01001", 5}, Case{"0001", 2}, Case{"00000000", 0}, Case{"", 0}}) {
    Flags(c.flags);
    EXPECT_EQ(qor::GetLiveInputMode(), c.mode) << c.flags;
  }
  // The setting is now removed altogether, which has to give the same 0 as an empty one.
  qor::AccessIniFile("delpart", Settings(), "MainField", "checkvalue", "");
  EXPECT_EQ(qor::GetLiveInputMode(), 0);
}

TEST_F(LiveInputRulesTest, FirstRuleByNumberAndFirstAreaHoldingTheCellWins) {
  // Rule 2 is inserted before rule 1, so that the order of insertion and the order by 序号 differ.
  Sql("INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (2, 'Sheet1', '$B$2:$B$40', '第二');"
      "INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'Sheet1', '$A$1:$C$3', '第一');"
      "INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (3, 'Sheet1', '$B$2:$B$5,$D$2:$D$5', '两块');"
      "INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (4, 'Sheet2', '$D$3', '别的表');");
  vb::Variant rules = qor::GetInputRulesForSheet(Sheet1(), 4);
  // The rule for Sheet2 is left out although its number is in sequence.
  ASSERT_EQ(qor::RuleCount(rules), 3);
  // B3 lies in the areas of rules 1, 2 and 3, and the lowest number wins.
  EXPECT_EQ(qor::FindRuleFieldForCell(rules, Sheet1().Range("B3"), 4), "第一");
  // B4 is below $A$1:$C$3, so rule 2 answers, still ahead of rule 3.
  EXPECT_EQ(qor::FindRuleFieldForCell(rules, Sheet1().Range("B4"), 4), "第二");
  // D3 is found only through the second area of rule 3, after the comma.
  EXPECT_EQ(qor::FindRuleFieldForCell(rules, Sheet1().Range("D3"), 4), "两块");
  // A selection of several cells counts by its first cell.
  EXPECT_EQ(qor::FindRuleFieldForCell(rules, Sheet1().Range("D4:F9"), 4), "两块");
  EXPECT_EQ(qor::FindRuleFieldForCell(rules, Sheet1().Range("E3"), 4), "");
}

TEST_F(LiveInputRulesTest, FindersOfModeTwoGiveTheSourceAndTheArea) {
  // Modes 1 and 2 share this table; the last column, 单列 or 多列, decides which of them a row belongs
  // to.
  Sql("INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$B$2:$D$20', '物料', '多列');"
      "INSERT INTO 实时录入 VALUES (2, 'Sheet1', '$F$2:$F$20', '颜色', '单列');");
  vb::Variant rules = qor::GetInputRulesForSheet(Sheet1(), 2);
  ASSERT_EQ(qor::RuleCount(rules), 1);
  EXPECT_EQ(qor::FindRuleFieldForCell(rules, Sheet1().Range("C5"), 2), "物料");
  EXPECT_EQ(qor::FindRuleAreaForCell(rules, Sheet1().Range("C5"), 2), "$B$2:$D$20");
  EXPECT_EQ(qor::FindRuleFieldForCell(qor::GetInputRulesForSheet(Sheet1(), 1), Sheet1().Range("F3"), 1), "颜色");
  // Without any rule the result is an Empty Variant.
  EXPECT_TRUE(qor::GetInputRulesForSheet(Sheet1(), 3).IsEmpty());
}

TEST_F(LiveInputRulesTest, NamesWithQuotesMatchAsTheyAre) {
  Book().WorksheetAt(1).SetName("O'Neil");
  // The doubled quotes are SQL escapes: the stored names are O'Neil and l'x, which the lookups
  // must find with their single quote.
  Sql("INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'O''Neil', '$A$1:$A$9', 'l''x');");
  ListItems("l'x", {"一"});
  vb::Variant rules = qor::GetInputRulesForSheet(Sheet1(), 4);
  EXPECT_EQ(qor::FindRuleFieldForCell(rules, Sheet1().Range("A2"), 4), "l'x");
  EXPECT_TRUE(qor::LoadSingleInputBaseData(Base(), "l'x", 4));
  // In mode 4 a field without items is refused silently, unlike the missing table of mode 5 in the
  // next test.
  EXPECT_FALSE(qor::LoadSingleInputBaseData(Base(), "空", 4));
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(LiveInputRulesTest, MultiColumnSourcesAreCheckedAndDisabledRulesSkipped) {
  Sql("CREATE TABLE 物料 (序号 INTEGER, 名称 VARCHAR(50), 规格 VARCHAR(50));"
      "INSERT INTO 多列录入规则设置 VALUES (1, 'Sheet1', '$C$2:$C$50', '名称', '物料', '', '');"
      "INSERT INTO 多列录入规则设置 VALUES (2, 'Sheet1', '$E$2:$E$50', '规格', '物料', '', '');");
  EXPECT_TRUE(qor::LoadSingleInputBaseData(Base(), "物料", 5));
  EXPECT_FALSE(qor::LoadSingleInputBaseData(Base(), "没有", 5));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "记录数据库不存在〖没有〗表");
  // 颜色 is no column of 物料, but the no in 不启用 keeps the rule out: the count stays 2, G3 finds
  // nothing and the source still serves.
  Sql("INSERT INTO 多列录入规则设置 VALUES (3, 'Sheet1', '$G$2:$G$50', '颜色', '物料', 'no', '');");
  EXPECT_EQ(qor::RuleCount(qor::GetInputRulesForSheet(Sheet1(), 5)), 2);
  EXPECT_EQ(qor::FindRuleFieldForCell(qor::GetInputRulesForSheet(Sheet1(), 6), Sheet1().Range("G3"), 5), "");
  EXPECT_TRUE(qor::LoadSingleInputBaseData(Base(), "物料", 5));
  // Once enabled, this one rule with an unknown field makes the whole source 物料 fail.
  Sql("UPDATE 多列录入规则设置 SET 不启用 = '' WHERE 序号 = 3;");
  EXPECT_FALSE(qor::LoadSingleInputBaseData(Base(), "物料", 5));
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "字段录入错误");
}

}  // namespace
