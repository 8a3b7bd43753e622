// An address book 保存 refuses in qorhost: the notice tells what to mend (the blank cells painted on
// the protected sheet, the row and column of a value too long for its column), and no row of the
// sheet is stored.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/addin_in_host.h"

namespace {

class RefusedRowsInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
};

TEST_F(RefusedRowsInHostTest, TheNoticeNamesWhatToMendAndNothingIsStored) {
  const std::string longName(101, 'n');
  const struct {
    std::string what, rows, told, fills;
  } cases[] = {
      {"a blank cell", "组\t甲\ta@example.com|组\t\tb@example.com", "timedbox [保存提示] 数据区有空格待填充\n",
       "-\t-\t-\n-\t255\t-\n"},
      {"a name of 101 characters", "组\t甲\ta@example.com|组\t" + longName + "\tb@example.com",
       "timedbox [提示] 第3行【收件人】超过100个字符，本次数据未保存\n", "-\t-\t-\n-\t-\t-\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qortest::HostRun run = RunScript("new\nclick Button211\npaste B2 \"" + c.rows +
                                           "\"\nchoose rxddSelectSheet 保存\nclick Button512\nfills 通讯录!B2:D3\n"
                                           "sql QORBase.db \"SELECT 'stored ' || count(*) FROM 通讯录\"\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t told = run.out.find(c.told);
    ASSERT_NE(told, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.fills, told), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stored 0\n"), std::string::npos) << run.out;
  }
}

}  // namespace
