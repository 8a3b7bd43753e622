// Choosing a key in the ribbon's key box, in qorhost on a fresh workbook: the key's input sheet comes
// from its template with its title cells filled, beside "<key>记录" with its headers and widths.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "platform/xl/application.h"
#include "platform/xl/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;

TEST(KeyChoiceInHostTest, ChoosingAKeyOpensItsInputSheetAndRecordSheet) {
  qortest::TempMachine m{true};
  auto reg = qortest::InstallAddin(m.Machine(), m.Program());
  ASSERT_EQ(reg.status, 0) << reg.err;
  qor::AccessIniFile("write", m.Program() / "TimeData.db", "menuset", "optvalue", "111111111");
  {
    db::Connection cn = db::Connection::OpenFile(m.Program() / "QORBase.db");
    cn.ExecuteScript(
        std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '长度', '', '10', '', '', '', '', '', '长', '', -1, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '宽度', '', '5', '', '', '', '', '', '宽', '', -1, 0, '数字');"
        "INSERT INTO 目录清单 VALUES (1, '质检', 'K', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (1, 'K.xltx', '质检', 'K', 0, '');"
        "INSERT INTO 录入规则设置 VALUES (1, 'K.xltx', 'K', '项目', '$A$3:$A$6', '', '标题4');"
        "INSERT INTO 录入规则设置 VALUES (2, 'K.xltx', 'K', '宽', '$B$2', '', '记录2');"
        "INSERT INTO 字段宽度 VALUES (1, '', 'K记录', '10001', 18);");
  }
  {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Range("A1").SetValue("检验记录");
    fs::create_directories(m.Program() / "录入模板");
    book.SaveAs(m.Program() / "录入模板" / "K.xltx", xl::xlOpenXMLTemplate);
  }
  const fs::path saved = m.Root() / "work" / "chosen.xlsx";
  auto run = qortest::RunHostScript(
      "new\nchoose Combo511 K\ndump A1:B4\nsaveas " + saved.string() + "\n",
      m.Machine(), m.Program());
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("检验记录\t\n\t5\n长度\t\n宽度\t\n"), std::string::npos) << run.out << run.err;

  xl::Application app;
  xl::Workbook& book = app.Workbooks().Open(saved);
  EXPECT_EQ(book.ActiveSheet()->Name(), "K");
  xl::Worksheet& record = book.WorksheetNamed("K记录");
  EXPECT_EQ(vb::CStr(record.Range("A1").Value()) + vb::CStr(record.Range("B1").Value()), "长宽");
  EXPECT_EQ(record.Range("B1").Interior().Color(), 16777164);
  EXPECT_EQ(record.Columns(1).ColumnWidth(), 18);
}

}  // namespace
