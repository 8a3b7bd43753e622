// 删除 on 项目明细规则: one key's definition set up again, its stored table dropped after the question,
// its rows gone from the seven tables in one change over both database files, the sheet keeping the
// item rows without 序号.
#include <sqlite3.h>

#include <chrono>
#include <tuple>

#include "addin/records/editing/record_deletion.h"
#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

using V = vb::Variant;

// Runs DeleteRecords on the item rule sheet, narrowed to one key, and reads the outcome from the
// database files and the sheet. SetUp stores rows of three keys, KeyRows leaves one key's rows on
// the sheet, and Delete queues the answers before it calls the operation. KeyRowCounts and
// HasRecordTable then look at the stored rows and the record table. The sheet has to be prepared
// before Delete, which passes on the active sheet's name. The tests cover complete removal, a
// declined question, failures that must leave both databases as they were, network paths and
// refusals.
class KeyDefinitionRemovalTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
    // 垫片 (key), 轴 (entered by group 组A) and one row of another key in each of the seven tables.
    for (const auto& [number, group, key, byGroup] :
         std::vector<std::tuple<long, std::string, std::string, bool>>{{40001, "检验", "垫片", false},
                                                                       {40002, "检验", "垫片", false},
                                                                       {60001, "组A", "轴", true},
                                                                       {70001, "检验", "留", false}}) {
      // 垫片 gets a 主键 and a 文本 item, so its first count in KeyRowCounts is 2, while 轴 and 留 have 1.
      AddItem(number, group, key, number == 40002 ? "文本" : "主键", byGroup);
    }
    for (const char* key : {"垫片", "轴", "留"}) {
      for (const char* list : {"目录清单", "录入模板清单", "输出模板清单"})
        Sql(SystemDb(), std::string("INSERT INTO ") + list + " (序号, 主键) VALUES (1, ?)", {std::string(key)});
      for (const char* rules : {"录入规则设置", "输出规则设置"})
        Sql(SystemDb(), std::string("INSERT INTO ") + rules + " (序号, 模板, 主键) VALUES (1, 'a.xltx', ?)", {std::string(key)});
      // This table holds the key in 工作表名称 instead of 主键, so it needs its own insert here and its
      // own count in KeyRowCounts.
      Sql(SystemDb(), "INSERT INTO 字段宽度 (序号, 工作薄名称, 工作表名称, 列标题, 列宽) VALUES (1, 'b', ?, 'A', 9)", {std::string(key)});
    }
  }
  void TearDown() override {
    // One test lowers the limit to 200 ms, and the setting lives outside the fixture, so it would
    // otherwise carry over to later tests.
    db::SetLockWaitLimit(saved_);
    RecordEditTest::TearDown();
  }
  void Delete(std::vector<int> answers = {forms::vbYes}) {
    // The answers must be waiting before the call, because the boxes come up while DeleteRecords
    // runs. The default single Yes covers only the general question; a key with a record table
    // needs a second answer.
    for (int a : answers) driver.QueueAnswer(a);
    std::int16_t code = 4;
    std::string name = book->ActiveSheet()->Name();
    qor::DeleteRecords(code, name);
  }
  // The sheet showing only the rows of one key.
  xl::Worksheet& KeyRows(const std::string& key) {
    xl::Worksheet& sheet = ItemRuleSheet();
    // Deleting a row moves the next one up, so r advances only past a kept row. For 轴, the two 垫片
    // rows go while r stays 2, 60001 is kept, then 70001 goes at r = 3 and the empty cell there
    // ends the loop.
    for (long r = 2; !vb::CStr(sheet.Cells(r, 1).Value()).empty();)
      if (vb::CStr(sheet.Cells(r, 3).Value()) != key) sheet.Rows(std::to_string(r) + ":" + std::to_string(r)).Delete();
      else ++r;
    Select(sheet, "A2");
    return sheet;
  }
  // Rows of the key in the seven tables, table by table.
  std::vector<long> KeyRowCounts(const std::string& key) {
    std::vector<long> counts;
    for (const char* t : {"项目明细规则", "目录清单", "录入模板清单", "输出模板清单", "录入规则设置", "输出规则设置"})
      counts.push_back(Count(SystemDb(), std::string("SELECT count(*) FROM ") + t + " WHERE 主键 = '" + key + "'"));
    counts.push_back(Count(SystemDb(), "SELECT count(*) FROM 字段宽度 WHERE 工作表名称 = '" + key + "'"));
    return counts;
  }
  // A table that does not exist reports no columns.
  bool HasRecordTable(const std::string& name) { return !qortest::ColumnsOf(RecordDb(), name).empty(); }
  std::chrono::milliseconds saved_ = db::LockWaitLimit();
};

