// 修改 and 删除 in qorhost on a real workbook and the real system database: edited rows of the
// address book written back, then two rows deleted from table and sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings_file.h"
#include "platform/xl/application.h"
#include "platform/xl/workbook.h"
#include "platform/xl/workbooks.h"
#include "platform/xl/worksheet.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;

TEST(RecordEditInHostTest, EditedAddressRowsAreWrittenBackAndSelectedRowsDeleted) {
  qortest::TempMachine m{true};
  auto reg = qortest::InstallAddin(m.Machine(), m.Program());
  ASSERT_EQ(reg.status, 0) << reg.err;
  qor::AccessIniFile("write", m.Program() / "TimeData.db", "menuset", "optvalue", "111111111");
  const fs::path book = m.Root() / "mail.xlsx";
  {
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Add();
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("通讯录");
    const char* caption[] = {"序号", "分组", "收件人", "收件人邮箱"};
    for (long c = 0; c < 4; ++c) sheet.Cells(1, c + 1).SetValue(caption[c]);
    for (long i = 1; i <= 5; ++i) {
      sheet.Cells(i + 1, 1).SetValue(i);
      sheet.Cells(i + 1, 2).SetValue("组");
      sheet.Cells(i + 1, 3).SetValue(i == 1 || i == 2 || i == 4 ? "新" + std::to_string(i) : "人" + std::to_string(i));
      sheet.Cells(i + 1, 4).SetValue("m");
    }
    wb.SaveAs(book, xl::xlOpenXMLWorkbook);
  }
  auto run = qortest::RunHostScript(
      "sql QORBase.db \"INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (1, '组', '人1', 'm'), (2, '组', '人2', 'm'), "
      "(3, '组', '人3', 'm'), (4, '组', '人4', 'm'), (5, '组', '人5', 'm')\"\n"
      "open " + book.string() + "\n"
      "select A2:D3,A5:D5\n"
      "choose rxddSelectSheet 修改\n"
      "click Button512\n"
      "sql QORBase.db \"SELECT group_concat(收件人, ',') FROM (SELECT 收件人 FROM 通讯录 ORDER BY 序号)\"\n"
      "select A3:D4\n"
      "choose rxddSelectSheet 删除\n"
      "answer yes\n"
      "click Button512\n"
      "dump 通讯录!A1:A5\n"
      "sql QORBase.db \"SELECT group_concat(序号, ',') FROM (SELECT 序号 FROM 通讯录 ORDER BY 序号)\"\n",
      m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("数据修改完成"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("新1,新2,人3,新4,人5"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("数据已删除"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("序号\n1\n4\n5\n\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1,4,5"), std::string::npos) << run.out;
}

}  // namespace
