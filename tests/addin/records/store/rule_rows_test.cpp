// Rule rows appended to and rewritten on a rule sheet, and their role tags.
#include "addin/records/store/rule_rows.h"

#include "tests/addin/records/template_test_fixture.h"

namespace {

using qortest::TemplateTest;
using RuleRowsTest = TemplateTest;

// Rule rows are written to columns B to G in the order of these fields, while column A holds a
// running number that the writer supplies. Appending adds a row below the last one, overwriting
// works on the selected row, and the last field is a role tag that is formed and read back by the
// functions tested at the end.
const qor::RuleRowValues kRow{"K.xltx", "K", "项目", "$B$2:$B$5", "", "标题4"};

// The new number is the one above plus one, and 1 when the cell above holds no number: below the
// heading 序号 it is 1, below 7 it is 8, below abc it is 1 again.
TEST_F(RuleRowsTest, AppendedRowsAreNumberedAfterTheRowAbove) {
  xl::Worksheet& rules = AddSheet("录入规则设置");
  rules.Range("A1:G1").SetValue(vb::Variant("x"));
  rules.Range("A1").SetValue("序号");
  rules.Protect();
  ASSERT_TRUE(qor::AppendRuleRow("录入规则设置", kRow));
  // The append lifts the sheet's protection to write and leaves it off.
  EXPECT_FALSE(rules.ProtectContents());
  EXPECT_EQ(Cell(rules, "A2"), "1");
  rules.Range("A2").SetValue("7");
  ASSERT_TRUE(qor::AppendRuleRow("录入规则设置", kRow));
  EXPECT_EQ(Cell(rules, "A3"), "8");
  rules.Range("A3").SetValue("abc");
  ASSERT_TRUE(qor::AppendRuleRow("录入规则设置", kRow));
  EXPECT_EQ(Cell(rules, "A4"), "1");
  EXPECT_EQ(Cell(rules, "B4") + Cell(rules, "C4") + Cell(rules, "D4") + Cell(rules, "E4") + "|" + Cell(rules, "F4") +
                "|" + Cell(rules, "G4"),
            "K.xltxK项目$B$2:$B$5||标题4");
  // No sheet of this name is open, so the append reports false.
  EXPECT_FALSE(qor::AppendRuleRow("输出规则设置", kRow));
}

TEST_F(RuleRowsTest, OverwritingKeepsTheNumberAndOnlyTouchesTheRuleSheet) {
  xl::Worksheet& rules = AddSheet("输出规则设置");
  rules.Range("A2").SetValue(7);
  rules.Range("B2:G2").SetValue(vb::Variant("old"));
  // Any cell of the row will do: C2 selects row 2, and B2 to G2 are rewritten from there.
  rules.Range("C2").Select();
  ASSERT_TRUE(qor::OverwriteRuleRow("输出规则设置", {"K.xlsx", "K", "别名A", "$D$4", "/pic", "记录1"}));
  EXPECT_EQ(Cell(rules, "A2") + "|" + Cell(rules, "B2") + "|" + Cell(rules, "D2") + "|" + Cell(rules, "G2"),
            "7|K.xlsx|别名A|记录1");
  Book().WorksheetAt(2).Activate();  // the selection lies elsewhere: nothing is written
  // The result is true although no row was written, so it cannot be used to tell that a row
  // changed.
  ASSERT_TRUE(qor::OverwriteRuleRow("输出规则设置", kRow));
  EXPECT_EQ(Cell(rules, "B2"), "K.xlsx");
}

TEST(RuleTagTest, TagsAreFormedAndReadBack) {
  EXPECT_EQ(qor::TitleRuleTag(3), "标题3");
  // An ordinary alias gets the item number, while 记录更多 is itself the tag and its number 9 is
  // dropped.
  EXPECT_EQ(qor::RecordRuleTag("别名", 3), "记录3");
  EXPECT_EQ(qor::RecordRuleTag("记录更多", 9), "记录更多");
  struct Case {
    const char* tag;
    qor::RuleCellRole role;
    long n;
  };
  // A tag without a role reads back as number 0, and so does the block tag 记录更多, so the role has
  // to be checked before the number is used.
  for (const Case& c : {Case{"标题3", qor::RuleCellRole::RuleTitleCell, 3},
                        Case{"记录12", qor::RuleCellRole::RuleRecordCell, 12},
                        Case{"记录更多", qor::RuleCellRole::RuleRecordBlock, 0},
                        Case{"标题", qor::RuleCellRole::None, 0}, Case{"备注5", qor::RuleCellRole::None, 0},
                        // A record number below 1 or not whole names no item; nor does a number
                        // beyond six digits, for either role.
                        Case{"记录-1", qor::RuleCellRole::None, 0}, Case{"记录-99999", qor::RuleCellRole::None, 0},
                        Case{"记录1.5", qor::RuleCellRole::None, 0}, Case{"记录1e300", qor::RuleCellRole::None, 0},
                        Case{"标题1e300", qor::RuleCellRole::None, 0}, Case{"记录1e999", qor::RuleCellRole::None, 0}}) {
    const qor::RuleTag tag = qor::ReadRuleTag(c.tag);
    EXPECT_EQ(tag.role, c.role) << c.tag;
    EXPECT_EQ(tag.n, c.n) << c.tag;
  }
}

}  // namespace
