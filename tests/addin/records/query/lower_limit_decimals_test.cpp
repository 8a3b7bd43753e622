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

}  // namespace
