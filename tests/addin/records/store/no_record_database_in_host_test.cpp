// The record commands in qorhost on a fresh program folder, where no record database has been made
// yet: each treats the missing file as the missing table it stands for, says so, and reports
// nothing as done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class NoRecordDatabaseInHostTest : public qortest::AddinInHostFixture {
 protected:
  // Key K without an input template (its records are typed on its own sheet), never generated.
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '宽度', '', '5', '', '', '', '', '', '宽', '', 0, 0, '数字');"
        "INSERT INTO 目录清单 VALUES (1, '质检', 'K', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (1, '', '质检', 'K', 0, '');");
  }
};

TEST_F(NoRecordDatabaseInHostTest, SaveQueryModifyAndDeleteSayTheTableIsMissing) {
  ASSERT_FALSE(fs::exists(m.Program() / "Data.db"));
  const std::string out = RunLines(
      "new\n"
      "choose Combo511 K\n"
      "type K!A2 A-1\n"
      "type K!B2 5\n"
      "choose rxddSelectSheet 保存\n"
      "click Button512\n"
      "form Frm_Query choose Combo1(0) 编号; set Text1(0) A; click Command1\n"
      "choose rxddSelectSheet 查询\n"
      "type K!A2 A-1\n"
      "select K!A2:B2\n"
      "choose rxddSelectSheet 修改\n"
      "click Button512\n"
      "choose rxddSelectSheet 删除\n"
      "answer yes 确定删除吗\n"
      "click Button512\n",
      {"msgbox", "timedbox"});
  const std::string said[] = {"未生成[K]工作表", "错误，未查询到数据", "请不要更改程序设置"};
  std::size_t at = 0;
  for (const std::string& text : said) {
    at = out.find(text, at);
    EXPECT_NE(at, std::string::npos) << text << "\n" << out;
    if (at == std::string::npos) at = 0;
  }
  // 修改 and 删除 both refuse.
  EXPECT_NE(out.find("请不要更改程序设置", out.find("请不要更改程序设置") + 1), std::string::npos) << out;
  for (const char* success : {"数据已保存", "数据修改完成", "数据已删除"})
    EXPECT_EQ(out.find(success), std::string::npos) << success << "\n" << out;
  EXPECT_FALSE(fs::exists(m.Program() / "Data.db"));
}

}  // namespace
