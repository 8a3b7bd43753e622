// The rows a record query writes go to the row check: with validation on an out-of-tolerance value
// is marked as typed values are, without pop-ups, read without the rule's prefix and suffix and
// split by the separator of the data options; a group without template is told.
#include "common/settings_file.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/records/query/query_fixture.h"

namespace {

constexpr long kAboveDeviation = 255;  // the seed's fill for a value above the upper deviation

class QueryRowCheckTest : public qortest::QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    // Key 甲 without template (its sheet 甲 is kind 7): 长度 on 10 with ±0.5 and ±0.3.
    // The key item has no limits ("/" in all four).
    DefineKey(1, "检验", "甲", {{"主键", "编号", {"/", "/", "/", "/"}}, {"数字", "长度", {"0.5", "0.3", "-0.3", "-0.5"}}});
    BaseSql("UPDATE 项目明细规则 SET 基准值 = '10' WHERE 主键 = '甲'");
    MakeRecordTable("甲", "甲");
    DataSql("INSERT INTO 甲 VALUES ('A', 10.6), ('B', 10), ('C', 10.54)");
  }
  std::string CommentOf(xl::Worksheet& sheet, const char* cell) {
    auto comment = sheet.Range(cell).Comment();
    return comment ? comment->Text() : "(none)";
  }
  bool Filled(xl::Worksheet& sheet, const char* cell) {
    return sheet.Range(cell).Interior().Pattern() != xl::xlPatternNone;
  }
};

TEST_F(QueryRowCheckTest, WithValidationOnAnOutOfToleranceValueGetsItsCommentAndFill) {
  qor::State().ValidationOn = true;
  xl::Worksheet& sheet = ShowSheet("甲");
  Query("click Command1");
  ASSERT_EQ(DataRows(sheet, 2), (std::vector<std::string>{"A|10.6", "B|10.0", "C|10.5"}));
  EXPECT_EQ(CommentOf(sheet, "B2").rfind("实际值：10.6，超上偏差", 0), 0u) << CommentOf(sheet, "B2");
  // The stored value is checked, not the one its decimals show: 10.54 lies above 10.5.
  EXPECT_EQ(CommentOf(sheet, "B4").rfind("实际值：10.54，超上偏差", 0), 0u) << CommentOf(sheet, "B4");
  EXPECT_EQ(sheet.Range("B4").Interior().Color(), kAboveDeviation);
  ASSERT_TRUE(Filled(sheet, "B2"));
  EXPECT_EQ(sheet.Range("B2").Interior().Color(), kAboveDeviation);
  EXPECT_EQ(CommentOf(sheet, "B3"), "(none)");
  EXPECT_FALSE(Filled(sheet, "B3"));
  EXPECT_EQ(CommentOf(sheet, "A2"), "(none)");
  // The check of queried rows shows no pop-up, whatever the first alert flag says.
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(QueryRowCheckTest, ACellIsReadWithoutItsRulesPrefixAndSuffixAndSplitByTheSeparatorOfTheDataOptions) {
  // Key 丙: its 读数 is text (several readings a cell, between Φ and mm) with the limits of 长度.
  DefineKey(3, "检验", "丙", {{"主键", "编号", {"/", "/", "/", "/"}}, {"文本", "读数", {"0.5", "0.3", "-0.3", "-0.5"}}});
  BaseSql("UPDATE 项目明细规则 SET 基准值 = '10', 前缀 = 'Φ', 后缀 = 'mm' WHERE 主键 = '丙'");
  MakeRecordTable("丙", "丙");
  DataSql("INSERT INTO 丙 VALUES ('C', 'Φ10.1/10.6mm'), ('D', 'Φ9.9/10.2mm')");
  qor::State().ValidationOn = true;
  qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "Splittext", "/");
  xl::Worksheet& sheet = ShowSheet("丙");
  Query("click Command1");
  ASSERT_EQ(DataRows(sheet, 2), (std::vector<std::string>{"C|Φ10.1/10.6mm", "D|Φ9.9/10.2mm"}));
  EXPECT_EQ(CommentOf(sheet, "B2").rfind("实际值：10.6，超上偏差\r\n\n基准值：10", 0), 0u) << CommentOf(sheet, "B2");
  EXPECT_EQ(sheet.Range("B2").Interior().Color(), kAboveDeviation);
  EXPECT_EQ(CommentOf(sheet, "B3"), "(none)");
  EXPECT_FALSE(Filled(sheet, "B3"));
  // Without a separator each cell is one value, and these are no numbers.
  qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "Splittext", "");
  Query("click Command1");
  EXPECT_EQ(CommentOf(sheet, "B2"), "要求录入数字，录入出错");
  EXPECT_EQ(CommentOf(sheet, "B3"), "要求录入数字，录入出错");
}

TEST_F(QueryRowCheckTest, WithValidationOffNothingIsMarked) {
  xl::Worksheet& sheet = ShowSheet("甲");
  Query("click Command1");
  ASSERT_EQ(DataRows(sheet, 1).size(), 3u);
  EXPECT_EQ(CommentOf(sheet, "B2"), "(none)");
  EXPECT_FALSE(Filled(sheet, "B2"));
}

TEST_F(QueryRowCheckTest, AGroupWithoutTemplateIsToldAfterItsRowsAreWritten) {
  // Group 乙 marked 按分组 with input rules and without any template row: its sheet 乙 is kind 4.
  DefineKey(2, "乙", "乙A", {{"主键", "编号"}, {"数字", "长度", {"0.5", "0.3", "-0.3", "-0.5"}}}, true);
  BaseSql("INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) "
          "VALUES (1, '乙.xltx', '乙', '编号', '$A$2:$A$20', '记录0')");
  BaseSql("UPDATE 项目明细规则 SET 基准值 = '10' WHERE 主键 = '乙A'");
  MakeRecordTable("乙", "乙A");
  DataSql("INSERT INTO 乙 VALUES ('乙A-1', 10.6)");
  for (bool validation : {true, false}) {
    qor::State().ValidationOn = validation;
    const std::size_t before = driver.TimedBoxes().size();
    xl::Worksheet& sheet = ShowSheet("乙");
    Query("click Command1");
    EXPECT_EQ(DataRows(sheet, 2), std::vector<std::string>{"乙A-1|10.6"}) << validation;
    ASSERT_EQ(driver.TimedBoxes().size(), before + 1) << validation;
    EXPECT_EQ(driver.TimedBoxes().back().text, "不支持该工作表保存数据");
    EXPECT_EQ(driver.TimedBoxes().back().title, "提示");
    EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2500);
    EXPECT_EQ(CommentOf(sheet, "B2"), "(none)") << validation;
    Book().RemoveSheet(sheet);
  }
}

}  // namespace