TEST_F(KeyDefinitionRemovalTest, AKeyNeverGeneratedIsResetWithoutTheQuestion) {
  xl::Worksheet& sheet = KeyRows("垫片");
  // The locked cell and the protection with an empty password must not stop the 序号 from being
  // cleared; both are expected to be gone afterwards.
  sheet.Range("A2").SetLocked(true);
  sheet.Protect("");
  Delete();
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);  // only "将删除选定数据，确定删除吗?"
  EXPECT_EQ(LastNotice(), "【垫片】数据初始化完成");
  EXPECT_EQ(KeyRowCounts("垫片"), std::vector<long>(7, 0));
  // The rows of 留 show that the deletes are limited to the chosen key.
  EXPECT_EQ(KeyRowCounts("留"), std::vector<long>(7, 1));
  EXPECT_EQ(Column(sheet, 1, 3), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Column(sheet, 3, 3), (std::vector<std::string>{"垫片", "垫片"}));
  EXPECT_FALSE(sheet.ProtectContents());
  EXPECT_FALSE(sheet.Range("A2").Locked());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(KeyDefinitionRemovalTest, AGroupedKeyNamesAndDropsTheGroupTableOnlyAfterYes) {
  // 轴 is entered by group, so its records lie in a table named 组A, and both the question and the
  // drop must use that name.
  Sql(RecordDb(), "CREATE TABLE 组A (主键0 VARCHAR(100))");
  Sql(RecordDb(), "INSERT INTO 组A VALUES ('r')");
  xl::Worksheet& sheet = KeyRows("轴");
  Delete({forms::vbYes, forms::vbNo});
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt,
            "【组A】记录表已正式生成，将清空全部记录，有数据需先导出\r\r重新设置将删除【组A】对应【项目明细规则/输出(录入)模板(规则)/记录】对应记录\r\r确认全部删除吗");
  EXPECT_TRUE(HasRecordTable("组A"));
  EXPECT_EQ(KeyRowCounts("轴"), std::vector<long>(7, 1));
  EXPECT_EQ(vb::CStr(sheet.Range("A2").Value()), "60001");

  // The declined run left the sheet and tables unchanged, so the same sheet can be deleted again
  // without being set up anew.
  Delete({forms::vbYes, forms::vbYes});
  EXPECT_EQ(LastNotice(), "【轴】数据初始化完成");
  EXPECT_FALSE(HasRecordTable("组A"));
  EXPECT_EQ(KeyRowCounts("轴"), std::vector<long>(7, 0));
}

TEST_F(KeyDefinitionRemovalTest, AFailureLeavesTableAndRowsAsTheyWere) {
  Sql(RecordDb(), "CREATE TABLE 垫片 (主键0 VARCHAR(100), 文本1 VARCHAR(100))");
  xl::Worksheet& sheet = KeyRows("垫片");
  // Each locked pass has to wait out this limit before it fails, so a short one keeps the test
  // quick.
  db::SetLockWaitLimit(std::chrono::milliseconds(200));
  // Another program writing the record database (found when the drop is to begin), another holding
  // it for itself (found when its tables are looked at), and a delete refused after the drop.
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE", ""}) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(RecordDb().c_str(), &other), SQLITE_OK);
    if (*lock) ASSERT_EQ(sqlite3_exec(other, lock, nullptr, nullptr, nullptr), SQLITE_OK);
    else Sql(SystemDb(), "CREATE TRIGGER keep BEFORE DELETE ON 输出规则设置 BEGIN SELECT RAISE(ABORT, 'kept'); END");
    Delete({forms::vbYes, forms::vbYes});
    // The lock has to go before the checks below, since an exclusive one would also block their
    // reads. The last pass has no open transaction, so the result is ignored.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再删除数据") << lock;
    EXPECT_TRUE(HasRecordTable("垫片")) << lock;
    // In the trigger pass the refusal comes from the system database after the drop in the record
    // database, so unchanged counts and a surviving table show that both files were rolled back.
    EXPECT_EQ(KeyRowCounts("垫片"), (std::vector<long>{2, 1, 1, 1, 1, 1, 1})) << lock;
    EXPECT_EQ(vb::CStr(sheet.Cells(2, 1).Value()), "40001") << lock;
    EXPECT_FALSE(qor::State().EventsSuspended);
  }
}

