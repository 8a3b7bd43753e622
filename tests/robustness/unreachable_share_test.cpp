// A computer connected to the shared data folder whose share goes away between two commands (the
// server off, a cable pulled), and one whose shared record database is damaged or marked read-only:
// 保存, 修改, 删除, 查询, the output run, 清除数据 and the key box each name the folder or file that
// cannot be reached or written and write nothing, 查询 leaves the sheet as it was, and once the share
// is back everything stored is as it was.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <memory>
#include <string>

#include "common/settings_file.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/file_bytes.h"
#include "tests/robustness/shared_folder.h"

namespace {

using qortest::HelperProcess;
namespace fs = std::filesystem;

// Sends the lines, then a mark, and waits until the computer has done them all.
bool Do(HelperProcess& host, const std::string& lines, const std::string& mark) {
  host.Send(lines + "reg set HKEY_CURRENT_USER\\Test\\mark " + mark + " REG_SZ\nreg get HKEY_CURRENT_USER\\Test\\mark");
  return host.WaitForLine(mark);
}

std::string Rows(const std::string& first, const std::string& second, const std::string& third) {
  return "type A2 " + first + "\ntype B2 10.1\ntype A3 " + second + "\ntype B3 10.2\ntype A4 " + third +
         "\ntype B4 10.3\n";
}
std::string Operation(const std::string& operation) {
  return "choose rxddSelectSheet " + operation + "\nclick Button512\n";
}
// Choosing 查询 starts it.
std::string Query() { return "form Frm_Query click Command1\nchoose rxddSelectSheet 查询\ndump A1:C4\n"; }

// What a computer wrote between two marks.
std::string Between(const std::string& out, const std::string& from, const std::string& to) {
  const std::size_t a = out.find(from + "\n"), b = out.find(to + "\n");
  if (a == std::string::npos || b == std::string::npos || b < a) return "<missing " + from + ">";
  return out.substr(a + from.size() + 1, b - a - from.size() - 1);
}
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class UnreachableShare : public qortest::SharedFolderTest {
 protected:
  void SetUp() override {
    SharedFolderTest::SetUp();
    fs::copy_file(machine_.Program() / "TimeData.db", Share("TimeData.db"));
    // Every right for the connected computers.
    SetRights(Share("QORBase.db"), "011111");
  }

  static void SetRights(const fs::path& database, const std::string& rights) {
    db::Connection cn = db::Connection::OpenFile(database);
    cn.Execute("DELETE FROM colourset WHERE 序号 = 7");
    cn.Execute("INSERT INTO colourset (序号, 值3) VALUES (7, ?)", {vb::Variant(qor::CipherText(rights, "write"))});
  }

  // One more computer with the add-in: a machine folder and a program folder of its own, its network
  // role set, the share as its network data folder, connected with 登录网络; the record sheet of
  // 零件A open beside the key's sheet.
  std::unique_ptr<HelperProcess> ConnectedComputer() {
    const fs::path root = machine_.Root() / ("host" + std::to_string(++hosts_));
    const fs::path machine = root / "machine", program = root / "program";
    fs::create_directories(machine);
    fs::create_directories(program);
    for (const fs::directory_entry& file : fs::directory_iterator(machine_.Program()))
      if (file.is_regular_file() && file.path().filename() != "Data.db") fs::copy_file(file.path(), program / file.path().filename());
    EXPECT_EQ(qortest::InstallAddin(machine, program).status, 0);
    SetRights(program / "QORBase.db", "010100");
    qor::AccessIniFile("write", machine / "QORTools.ini", "web", "ReachabilityHost", "127.0.0.1");
    // Every ribbon group shown, the record operations among them.
    qor::AccessIniFile("write", program / "TimeData.db", "menuset", "optvalue", "111111111");
    auto host = HelperProcess::Qorhost(machine, program);
    host->Send("reg set HKEY_CURRENT_USER\\QORTools\\pathIntel \"" + qor::CipherText(share_.string(), "write") +
               "\" REG_SZ");
    for (const char* line : {"new", "click Button09", "wait 2000", "addsheet 零件A", "addsheet 零件A记录",
                             "type A1 编号", "type B1 长度"})
      host->Send(line);
    return host;
  }

  std::string StoredRows() const {
    return qortest::Value(Share("Data.db"), "SELECT group_concat(主键0 || '=' || 数字1, ',') FROM (SELECT * FROM 零件A ORDER BY 主键0)");
  }

  int hosts_ = 0;
};

// 修改 of a changed value, 删除, 查询 and 保存 of three new rows on a computer that saved and queried
// R1 to R3 before: each says told once and nothing that would take the failure for no rows or for
// success; 查询 leaves the sheet as it stood.
void ExpectEachCommandTells(HelperProcess& host, const std::string& told) {
  ASSERT_TRUE(Do(host, "type B2 11.5\nselect A2:B4\n" + Operation("修改"), "modified")) << host.Output();
  ASSERT_TRUE(Do(host, "select A2:B4\nchoose rxddSelectSheet 删除\nanswer yes 将删除\nclick Button512\n", "deleted"))
      << host.Output();
  ASSERT_TRUE(Do(host, "dump A1:C4\n" + Query(), "queried")) << host.Output();
  ASSERT_TRUE(Do(host, "clear A2:C4\n" + Rows("R4", "R5", "R6") + Operation("保存"), "tried")) << host.Output();
  const std::string out = host.Output();
  if (getenv("SHOWRUN")) std::cerr << out;
  for (const auto& [from, to] : {std::pair{"saved", "modified"}, {"modified", "deleted"}, {"deleted", "queried"},
                                 {"queried", "tried"}}) {
    const std::string part = Between(out, from, to);
    EXPECT_EQ(Count(part, told), 1u) << to << "\n" << part;
    for (const char* misleading : {"无数据，保存操作忽略", "请先查询", "没有设置主键", "数据已保存", "数据修改完成", "数据已删除"})
      EXPECT_EQ(part.find(misleading), std::string::npos) << to << "\n" << part;
  }
  // 查询 left the rows as they stood before it, the changed value too.
  const std::string query = Between(out, "deleted", "queried");
  const std::string before = query.substr(0, query.find('\n', query.find("R3")) + 1);
  EXPECT_NE(before.find("R1\t11.5"), std::string::npos) << query;
  EXPECT_EQ(query.rfind(before), query.size() - before.size()) << query;
}

// The share moved away after a save and a query: each command names the folder; nothing is written
// anywhere (no folder is made in the share's place); with the share back, the stored rows are the
// three saved before.
TEST_F(UnreachableShare, EachCommandNamesTheFolderAndWritesNothing) {
  auto host = ConnectedComputer();
  ASSERT_TRUE(Do(*host, Rows("R1", "R2", "R3") + Operation("保存") + Query(), "saved")) << host->Output();
  ASSERT_EQ(StoredRows(), "R1=10.1,R2=10.2,R3=10.3") << host->Output();
  const fs::path away = machine_.Root() / "share-away";
  fs::rename(share_, away);
  ExpectEachCommandTells(*host, "数据文件夹无法访问：" + share_.string() + "\\n");
  EXPECT_FALSE(fs::exists(share_));
  fs::rename(away, share_);
  EXPECT_EQ(StoredRows(), "R1=10.1,R2=10.2,R3=10.3");
}

// The share moved away after a save and a query: the output run, 清除数据 and choosing a key to save
// each name the folder once, and the key box says that it cannot read the keys rather than
// listing none; the record sheet stays as it was.
TEST_F(UnreachableShare, TheOutputRunClearingAndTheKeyBoxNameTheFolder) {
  auto host = ConnectedComputer();
  ASSERT_TRUE(Do(*host, Rows("R1", "R2", "R3") + Operation("保存") + Query(), "saved")) << host->Output();
  const fs::path away = machine_.Root() / "share-away";
  fs::rename(share_, away);
  ASSERT_TRUE(Do(*host, "click Button561\n", "output")) << host->Output();
  ASSERT_TRUE(Do(*host, "click Button510\n", "cleared")) << host->Output();
  ASSERT_TRUE(Do(*host, "ribbon\n", "listed")) << host->Output();
  ASSERT_TRUE(Do(*host, "choose rxddSelectSheet 保存\nchoose Combo511 零件A\ndump A1:B4\n", "chosen")) << host->Output();
  // The entry that says so is no key: choosing it looks again and chooses nothing.
  const std::string entry = "无法读取主键（数据文件夹无法访问：" + share_.string() + "）";
  ASSERT_TRUE(Do(*host, "choose Combo511 " + entry + "\nribbon\n", "entry")) << host->Output();
  const std::string out = host->Output();
  if (getenv("SHOWRUN")) std::cerr << out;
  const std::string told = "数据文件夹无法访问：" + share_.string() + "\\n";
  EXPECT_EQ(Between(out, "chosen", "entry").find("text \"" + entry), std::string::npos);
  for (const auto& [from, to] : {std::pair{"saved", "output"}, {"output", "cleared"}, {"listed", "chosen"}, {"chosen", "entry"}}) {
    const std::string part = Between(out, from, to);
    EXPECT_EQ(Count(part, told), 1u) << to << "\n" << part;
    EXPECT_EQ(part.find("不支持"), std::string::npos) << to << "\n" << part;
  }
  const std::string ribbon = Between(out, "cleared", "listed");
  EXPECT_NE(ribbon.find("comboBox Combo511"), std::string::npos) << ribbon;
  EXPECT_NE(ribbon.find("items \"" + entry + "\""), std::string::npos) << ribbon;
  EXPECT_NE(ribbon.find("items \"无法读取分组（数据文件夹无法访问：" + share_.string() + "）\""), std::string::npos) << ribbon;
  EXPECT_EQ(Count(ribbon, "msgbox"), 0u) << ribbon;
  const std::string chosen = Between(out, "listed", "chosen");
  EXPECT_NE(chosen.find("R1\t10.1"), std::string::npos) << chosen;
  EXPECT_FALSE(fs::exists(share_));
  fs::rename(away, share_);
  EXPECT_EQ(StoredRows(), "R1=10.1,R2=10.2,R3=10.3");
}

// A shared record database marked read-only: 修改, 删除 and 保存 each name it as read-only before they
// ask or write, never as rows to query first, and the file stays as it was.
TEST_F(UnreachableShare, AReadOnlyRecordDatabaseIsNamedByEachCommandThatWritesIt) {
  auto host = ConnectedComputer();
  ASSERT_TRUE(Do(*host, Rows("R1", "R2", "R3") + Operation("保存") + Query(), "saved")) << host->Output();
  fs::permissions(Share("Data.db"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string before = qortest::FileBytes(Share("Data.db"));
  ASSERT_TRUE(Do(*host, "type B2 11.5\nselect A2:B4\n" + Operation("修改"), "modified")) << host->Output();
  ASSERT_TRUE(Do(*host, "select A2:B4\nchoose rxddSelectSheet 删除\nclick Button512\n", "deleted")) << host->Output();
  ASSERT_TRUE(Do(*host, "clear A2:C4\n" + Rows("R4", "R5", "R6") + Operation("保存"), "tried")) << host->Output();
  const std::string out = host->Output();
  if (getenv("SHOWRUN")) std::cerr << out;
  const std::string told = "数据文件只读：" + Share("Data.db").string() + "\\n";
  for (const auto& [from, to] : {std::pair{"saved", "modified"}, {"modified", "deleted"}, {"deleted", "tried"}}) {
    const std::string part = Between(out, from, to);
    EXPECT_EQ(Count(part, told), 1u) << to << "\n" << part;
    for (const char* misleading : {"请先查询", "将删除", "数据已保存", "数据修改完成", "数据已删除", "名称不符合要求"})
      EXPECT_EQ(part.find(misleading), std::string::npos) << to << "\n" << part;
  }
  EXPECT_EQ(qortest::FileBytes(Share("Data.db")), before);
  fs::permissions(Share("Data.db"), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(StoredRows(), "R1=10.1,R2=10.2,R3=10.3");
}

// A shared record database whose first page was overwritten: each command names the file and
// leaves it as it is.
TEST_F(UnreachableShare, ADamagedRecordDatabaseIsNamedAndLeftAsItIs) {
  auto host = ConnectedComputer();
  ASSERT_TRUE(Do(*host, Rows("R1", "R2", "R3") + Operation("保存") + Query(), "saved")) << host->Output();
  {
    std::fstream file(Share("Data.db"), std::ios::in | std::ios::out | std::ios::binary);
    file << std::string(100, 'x');
  }
  const std::string damaged = qortest::FileBytes(Share("Data.db"));
  ExpectEachCommandTells(*host, "数据文件无法打开：" + Share("Data.db").string() + "\\n");
  EXPECT_EQ(qortest::FileBytes(Share("Data.db")), damaged);
}

}  // namespace
