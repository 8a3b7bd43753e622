// Record keys in qorhost as a person types them: a key that differs from a stored one only by letter
// case, in any script, is that key (保存 says "已录入", 修改 and 删除 reach its record), and a key defined
// with blanks around it never takes the record table of the key without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class RecordKeysInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Ini("dataallset", "checkvalue", "1000001");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '宽度', '', '', '', '', '', '', '', '宽', '', 0, 0, '整数');"
        "INSERT INTO 目录清单 VALUES (1, '质检', 'K', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (1, 'K.xltx', '质检', 'K', 0, '');"
        "INSERT INTO 录入规则设置 VALUES (1, 'K.xltx', 'K', '宽', '$B$2', '', '记录2');");
    MakeRecordDatabase();
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Add();
    fs::create_directories(m.Program() / "录入模板");
    wb.SaveAs(m.Program() / "录入模板" / "K.xltx", xl::xlOpenXMLTemplate);
  }
  static constexpr const char* kStored = "sql Data.db \"SELECT group_concat(主键0 || '=' || 整数1, ' ') FROM K\"\n";
};

TEST_F(RecordKeysInHostTest, AKeyDifferingOnlyByLetterCaseInAnyScriptIsThatKey) {
  const qortest::HostRun run = RunScript(
      "new\nanswer yes 将生成\nchoose Combo511 K\nsheet K记录\n"
      "paste A2 \"ABC\t1|Émile\t2|ΣΟΦΙΑ\t3|ИВАН\t4\"\n" + Operation("保存") + Mark("twins") +
      "paste A2 \"abc\t5|émile\t6|σοφια\t7|иван\t8\"\n" + Operation("保存") + Mark("stored") + kStored +
      Mark("modify") + "paste A2 \"émile\t9\"\n" + ModifyAt("A2") + "paste A3 \"иван\t4\"\n" + DeleteAt("A3") +
      Mark("end") + kStored);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string twins = Between(run.out, "twins", "stored");
  for (const char* key : {"abc", "émile", "σοφια", "иван"})
    EXPECT_NE(twins.find(std::string("timedbox [忽略提示] 编号：") + key + "已录入"), std::string::npos) << key << "\n" << twins;
  EXPECT_EQ(Between(run.out, "stored", "modify"), "ABC=1 Émile=2 ΣΟΦΙΑ=3 ИВАН=4\n") << run.out;
  // 修改 of the row keyed émile changed Émile's record; 删除 of the row keyed иван took ИВАН's.
  EXPECT_NE(run.out.rfind("end\nABC=1 Émile=9 ΣΟΦΙΑ=3\n"), std::string::npos) << run.out;
}

// A key defined with a blank after it beside the key without it (as the definitions sheet stored it
// before keys were trimmed): choosing it names the key as unfit and leaves the other key's records,
// where it asked to re-create that key's table and a Yes dropped them.
TEST_F(RecordKeysInHostTest, AKeyWithABlankBesideItsTwinNeverTakesTheTwinsTable) {
  Sql("INSERT INTO 项目明细规则 VALUES (20001, '质检', 'K ', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (20002, '质检', 'K ', '长度', '', '', '', '', '', '', '', '长', '', 0, 0, '整数');"
      "INSERT INTO 项目明细规则 VALUES (20003, '质检', 'K ', '高度', '', '', '', '', '', '', '', '高', '', 0, 0, '整数');"
      "INSERT INTO 目录清单 VALUES (2, '质检', 'K ', 0, '');");
  const qortest::HostRun run = RunScript(
      "new\nanswer yes 将生成\nchoose Combo511 K\nsheet K记录\npaste A2 \"A-1\t1\"\n" + Operation("保存") +
      Mark("choose") + "answer yes\nchoose Combo511 \"K \"\n" + Mark("end") + kStored);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string chosen = Between(run.out, "choose", "end");
  EXPECT_NE(chosen.find("timedbox [名称提示] K 名称不符合要求，请修改再添加"), std::string::npos) << chosen;
  EXPECT_EQ(chosen.find("数据行不一致"), std::string::npos) << chosen;
  EXPECT_NE(run.out.rfind("end\nA-1=1\n"), std::string::npos) << run.out;
}

}  // namespace
