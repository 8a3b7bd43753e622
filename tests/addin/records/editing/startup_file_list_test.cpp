// The start-up file list on its sheet: the table made when missing, the stored rows in 序号 order
// under the header, column A locked and the sheet protected; a declined reload changes nothing.
#include "addin/records/editing/startup_file_list.h"

#include "addin/frame/command_dispatch.h"
#include "addin/records/record_store_calls.h"
#include "platform/xl/model/protection.h"
#include "tests/addin/records/editing/validation_fixture.h"

namespace {

class StartupFileListTest : public qortest::ValidationTest {
 protected:
  xl::Worksheet& ListSheet() { return *static_cast<xl::Worksheet*>(book->FindSheet("启动打开文件")); }
};

TEST_F(StartupFileListTest, TheTableIsMadeAndItsRowsShownUnderALockedColumnA) {
  Sql(SystemDb(), "DROP TABLE IF EXISTS 启动打开文件");
  qor::OpenStartupFileList();
  EXPECT_EQ(qortest::ColumnsOf(SystemDb(), "启动打开文件").size(), 4u);
  EXPECT_EQ(ListSheet().Range("A1").Text(), "序号");
  EXPECT_EQ(ListSheet().Range("D1").Text(), "启用");

  Sql(SystemDb(), "INSERT INTO 启动打开文件 (序号, 文件名, 文件路径, 启用) VALUES (2, 'b.xlsx', '/d', 0), (1, 'a.xlsx', '/d', -1)");
  driver.QueueAnswer(forms::vbYes);  // reload the open sheet
  qor::OpenStartupFileList();
  xl::Worksheet& sheet = ListSheet();
  EXPECT_EQ(sheet.Range("B2").Text(), "a.xlsx");
  EXPECT_EQ(sheet.Range("B3").Text(), "b.xlsx");
  EXPECT_EQ(sheet.Range("C3").Text(), "/d");
  EXPECT_TRUE(sheet.ProtectContents());
  const xl::ProtectOptions& options = sheet.Protection().options;
  EXPECT_TRUE(options.drawingObjects && options.scenarios && options.allowFormattingColumns);
  EXPECT_THROW(sheet.Range("A2").Type("9"), std::exception);
  EXPECT_NO_THROW(sheet.Range("B2").Type("c.xlsx"));
  EXPECT_TRUE(sheet.Range("A9").Locked());
  EXPECT_FALSE(sheet.Range("E9").Locked());
}

TEST_F(StartupFileListTest, ADeclinedReloadKeepsTheSheetAsItIs) {
  // Opened through the command id that no ribbon control bears.
  qor::InstallRecordStoreCalls();
  ASSERT_TRUE(qor::HasButtonCommand("Button445"));
  qor::RunButtonCommand("Button445");
  xl::Worksheet& sheet = ListSheet();
  sheet.Unprotect("");
  driver.QueueAnswer(forms::vbNo);
  qor::OpenStartupFileList();
  EXPECT_FALSE(sheet.ProtectContents());
}

}  // namespace
