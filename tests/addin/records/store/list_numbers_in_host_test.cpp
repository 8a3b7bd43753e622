// The numbered lists saved in qorhost as a person saves them: after 保存 column A shows the 序号 the
// table gave each stored row (or stays empty for a row not stored), so that 删除 takes exactly the
// row the person sees, also where the stored numbers have gaps.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/addin_in_host.h"

namespace {

class ListNumbersInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
  // The record operation chosen and run on the active sheet.
  static std::string Operation(const std::string& operation) {
    return "choose rxddSelectSheet " + operation + "\nclick Button512\n";
  }
  // 删除 of the sheet row shown at ref, answered yes.
  static std::string DeleteAt(const std::string& ref) {
    return "select " + ref + "\nchoose rxddSelectSheet 删除\nanswer yes 将删除\nclick Button512\n";
  }
  // The lines of a run that the test reads: dumps and the rows of the sql lines.
  std::string Run(const std::string& script) {
    const qortest::HostRun run = RunScript(script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }
};

// The address book holds entries 1, 2, 4 and 5 (3 was deleted once). Two entries typed and saved
// show 6 and 7; deleting the first takes only it, and the table holds the earlier entries and the
// one the sheet still shows.
TEST_F(ListNumbersInHostTest, AddressBookEntriesShowTheirStoredNumbersAndDeleteOnlyThemselves) {
  Sql("INSERT INTO 通讯录 VALUES (1, '组', '甲', 'a@example.com');"
      "INSERT INTO 通讯录 VALUES (2, '组', '乙', 'b@example.com');"
      "INSERT INTO 通讯录 VALUES (4, '组', '丁', 'd@example.com');"
      "INSERT INTO 通讯录 VALUES (5, '组', '戊', 'e@example.com');");
  const std::string out = Run(
      "new\nclick Button211\n"
      "type 通讯录!B2 组\ntype 通讯录!C2 己\ntype 通讯录!D2 f@example.com\n"
      "type 通讯录!B3 组\ntype 通讯录!C3 庚\ntype 通讯录!D3 g@example.com\n" +
      Operation("保存") + "dump 通讯录!A2:C3\n" + DeleteAt("通讯录!C2") + "dump 通讯录!A2:C3\n"
      "sql QORBase.db \"SELECT 'stored ' || group_concat(序号 || 收件人, ',') FROM (SELECT * FROM 通讯录 ORDER BY 序号)\"\n");
  EXPECT_NE(out.find("6\t组\t己\n7\t组\t庚\n"), std::string::npos) << out;
  EXPECT_NE(out.find("7\t组\t庚\n\t\t\n"), std::string::npos) << out;
  EXPECT_NE(out.find("stored 1甲,2乙,4丁,5戊,7庚\n"), std::string::npos) << out;
}

// The base-data list holds rows 1 and 3 (2 was deleted once); two new rows saved show 4 and 5, and
// deleting the first takes only it.
TEST_F(ListNumbersInHostTest, BaseDataRowsShowTheirStoredNumbersAndDeleteOnlyThemselves) {
  Sql("INSERT INTO 单列录入基础数据 VALUES (1, '颜色', '红', '');"
      "INSERT INTO 单列录入基础数据 VALUES (3, '颜色', '蓝', '');");
  const std::string out = Run(
      "new\nclick Button466\n"
      "type 单列录入基础数据!B2 颜色\ntype 单列录入基础数据!C2 绿\n"
      "type 单列录入基础数据!B3 颜色\ntype 单列录入基础数据!C3 白\n" +
      Operation("保存") + "dump 单列录入基础数据!A2:C3\n" + DeleteAt("单列录入基础数据!C2") +
      "dump 单列录入基础数据!A2:C3\n"
      "sql QORBase.db \"SELECT 'stored ' || group_concat(序号 || 数据, ',') FROM (SELECT * FROM 单列录入基础数据 ORDER BY 序号)\"\n");
  EXPECT_NE(out.find("4\t颜色\t绿\n5\t颜色\t白\n"), std::string::npos) << out;
  EXPECT_NE(out.find("5\t颜色\t白\n\t\t\n"), std::string::npos) << out;
  EXPECT_NE(out.find("stored 1红,3蓝,5白\n"), std::string::npos) << out;
}

}  // namespace
