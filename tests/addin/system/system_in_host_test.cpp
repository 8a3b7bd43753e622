// The system page and the network mode switch in qorhost, on the program folder's real databases:
// an initialisation of every table followed by new work in the same session, and a shared data
// folder whose system database is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/text_cipher.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class SystemInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Ini("dataallset", "checkvalue", "1000001");
  }
  std::size_t Count(const std::string& text, const std::string& part) const {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }
};

// 全选 ticks a base-data table beside the item-detail rules that name it as a key: the table is dropped
// once, and the run completes. The record database the cascade deletes is made again, in the same
// session, by the next key chosen.
TEST_F(SystemInHostTest, SelectAllInitialisesEveryTableAndTheNextKeyMakesANewRecordDatabase) {
  Sql(std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 多行, 按分组, 备注) VALUES "
      "(1, '多列基础数据', '材料', '名称', 0, 0, '主键'), (2, '多列基础数据', '材料', '规格', 0, 0, '文本'),"
      "(3, '质检', '垫片', '编号', 0, 0, '主键');"
      "CREATE TABLE 材料 (序号 INTEGER, 名称 VARCHAR(50), 规格 VARCHAR(50));"
      "INSERT INTO 目录清单 VALUES (1, '质检', '垫片', 0, '');");
  const fs::path records = MakeRecordDatabase();
  {
    db::Connection cn = db::Connection::OpenFile(records);
    cn.ExecuteScript("CREATE TABLE 垫片 (主键0 VARCHAR(255) PRIMARY KEY)");
  }
  const std::string tables = "\"SELECT 'table ' || name FROM sqlite_master WHERE type = 'table' ORDER BY name\"\n";
  const std::string out = RunLines(
      "new\n"
      "form Frm_system tick Check1; click Command1\n"
      "answer yes 确认继续数据初始化吗\n"
      "click Button10\n"
      "sql QORBase.db " + tables +
      "sql QORBase.db \"" + qortest::kCreateItemDetailTable + "\"\n"
      "sql QORBase.db \"INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 多行, 按分组, 备注) VALUES "
      "(1, '质检', '螺栓', '编号', 0, 0, '主键'), (2, '质检', '螺栓', '长度', 0, 0, '数字')\"\n"
      "sql QORBase.db \"INSERT INTO 目录清单 VALUES (1, '质检', '螺栓', 0, '')\"\n"
      "answer yes 将生成【螺栓】记录表\n"
      "choose Combo511 螺栓\n"
      "sql Data.db " + tables,
      {"timedbox", "msgbox", "table "});
  EXPECT_NE(out.find("数据初始化完成"), std::string::npos) << out;
  EXPECT_EQ(out.find("未能初始化"), std::string::npos) << out;
  EXPECT_EQ(out.find("table 材料\n"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "table 项目明细规则\n"), 0u) << out;
  EXPECT_EQ(out.find("名称不符合要求"), std::string::npos) << out;
  // The new record database holds the new key's table only.
  EXPECT_NE(out.find("table 螺栓\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("table 垫片\n"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(records));
}

// A shared system database that is no database at all is as good as a missing one: the switch says
// the folder is incomplete, stays in local mode and shows the toggle released.
TEST_F(SystemInHostTest, ADamagedSharedSystemDatabaseLeavesLocalMode) {
  const fs::path share = m.Root() / "share";
  fs::create_directories(share);
  { std::ofstream(share / "QORBase.db", std::ios::binary) << std::string(4096, 'x'); }
  qortest::MakeRecordDatabase(share / "Data.db");
  fs::copy_file(m.Program() / "TimeData.db", share / "TimeData.db");
  Sql("INSERT INTO colourset (序号, 值3) VALUES (7, ?)", {vb::Variant(qor::CipherText("010100", "write"))});
  qor::AccessIniFile("write", m.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
  const qortest::HostRun run = RunScript(
      "reg set HKEY_CURRENT_USER\\QORTools\\pathIntel \"" + qor::CipherText(share.string(), "write") + "\" REG_SZ\n"
      "new\n"
      "click Button09\n"
      "wait 3000\n"
      "ribbon\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("notice     联网电脑请保持文件完整\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("连网成功"), std::string::npos) << run.out;
  const std::size_t toggle = run.out.find(" Button09 ");
  ASSERT_NE(toggle, std::string::npos) << run.out;
  const std::string line = run.out.substr(toggle, run.out.find('\n', toggle) - toggle);
  EXPECT_EQ(line.find("pressed"), std::string::npos) << line;
}

// A network folder whose name holds characters code page 936 lacks, picked on the network tab of 初始设置,
// is kept as picked: 登录网络 connects to it, where the folder came back
// with "?" and every connection ended in "请设置网络路径和权限".
TEST_F(SystemInHostTest, ANetworkFolderOutsideCodePage936Connects) {
  // The shared folder holds the data files, as a person copies them there.
  const fs::path share = m.Root() / "Qualität-Größe";
  fs::create_directories(share);
  fs::copy_file(m.Program() / "QORBase.db", share / "QORBase.db");
  fs::copy_file(m.Program() / "TimeData.db", share / "TimeData.db");
  qortest::MakeRecordDatabase(share / "Data.db");
  qor::AccessIniFile("write", m.Machine() / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
  const std::string out = RunLines(
      "new\npick " + share.string() +
          "\nform Frm_system click Image1(1); click Check3(1); click Command5; click Command3; click Command2\n"
          "click Button10\nclick Button09\nwait 3000\n",
      {"notice", "timedbox", "msgbox"});
  EXPECT_NE(out.find("连网成功"), std::string::npos) << out;
  EXPECT_EQ(out.find("请设置网络路径和权限"), std::string::npos) << out;
}

}  // namespace
