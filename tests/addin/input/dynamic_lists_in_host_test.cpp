// The dynamic drop-down lists with the add-in loaded by qorhost, on a real workbook whose
// definitions are saved in the system database: selecting level cells builds their lists and opens
// them, and a base-data list refuses other entries.
#include <gtest/gtest.h>

#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/input/in_host_fixture.h"

namespace {

class DynamicListsInHostTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet& source = book.AddWorksheet();
    source.SetName("来源");
    const char* rows[][2] = {{"浙江", "江苏"}, {"杭州", "南京"}, {"宁波", "苏州"}};
    for (long r = 0; r < 3; ++r)
      for (long c = 0; c < 2; ++c) source.Cells(r + 1, c + 1).SetValue(vb::Variant(rows[r][c]));
    book.WorksheetNamed("Sheet1").Activate();
    book.SaveAs(Book());
    Ini("movelist", "movelistcheck", "1");
    Sql("CREATE TABLE 地区 (省 VARCHAR(50), 市 VARCHAR(50), 区 VARCHAR(50));"
        "INSERT INTO 地区 VALUES ('浙江', '杭州', '西湖'); INSERT INTO 地区 VALUES ('浙江', '杭州', '上城');"
        "INSERT INTO 地区 VALUES ('江苏', '南京', '玄武');"
        "INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
        "('10100100', 'Sheet1', 'Sheet1!$A$2:$A$3', '来源!$A$1:$B$3', '来源', '', 'book.xlsx');"
        "INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
        "('01000010', 'Sheet1', 'Sheet1!$D$2:$F$20', '', '地区', '', 'book.xlsx');");
  }
};

TEST_F(DynamicListsInHostTest, SelectedLevelCellsGetTheirListsOpened) {
  EXPECT_EQ(Run("select A2\nvalidation A2\ntype A2 江苏\nselect A3\nvalidation A3\n"
                "select D5\ntype D5 浙江\nselect E5\ntype E5 杭州\nselect F5\nvalidation F5\n"
                "type F5 滨江\ntype F5 上城\nexpect F5 上城\n",
                {"validation", "keys", "msgbox"}),
            "keys %{down}\n"
            "validation A2 3|1|1|浙江,江苏|1|1|0||\n"
            "keys %{down}\n"
            "validation A3 3|1|1|南京,苏州|1|1|0||\n"
            "keys %{down}\n"
            "keys %{down}\n"
            "keys %{down}\n"
            "validation F5 3|1|1|西湖,上城|1|1|1||\n"
            "msgbox [Microsoft Excel] 此值与此单元格定义的数据验证限制不匹配。 -> retry (default)\n");
}

// The person's road: 动态下拉列表 opens the table on its sheet and the set-up dialog, which appends a
// two-level definition with 启用 ticked; 保存 of the sheet with the record button (its group shown
// first) stores it, and the fill cell gets its list.
TEST_F(DynamicListsInHostTest, ADefinitionMadeInTheDialogAndSavedGivesItsList) {
  Ini("movelist", "movelistcheck", "0");
  // a fill area in another open workbook is refused first; the start-up timer's display mode has
  // run before the second workbook opens (it leaves the last workbook of the list active)
  EXPECT_EQ(Run("wait 200\nnew\nopen \"" + Book().string() + "\"\n"
                "form Frm_input_movelist click Command1(1); click Command1(0); click Command1(1); tick Check6; "
                "click Command2(1); click Command2(2)\n"
                "input \"'[工作簿1]Sheet1'!$B$2:$B$3\"\ninput 来源!$A$1:$B$3\ninput Sheet1!$B$2:$B$3\nclick Button464\n"
                "click chk17\nclick Button512\nsheet Sheet1\nselect B2\nvalidation B2\n",
                {"validation", "form Frm_input_movelist", "timedbox"}),
            "form Frm_input_movelist shown\n"
            "timedbox [Morvel工具箱] 不支持放置到其它文档\n"
            "form Frm_input_movelist closed\n"
            "validation B2 3|1|1|浙江,江苏|1|1|0||\n");
  db::Connection cn(qor::ConnectionString((m.Program() / "QORBase.db").string()));
  db::Recordset rs = cn.Open("SELECT 下拉设置, 要填写工作表, 数据来源, 来源名称, 要填写工作薄 FROM 动态下拉列表 WHERE 要填写区域 = ?",
                             {vb::Variant("Sheet1!$B$2:$B$3")});
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(vb::CStr(rs.Value(0)) + "|" + vb::CStr(rs.Value(1)) + "|" + vb::CStr(rs.Value(2)) + "|" +
                vb::CStr(rs.Value(3)) + "|" + vb::CStr(rs.Value(4)),
            "10100100|Sheet1|来源!$A$1:$B$3|来源|book.xlsx");
}

// The stored-definitions list double-clicked with no entry chosen, and on a definition without a fill
// area: the host goes on, nothing is loaded into the dialog (确定 then refuses its empty boxes and
// keeps the remembered choice), and nothing reaches the sheet.
TEST_F(DynamicListsInHostTest, DoubleClicksOnTheStoredDefinitionsWithoutAFillAreaLoadNothing) {
  Sql("INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
      "('01000010', 'Sheet1', '', '', '地区', '', 'book.xlsx');");
  EXPECT_EQ(Run("form Frm_input_movelist tick Check5; dblclick List2; pick List2 \"\"; dblclick List2; "
                "click Command2(1); click Command2(2)\n"
                "click Button464\nreg get HKEY_CURRENT_USER\\QORTools\\movelistchk\ndump 动态下拉列表!A2:H2\n",
                {"form Frm_input_movelist", "10", "\t", "timedbox", "msgbox"}),
            "form Frm_input_movelist shown\n"
            "form Frm_input_movelist closed\n"
            "10100100\n"
            "\t\t\t\t\t\t\t\n");
}

// A level-1 list of Chinese names is measured in characters: 64 names of three characters (255) give
// their drop-down; one character more (256) is more than the host takes, and the cell gets none.
TEST_F(DynamicListsInHostTest, ALevelOneListOfChineseNamesIsMeasuredInCharacters) {
  const char* fields[] = {"质检", "生产", "试验", "财务", "销售", "采购", "仓储", "人事"};
  const char* offices[] = {"部", "科", "组", "处", "室", "所", "队", "站"};
  std::string list;
  {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Open(Book().string());
    for (const char* sheetName : {"部门", "部门多"}) {
      xl::Worksheet& source = book.AddWorksheet();
      source.SetName(sheetName);
      for (int i = 0; i < 64; ++i) {
        const std::string name = std::string(fields[i % 8]) + offices[i / 8];
        source.Cells(1, i + 1).SetValue(vb::Variant(name + (i == 63 && source.Name() == "部门多" ? "站" : "")));
        source.Cells(2, i + 1).SetValue(vb::Variant("一组"));
        if (source.Name() == "部门") list += (i ? "," : "") + name;
      }
    }
    book.WorksheetNamed("Sheet1").Activate();
    book.Save();
  }
  Sql("INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
      "('10100100', 'Sheet1', 'Sheet1!$H$2:$H$3', '部门!$A$1:$BL$2', '部门', '', 'book.xlsx');"
      "INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
      "('10100100', 'Sheet1', 'Sheet1!$J$2:$J$3', '部门多!$A$1:$BL$2', '部门多', '', 'book.xlsx');");
  EXPECT_EQ(Run("select H2\nvalidation H2\nselect J2\nvalidation J2\n", {"validation"}),
            "validation H2 3|1|1|" + list + "|1|1|0||\n"
            "validation J2 none\n");
}

}  // namespace
