// Choosing a key in the ribbon's key box, in qorhost on a fresh workbook: the key's input sheet comes
// from its template with its title cells filled, beside "<key>记录" with its headers and widths.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class KeyChoiceInHostTest : public qortest::AddinInHostFixture {
 protected:
  // Key K (长度 主键, 宽度 数字) with its input template K.xltx, every ribbon group shown.
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '长度', '', '10', '', '', '', '', '', '长', '', -1, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '宽度', '', '5', '', '', '', '', '', '宽', '', -1, 0, '数字');"
        "INSERT INTO 目录清单 VALUES (1, '质检', 'K', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (1, 'K.xltx', '质检', 'K', 0, '');"
        "INSERT INTO 录入规则设置 VALUES (1, 'K.xltx', 'K', '项目', '$A$3:$A$6', '', '标题4');"
        "INSERT INTO 录入规则设置 VALUES (2, 'K.xltx', 'K', '宽', '$B$2', '', '记录2');"
        "INSERT INTO 字段宽度 VALUES (1, '', 'K记录', '10001', 18);");
    {
      xl::Application app;
      xl::Workbook& book = app.Workbooks().Add();
      book.WorksheetAt(1).Range("A1").SetValue("检验记录");
      fs::create_directories(m.Program() / "录入模板");
      book.SaveAs(m.Program() / "录入模板" / "K.xltx", xl::xlOpenXMLTemplate);
    }
  }
};

TEST_F(KeyChoiceInHostTest, ChoosingAKeyOpensItsInputSheetAndRecordSheet) {
  const fs::path saved = m.Root() / "work" / "chosen.xlsx";
  auto run = RunScript("new\nchoose Combo511 K\ndump A1:B4\nsaveas " + saved.string() + "\n");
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

// A record tag whose number names no item ("记录-1", "记录-99999", "记录1.5") is passed over: the key
// opens as usual, its cells keep what the template holds, and the record sheet is made.
TEST_F(KeyChoiceInHostTest, ARecordTagWithoutAnItemPlaceIsPassedOver) {
  {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& sheet = book.WorksheetAt(1);
    sheet.Range("A1").SetValue("检验记录");
    for (const char* cell : {"C2", "D2", "E2"}) sheet.Range(cell).SetValue(std::string("模板") + cell);
    book.SaveAs(m.Program() / "录入模板" / "K.xltx", xl::xlOpenXMLTemplate);
  }
  Sql("INSERT INTO 录入规则设置 VALUES (3, 'K.xltx', 'K', '宽', '$C$2', '', '记录-1');"
      "INSERT INTO 录入规则设置 VALUES (4, 'K.xltx', 'K', '宽', '$D$2', '', '记录-99999');"
      "INSERT INTO 录入规则设置 VALUES (5, 'K.xltx', 'K', '宽', '$E$2', '', '记录1.5');");
  const qortest::HostRun run = RunScript("new\nchoose Combo511 K\ndump B2:E2\ndump K记录!A1:B1\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("5\t模板C2\t模板D2\t模板E2\n长\t宽\n"), std::string::npos) << run.out << run.err;
  EXPECT_EQ(run.out.find("msgbox"), std::string::npos) << run.out;
}

// 保存 reads a record tag as the opening does: "记录1.5" names no item, so what its cell holds is not
// taken for item 1 (长度) over the cell tagged "记录1".
TEST_F(KeyChoiceInHostTest, ASaveTakesNoItemFromARecordTagWithoutAnItemPlace) {
  Ini("dataallset", "checkvalue", "1000001");
  Sql("INSERT INTO 录入规则设置 VALUES (3, 'K.xltx', 'K', '长', '$D$2', '', '记录1');"
      "INSERT INTO 录入规则设置 VALUES (4, 'K.xltx', 'K', '长', '$E$2', '', '记录1.5');");
  const qortest::HostRun run = RunScript(
      "new\nchoose Combo511 K\ntype K!D2 L1\ntype K!B2 6\ntype K!E2 L9\n"
      "choose rxddSelectSheet 保存\nclick Button512\ndump K记录!A2:B2\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("L1-1\t6\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("L9"), std::string::npos) << run.out;
}

// A fresh program folder holds no record database, so regular use can still be switched on; once it
// is, choosing a key writes Data.db with the key's table, and regular use can no longer be switched off.
TEST_F(KeyChoiceInHostTest, RegularUseIsSwitchedOnBeforeTheFirstKeyWritesTheRecordDatabase) {
  ASSERT_FALSE(fs::exists(m.Program() / "Data.db"));
  const std::string seen = RunLines(
      "new\nform Frm_data_all_set tick Check1(0); click Command1\nclick Button552\n"
      "answer yes 将生成【K】记录表\nchoose Combo511 K\n"
      "sql Data.db \"SELECT 'table ' || name FROM sqlite_master WHERE type = 'table'\"\n",
      {"form Frm_data_all_set", "msgbox", "table "});
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", m.Program() / "TimeData.db", "dataallset", "checkvalue", "")), "1000001");
  EXPECT_NE(seen.find("form Frm_data_all_set shown\nform Frm_data_all_set closed\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("记录表"), std::string::npos) << seen;
  EXPECT_NE(seen.find("table K\n"), std::string::npos) << seen;
  EXPECT_TRUE(fs::exists(m.Program() / "Data.db"));

  // Now the record database holds data: the box is ticked and cannot be cleared.
  const qortest::HostRun again = RunScript("new\nform Frm_data_all_set untick Check1(0); click Command1\nclick Button552\n");
  EXPECT_NE(again.status, 0);
  EXPECT_NE(again.err.find("Check1(0) is disabled"), std::string::npos) << again.err;
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", m.Program() / "TimeData.db", "dataallset", "checkvalue", "")), "1000001");
}

}  // namespace
