// In network mode the query dialog and its value lists read the personal tables from the program
// folder's system database and the shared tables from the data folder's copy.
#include <algorithm>

#include "tests/addin/records/network_copy.h"
#include "tests/addin/records/query/query_fixture.h"

namespace {

class DatabaseSideTest : public qortest::LoadedDialogTest {
 protected:
  void SetUp() override {
    LoadedDialogTest::SetUp();
    // The same rows on both sides, then each side's own text.
    BaseSql("INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('组', '本地', 'a')");
    BaseSql("INSERT INTO 动态下拉列表 (要填写工作表, 要填写区域, 数据来源) VALUES ('S', 'A1', '本地')");
    DefineKey(1, "本地组", "甲", {{"主键", "编号"}});
    network = qortest::SwitchToNetworkCopy(machine, "111111");
    ASSERT_EQ(qor::GetSystemDatabasePath(), network);
    NetworkSql("UPDATE 通讯录 SET 收件人 = '网络'");
    NetworkSql("UPDATE 动态下拉列表 SET 数据来源 = '网络'");
    NetworkSql("UPDATE 项目明细规则 SET 分组 = '网络组'");
  }
  void NetworkSql(const std::string& sql) {
    db::Connection cn(qor::ConnectionString(network));
    cn.Execute(sql);
  }
  std::string Listed(const std::string& sheet, const std::string& field) {
    form.Unload();
    Loaded(sheet);
    form.Combo1[0].ListIndex = form.Combo1[0].FindItem(field);
    std::vector<std::string> entries = form.List1.Items();
    std::string out;
    for (const std::string& e : entries) out += "[" + e + "]";
    return out;
  }
  std::string network;
};

TEST_F(DatabaseSideTest, TheValueListsReadEachTableFromItsSide) {
  EXPECT_EQ(Listed("通讯录", "收件人"), "[本地]");
  EXPECT_EQ(Listed("动态下拉列表", "数据来源"), "[网络]");
  EXPECT_EQ(Listed("项目明细规则", "分组"), "[网络组]");
}

TEST_F(DatabaseSideTest, TheQueryReadsEachTableFromItsSide) {
  struct Case {
    const char* sheet;
    long column;  // the column that tells the sides apart
    const char* shown;
  };
  const Case cases[] = {{"通讯录", 3, "本地"}, {"动态下拉列表", 5, "网络"}, {"项目明细规则", 2, "网络组"}};
  for (const Case& c : cases) {
    xl::Worksheet& sheet = ShowSheet(c.sheet);
    Query("click Command1");
    EXPECT_EQ(sheet.Cells(2, c.column).Text(), c.shown) << c.sheet;
    EXPECT_EQ(sheet.Cells(3, 1).Text(), "") << c.sheet;
    EXPECT_FALSE(qor::State().EventsSuspended) << c.sheet;
  }
}

}  // namespace
