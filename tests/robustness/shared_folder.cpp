/*
 * Lays out a shared data folder for each test and starts helper processes that work on it. SetUp
 * finishes the databases before a test can start a helper. Computer gives each helper a machine
 * folder of its own and passes it the share, while ThisComputer reuses the test's own folders.
 * Value and ShowsSqliteLockText then check the outcome, one from the stored rows and one from the
 * text a helper wrote.
 */
#include "tests/robustness/shared_folder.h"

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "tests/support/record_database.h"

namespace qortest {
namespace fs = std::filesystem;

void SharedFolderTest::SetUp() {
  share_ = machine_.Root() / "share";
  fs::create_directories(share_);
  // Both folders in use: the system database as the program comes with it, and a record database
  // written beside it as the add-in writes one.
  fs::copy_file(machine_.Program() / "QORBase.db", share_ / "QORBase.db");
  MakeRecordDatabase(share_ / "Data.db");
  MakeRecordDatabase(machine_);
  {
    // The inner block closes this connection before the rules are read back from the same file.
    db::Connection cn = db::Connection::OpenFile(Share("QORBase.db"));
    cn.ExecuteScript(
        "CREATE TABLE 项目明细规则 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), 项目 VARCHAR(100), "
        "前缀 VARCHAR(100), 基准值 VARCHAR(100), 上偏差 VARCHAR(100), 上内控 VARCHAR(100), 下内控 VARCHAR(100), "
        "下偏差 VARCHAR(100), 后缀 VARCHAR(100), 别名 VARCHAR(100), 图片 VARCHAR(100), 多行 BIT, 按分组 BIT, "
        "备注 VARCHAR(100));"
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', '零件A', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', '零件A', '长度', '', '10', '0.5', '0.3', '-0.3', '-0.5', '', '长度', '', 0, 0, '数字');");
  }
  // The record table's columns come from the two rules just inserted, so this must follow them.
  const qor::RecordTableLayout layout = qor::RecordTableLayoutOf(qor::ReadItemRows(Share("QORBase.db").string(), kKey));
  ASSERT_TRUE(qor::CreateTableInTransaction(Share("Data.db").string(), kKey, layout.columns, layout.primaryKey, false));
}

std::unique_ptr<HelperProcess> SharedFolderTest::Computer(const std::vector<std::string>& args) {
  // Raised before use, the counter gives computer1, computer2 and so on, so no two helpers of a
  // test share a machine folder.
  const fs::path machine = machine_.Root() / ("computer" + std::to_string(++computers_));
  fs::create_directories(machine);
  std::vector<std::string> all = {"--share", share_.string()};
  all.insert(all.end(), args.begin(), args.end());
  return std::make_unique<HelperProcess>(machine, machine_.Program(), all);
}

std::unique_ptr<HelperProcess> SharedFolderTest::ThisComputer(const std::vector<std::string>& args) {
  return std::make_unique<HelperProcess>(machine_.Machine(), machine_.Program(), args);
}

std::string Value(const fs::path& database, const std::string& sql) {
  db::Connection cn = db::Connection::OpenFile(database);
  db::Recordset rs = cn.Open(sql);
  std::string row;
  // Only the first row is read. A row of 1 and null gives "1|<null>", while no row and a single
  // empty field both give an empty string.
  for (int f = 0; !rs.Eof() && f < rs.FieldCount(); ++f)
    row += (f ? "|" : "") + (rs.Value(f).IsNull() ? std::string("<null>") : vb::CStr(rs.Value(f)));
  return row;
}

bool ShowsSqliteLockText(const std::string& output) {
  // The search is case-sensitive: SQLITE_BUSY counts, a lower-case "sqlite" in a path does not.
  return output.find("database is locked") != std::string::npos || output.find("database table is locked") != std::string::npos ||
         output.find("SQLITE") != std::string::npos;
}

}  // namespace qortest
