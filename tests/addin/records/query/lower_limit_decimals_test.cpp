// A 数字 column takes its decimals from whichever tolerance value is the most precise, the lower
// ones included: a query shows a stored value with the decimals of 下内控 or of 下偏差.
#include "tests/addin/records/query/query_fixture.h"

namespace {

class LowerLimitDecimalsTest : public qortest::QueryTest {};

TEST_F(LowerLimitDecimalsTest, TheLowerLimitsGiveTheDecimalsOfTheQueriedValues) {
  // 上偏差, 上内控, 下内控, 下偏差.
  DefineKey(1, "检验", "甲",
            {{"主键", "编号"},
             {"数字", "内控", {"0.5", "0.5", "-0.125", "-0.5"}},
             {"数字", "偏差", {"1", "", "", "-0.05"}},
             {"数字", "上限", {"0.25", "", "-1", "-2"}}});
  MakeRecordTable("甲", "甲");
  DataSql("INSERT INTO 甲 VALUES ('A', 3.14159, 3.14159, 3.14159)");
  xl::Worksheet& sheet = ShowSheet("甲");
  Query("click Command1");
  ASSERT_EQ(sheet.Range("A2").Text(), "A");
  EXPECT_EQ(sheet.Range("B2").Text(), "3.142");  // 下内控 -0.125: 3 decimals
  EXPECT_EQ(sheet.Range("C2").Text(), "3.14");   // 下偏差 -0.05: 2 decimals
  EXPECT_EQ(sheet.Range("D2").Text(), "3.14");   // 上偏差 0.25: 2 decimals
  // The cells hold the stored value itself.
  for (const char* cell : {"B2", "C2", "D2"}) EXPECT_DOUBLE_EQ(vb::CDbl(sheet.Range(cell).Value()), 3.14159) << cell;
}

// Only a 数字 item with decimals gets a number format: one with whole tolerances shows the stored
// value as the cell's format has it (the general form, or the format the person gave the column), an
// 整数 item its whole part whatever its tolerances, and an item the record table has no column for
// formats no cells.
TEST_F(LowerLimitDecimalsTest, OnlyNumberItemsWithDecimalsShowAFixedNumberOfThem) {
  DefineKey(1, "检验", "甲",
            {{"主键", "编号"},
             {"数字", "整差", {"1", "", "", "-2"}},
             {"整数", "件数", {"0.5", "", "", "-0.5"}},
             {"数字", "自定", {"1", "", "", "-1"}}});
  MakeRecordTable("甲", "甲");
  // An item added after the table was made: no column of the table stands for it.
  BaseSql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 上偏差, 别名, 多行, 按分组, 备注) "
          "VALUES (10005, '检验', '甲', '新增', '0.05', '新增', 0, 0, '数字')");
  DataSql("INSERT INTO 甲 VALUES ('A', 3.14159, 3, 3.14159)");
  xl::Worksheet& sheet = ShowSheet("甲");
  sheet.Columns(4).SetNumberFormat("0.000");
  Query("click Command1");
  ASSERT_EQ(sheet.Range("A2").Text(), "A");
  EXPECT_EQ(sheet.Range("B2").Text(), "3.14159");
  EXPECT_EQ(sheet.Range("C2").Text(), "3");
  EXPECT_EQ(sheet.Range("D2").Text(), "3.142");
  for (const char* cell : {"B2", "C2", "E2"}) EXPECT_EQ(sheet.Range(cell).NumberFormat(), "General") << cell;
}

}  // namespace
