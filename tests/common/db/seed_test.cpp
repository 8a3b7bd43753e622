#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/record_database.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/db/catalog.h"
#include "platform/db/compact.h"
#include "tests/common/db/seed_paths_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

using SeedDatabase = qortest::SeededMachine;

TEST_F(SeedDatabase, HoldsEveryTableOfAFreshSystemDatabase) {
  const std::string path = qor::GetLocalSystemDatabasePath();
  ASSERT_EQ(path, ProgramFile("QORBase.db"));
  for (const char* table : {"colourset", "目录清单", "录入模板清单", "输出模板清单", "录入规则设置", "输出规则设置",
                            "字段宽度", "收藏夹", "通讯录", "发件箱", "批量打印", "动态下拉列表", "实时录入",
                            "单列录入基础数据", "单列录入规则设置", "多列录入规则设置"})
    EXPECT_TRUE(qor::TableExists(path, table)) << table;
  // Tables the program creates itself are not shipped.
  for (const char* table : {"项目明细规则", "看板", "启动打开文件"}) EXPECT_FALSE(qor::TableExists(path, table)) << table;
}

// No record database comes with the program: the add-in writes it when it is first needed, empty.
TEST_F(SeedDatabase, TheProgramFolderHoldsNoRecordDatabaseUntilTheAddinWritesIt) {
  EXPECT_FALSE(std::filesystem::exists(ProgramFile("Data.db")));
  EXPECT_FALSE(std::filesystem::exists(qortest::BuiltProgramDataFolder() / "Data.db"));
  ASSERT_TRUE(qor::WriteRecordDatabaseTemplate(ProgramFile("Data.db")));
  EXPECT_TRUE(db::IsWholeDatabase(ProgramFile("Data.db")));
  auto cn = db::Connection::OpenFile(ProgramFile("Data.db"));
  EXPECT_TRUE(db::Catalog(cn).Tables().empty());
  // Never over a database that is there.
  cn.Execute("CREATE TABLE 记录 (x INTEGER)");
  cn.Close();
  EXPECT_FALSE(qor::WriteRecordDatabaseTemplate(ProgramFile("Data.db")));
  EXPECT_TRUE(qor::TableExists(ProgramFile("Data.db"), "记录"));
}

TEST_F(SeedDatabase, SettingsRowsHoldTheirFirstValues) {
  EXPECT_EQ(qor::SettingsColumnCount(), 5);
  vb::Variant rows = qor::ReadSettingsRows();
  ASSERT_TRUE(rows.IsArray());
  EXPECT_EQ(rows.AsArray().Count(2), 6);  // row 7 comes with its first write
  EXPECT_EQ(qor::DecryptSettingText(qor::ReadSettingsValue(qor::LoginRow, 4)), "1");  // toolbox on
  EXPECT_EQ(qor::DecryptSettingText(qor::ReadSettingsValue(qor::LoginRow, 1)), "0");  // login off
  EXPECT_EQ(qor::DecryptSettingText(qor::ReadSettingsValue(qor::MailSenderRow, 4)), "25");
  EXPECT_EQ(qor::DecryptSettingText(qor::ReadSettingsValue(qor::MailOptionsRow, 2)), "5");
  EXPECT_EQ(qor::ReadSettingsValue(qor::MailOptionsRow, 4), "0");
  EXPECT_EQ(qor::ReadSettingsValue(qor::MailSecurityRow, 1), "1");
  EXPECT_EQ(qor::ReadSettingsValue(qor::MailSecurityRow, 2), "0");
  EXPECT_FALSE(qor::ReadSettingsValue(qor::AlertColourRow, 1).empty());
  EXPECT_FALSE(qor::ReadSettingsValue(qor::MismatchColourRow, 2).empty());
}

TEST_F(SeedDatabase, TheSettingsFileComesWithTheSwitchesReadAtStart) {
  ASSERT_EQ(qor::GetSettingsFilePath(), ProgramFile("TimeData.db"));
  // Written by the program's own accessor: its own line ends, nothing but the switches (no field
  // captions: an unnamed column shows its own name).
  EXPECT_EQ(qortest::FileBytes(ProgramFile("TimeData.db")),
            "[menuset]\r\noptvalue=111110010\r\n[dataallset]\r\ncheckvalue=0000001\r\n"
            "[movelist]\r\nmovelistcheck=0\r\n[sheetset]\r\nallsheetset=0\r\n");
}

}  // namespace
