// System tables shown on same-named sheets: header, captions, fill, saved widths, the reload
// question, and the personal tables the program makes itself.
#include "addin/records/store/table_on_sheet.h"

#include <filesystem>

#include "tests/addin/records/template_test_fixture.h"

namespace {

using qortest::TemplateTest;
using TableOnSheetTest = TemplateTest;

// Opens system tables through OpenTableOnSheet and reads back the active sheet, the message boxes
// and the database. A true return means the sheet was built or rebuilt; false covers a declined
// reload, a sheet that is only selected and a table that is not found. The answer to a reload
// question has to be queued before the call that asks it.
TEST_F(TableOnSheetTest, HeaderShowsTheKeyCaptionTheFillAndTheSavedWidths) {
  // This setting replaces the caption 主键 in the header, so D1 reads 产品, while the table's own
  // column name stays.
  qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "主键", "产品");
  Sql("INSERT INTO 字段宽度 VALUES (1, '', '录入模板清单', '序号', 4);"
      "INSERT INTO 字段宽度 VALUES (2, '', '录入模板清单', '模板', 25);");
  ASSERT_TRUE(qor::OpenTableOnSheet("录入模板清单"));
  xl::Worksheet& sheet = *app.ActiveWorksheet();
  EXPECT_EQ(sheet.Name(), "录入模板清单");
  EXPECT_EQ(Cell(sheet, "A1") + "," + Cell(sheet, "D1") + "," + Cell(sheet, "F1"), "序号,产品,备注");
  EXPECT_EQ(sheet.Range("F1").Interior().Color(), 16777164);
  // Widths are stored by table and column name: 模板 is the second column and takes its 25.
  EXPECT_EQ(sheet.Columns(2).ColumnWidth(), 25);
  // Both switches must be back to normal after the build, or the application would stay deaf to
  // events or stop repainting.
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(TableOnSheetTest, AnOpenSheetIsRebuiltOnlyAfterYes) {
  ASSERT_TRUE(qor::OpenTableOnSheet("目录清单"));
  xl::Worksheet& sheet = *app.ActiveWorksheet();
  // The text exists only on the sheet, not in the table: it survives a No and vanishes when the
  // sheet is filled again.
  sheet.Range("A2").SetValue("old");
  Book().WorksheetAt(2).Activate();
  driver.QueueAnswer(forms::vbNo);
  EXPECT_FALSE(qor::OpenTableOnSheet("目录清单"));
  EXPECT_EQ(app.ActiveSheet()->Name(), "目录清单");
  EXPECT_EQ(Cell(sheet, "A2"), "old");
  EXPECT_EQ(MessageTexts().back(), "工作表【目录清单】已打开，重新加载数据吗？");
  driver.QueueAnswer(forms::vbYes);
  EXPECT_TRUE(qor::OpenTableOnSheet("目录清单"));
  EXPECT_EQ(Cell(sheet, "A2"), "");
  // The batch print sheet is only selected.
  AddSheet("批量打印");
  Book().SheetNamed("目录清单").Activate();
  // The count is taken before the call, so an unchanged count proves that no reload question was
  // asked.
  const size_t asked = MessageTexts().size();
  EXPECT_FALSE(qor::OpenTableOnSheet("批量打印"));
  EXPECT_EQ(app.ActiveSheet()->Name(), "批量打印");
  EXPECT_EQ(MessageTexts().size(), asked);
}

TEST_F(TableOnSheetTest, MissingTablesAreToldExceptTheDefinitionTable) {
  // The missing definition table gives false without a message; the unknown table below gives
  // false and is named.
  EXPECT_FALSE(qor::OpenTableOnSheet("项目明细规则"));
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_FALSE(qor::OpenTableOnSheet("没有的表"));
  EXPECT_EQ(MessageTexts().back(), "未查询到【没有的表】表，请确认");
}

TEST_F(TableOnSheetTest, WithoutTheProgramFoldersDatabaseOnlyFavouritesAreTold) {
  // Network mode with a whole system database in the data folder, none in the program folder.
  const std::filesystem::path network = machine.Root() / "network";
  std::filesystem::create_directories(network);
  std::filesystem::copy_file(machine.Program() / "TimeData.db", network / "TimeData.db");
  // Moved, not copied: the database must be gone from the program folder while the network folder
  // has one.
  std::filesystem::rename(Base(), network / "QORBase.db");
  // Paths found earlier would otherwise still be used after the move.
  qor::RuntimeState().ClearPathCaches();
  qor::RuntimeState().NetworkModeOn = true;
  qor::RuntimeState().DataFolderPath = network.string() + "/";
  ASSERT_FALSE(qor::GetSystemDatabasePath().empty());
  ASSERT_TRUE(qor::GetLocalSystemDatabasePath().empty());
  struct Case {
    const char* table;
    std::vector<std::string> messages;
  };
  for (const Case& c : {Case{"看板", {}}, Case{"启动打开文件", {}}, Case{"通讯录", {}}, Case{"发件箱", {}},
                        Case{"colourset", {}}, Case{"定时提醒", {}}, Case{"批量打印", {}},
                        Case{"收藏夹", {"未查询到【收藏夹】表，请确认"}}}) {
    SCOPED_TRACE(c.table);
    // Messages pile up over the loop, so only those added after this count belong to the current
    // table.
    const std::size_t before = MessageTexts().size();
    EXPECT_FALSE(qor::OpenTableOnSheet(c.table));
    const std::vector<std::string> shown = MessageTexts();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(before), shown.end()), c.messages);
  }
  // The runtime state outlives the test, so network mode and the folder path are put back to their
  // defaults.
  qor::RuntimeState() = qor::RuntimeFields{};
}

TEST_F(TableOnSheetTest, PersonalTablesAreMadeAndAKanbanTableOfOtherShapeKeepsItsRows) {
  ASSERT_TRUE(qor::OpenTableOnSheet("启动打开文件"));
  EXPECT_EQ(Cell(*app.ActiveWorksheet(), "D1"), "启用");

  // Two columns instead of 22 force a rebuild; the old row must turn up in 看板备份.
  Sql("CREATE TABLE 看板 (序号 INTEGER, 标题1 VARCHAR(100)); INSERT INTO 看板 VALUES (1, '车间');");
  ASSERT_TRUE(qor::OpenTableOnSheet("看板"));
  // V is the 22nd column, so its caption shows the full width.
  EXPECT_EQ(Cell(*app.ActiveWorksheet(), "V1"), "路径");
  EXPECT_EQ(Rows("SELECT * FROM 看板备份"), (std::vector<std::string>{"1|车间"}));
  EXPECT_EQ(MessageTexts().back(), "【看板】表的列数不符，已按看板设置重新建立。原有数据保留在表【看板备份】中");
  // A table of 22 columns stays as it is.
  Sql("INSERT INTO 看板 (序号, 标题1) VALUES (5, '仓库');");
  // The 看板 sheet is still open from the first call, so this one asks before reloading.
  driver.QueueAnswer(forms::vbYes);
  ASSERT_TRUE(qor::OpenTableOnSheet("看板"));
  // Another rebuild would have emptied the table; 仓库 still being there shows that the matching
  // shape was left alone.
  EXPECT_EQ(Rows("SELECT 标题1 FROM 看板"), (std::vector<std::string>{"仓库"}));
}

}  // namespace