TEST_F(KeyDefinitionRemovalTest, ASheetProtectedWithAPasswordChangesNoTable) {
  Sql(RecordDb(), "CREATE TABLE 垫片 (主键0 VARCHAR(100), 文本1 VARCHAR(100))");
  xl::Worksheet& sheet = KeyRows("垫片");
  // Unlike an empty password, this one keeps the sheet from being changed, and the databases must
  // then stay unchanged too.
  sheet.Protect("pw");
  Delete({forms::vbYes, forms::vbYes});
  EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再删除数据");
  EXPECT_TRUE(HasRecordTable("垫片"));
  EXPECT_EQ(KeyRowCounts("垫片"), (std::vector<long>{2, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Column(sheet, 1, 3), (std::vector<std::string>{"40001", "40002"}));
  EXPECT_TRUE(sheet.ProtectContents());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(KeyDefinitionRemovalTest, InNetworkModeTheColumnWidthsGoFromTheProgramFoldersCopy) {
  const std::filesystem::path network = machine.Root() / "network";
  std::filesystem::create_directories(network);
  for (const char* file : {"QORBase.db", "Data.db", "TimeData.db"})
    std::filesystem::copy_file(machine.Program() / file, network / file);
  // Taken before the switch to network mode, so the program folder's copy can still be checked at
  // the end.
  const std::string local = SystemDb();
  // Paths worked out earlier would otherwise still point to the program folder.
  qor::RuntimeState().ClearPathCaches();
  qor::RuntimeState().NetworkModeOn = true;
  qor::RuntimeState().NetworkRights = "111111";
  qor::RuntimeState().DataFolderPath = network.string() + "/";
  // Without this check, a failed switch would let the test work on the local files.
  ASSERT_EQ(qor::GetSystemDatabasePath(), (network / "QORBase.db").string());
  Sql(qor::GetRecordDatabasePath(), "CREATE TABLE 垫片 (主键0 VARCHAR(100))");
  KeyRows("垫片");
  Delete({forms::vbYes, forms::vbYes});
  EXPECT_EQ(LastNotice(), "【垫片】数据初始化完成");
  EXPECT_TRUE(qortest::ColumnsOf(qor::GetRecordDatabasePath(), "垫片").empty());
  EXPECT_EQ(Count(qor::GetSystemDatabasePath(), "SELECT count(*) FROM 项目明细规则 WHERE 主键 = '垫片'"), 0);
  EXPECT_EQ(Count(local, "SELECT count(*) FROM 字段宽度 WHERE 工作表名称 = '垫片'"), 0);
  // Both copies began with two 垫片 rows, so the 2 left here shows that the item rules were deleted
  // only in the network copy.
  EXPECT_EQ(Count(local, "SELECT count(*) FROM 项目明细规则 WHERE 主键 = '垫片'"), 2);
}

TEST_F(KeyDefinitionRemovalTest, RefusalsChangeNothing) {
  qor::AccessIniFile("write", qor::GetSettingsFilePath(), "MainField", "主键", "编码");
  xl::Worksheet& sheet = KeyRows("垫片");
  // Row 4 is empty, so the differing key in row 5 shows that the comparison does not stop at the
  // first gap.
  sheet.Cells(5, 3).SetValue("留");
  Delete();
  EXPECT_EQ(driver.TimedBoxes().back(),
            (forms::TimedBoxRequest{"【C】列数据必须一致才能删除\r\r请选择选项卡编码对应选项", "取消操作提示", 48, 2500}));

  sheet.Cells(5, 3).SetValue(V());
  sheet.Cells(2, 3).SetValue("未知");
  // With row 5 cleared as well, 未知 is the only key left in the column, so the run gets past the
  // check for differing keys and reaches the lookup.
  sheet.Cells(3, 3).SetValue(V());
  Delete();
  EXPECT_EQ(LastNotice(), "未查询到【未知】表");
  EXPECT_EQ(KeyRowCounts("垫片"), (std::vector<long>{2, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
