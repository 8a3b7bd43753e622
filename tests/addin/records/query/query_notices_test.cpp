// The notices of a record query as a whole: text, title, buttons and how long each stays.
#include "tests/addin/records/query/query_fixture.h"
#include "tests/support/timed_box_print.h"

namespace {

class QueryNoticesTest : public qortest::QueryTest {};

TEST_F(QueryNoticesTest, AFailingQueryOnAKeysSheetIsToldWithTheProductsTitle) {
  DefineKey(1, "检验", "甲", {{"主键", "编号"}, {"文本", "规格"}});
  MakeRecordTable("甲", "甲");
  // The record table is missing: the statement fails.
  DataSql("DROP TABLE 甲");
  ShowSheet("甲");
  Query("click Command1");
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes().back(),
            (forms::TimedBoxRequest{"错误，未查询到数据", "Morvel工具箱", forms::vbOKOnly, 2000}));
}

}  // namespace
