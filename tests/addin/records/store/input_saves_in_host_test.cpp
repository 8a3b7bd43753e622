// The saves of a key's and a group's input sheet in qorhost: the record sheet shows what the record
// table holds. A save the record table refuses (a text too long for its column, abc for a number,
// 是 for a yes/no item) leaves the record sheet and Data.db as they were, and the corrected save gives
// one row; a gap among a group sheet's keys is passed over and every filled row below it stored; a
// record the table does not take is not shown, and "数据已保存" is told only when every one was stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class InputSavesInHostTest : public qortest::AddinInHostFixture {
 protected:
  // Key 钢板 (编号 主键, 长度 数字, 说明 文本, 记事 备注, 合格 逻辑) with one-cell record rules in B1:B5
  // (its records keyed P-1, …); group 型材 entered by group through key 甲型 (编号 主键, 规格 文本,
  // 重量 数字, 合格 逻辑) with record areas A6:D15. In regular use: choosing a key makes its record table.
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Ini("dataallset", "checkvalue", "1000001");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', '钢板', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', '钢板', '长度', '', '', '', '', '', '', '', '长度', '', 0, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10003, '质检', '钢板', '说明', '', '', '', '', '', '', '', '说明', '', 0, 0, '文本');"
        "INSERT INTO 项目明细规则 VALUES (10004, '质检', '钢板', '记事', '', '', '', '', '', '', '', '记事', '', 0, 0, '备注');"
        "INSERT INTO 项目明细规则 VALUES (10005, '质检', '钢板', '合格', '', '', '', '', '', '', '', '合格', '', 0, 0, '逻辑');"
        "INSERT INTO 项目明细规则 VALUES (20001, '型材', '甲型', '编号', '', '', '', '', '', '', '', '编号', '', 0, -1, '主键');"
        "INSERT INTO 项目明细规则 VALUES (20002, '型材', '甲型', '规格', '', '', '', '', '', '', '', '规格', '', 0, -1, '文本');"
        "INSERT INTO 项目明细规则 VALUES (20003, '型材', '甲型', '重量', '', '', '', '', '', '', '', '重量', '', 0, -1, '数字');"
        "INSERT INTO 项目明细规则 VALUES (20004, '型材', '甲型', '合格', '', '', '', '', '', '', '', '合格', '', 0, -1, '逻辑');"
        "INSERT INTO 目录清单 VALUES (1, '质检', '钢板', 0, '');"
        "INSERT INTO 目录清单 VALUES (2, '型材', '甲型', -1, '');"
        "INSERT INTO 录入模板清单 VALUES (1, '钢板.xltx', '质检', '钢板', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (2, '型材.xltx', '型材', '甲型', -1, '');"
        "INSERT INTO 录入规则设置 VALUES (1, '钢板.xltx', '钢板', '编号', '$B$1', '', '记录1');"
        "INSERT INTO 录入规则设置 VALUES (2, '钢板.xltx', '钢板', '长度', '$B$2', '', '记录2');"
        "INSERT INTO 录入规则设置 VALUES (3, '钢板.xltx', '钢板', '说明', '$B$3', '', '记录3');"
        "INSERT INTO 录入规则设置 VALUES (4, '钢板.xltx', '钢板', '记事', '$B$4', '', '记录4');"
        "INSERT INTO 录入规则设置 VALUES (5, '钢板.xltx', '钢板', '合格', '$B$5', '', '记录5');"
        "INSERT INTO 录入规则设置 VALUES (6, '型材.xltx', '型材', '编号', '$A$6:$A$15', '', '记录1');"
        "INSERT INTO 录入规则设置 VALUES (7, '型材.xltx', '型材', '规格', '$B$6:$B$15', '', '记录2');"
        "INSERT INTO 录入规则设置 VALUES (8, '型材.xltx', '型材', '重量', '$C$6:$C$15', '', '记录3');"
        "INSERT INTO 录入规则设置 VALUES (9, '型材.xltx', '型材', '合格', '$D$6:$D$15', '', '记录4');");
    fs::create_directories(m.Program() / "录入模板");
    for (const char* name : {"钢板.xltx", "型材.xltx"}) {
      xl::Application app;
      app.Workbooks().Add().SaveAs(m.Program() / "录入模板" / name, xl::xlOpenXMLTemplate);
    }
  }


  struct Case {
    const char* what;
    std::string key;     // the first 编号 typed
    std::string cell;    // the refused value's cell on the input sheet
    std::string value;   // refused
    std::string column;  // the record table's column the refusal names
    std::string fixed;   // accepted
  };

  // One input sheet filled (fill), the value of a case typed and saved, then corrected and saved:
  // look prints the record sheet's new rows and Data.db's count of records.
  void RefusedThenCorrected(const Case& c, const std::string& choose, const std::string& sheet, const std::string& fill,
                            const std::string& look, const std::vector<std::string>& rows) {
    const std::string type = "type " + sheet + "!" + c.cell + " ";
    const qortest::HostRun run = RunScript("new\nchoose Combo511 " + choose + "\nchoose rxddSelectSheet 保存\n" + fill +
                                           Mark("before") + look + Mark("typed") + type + c.value +
                                           "\nclick Button512\n" + Mark("after") + look + Mark("fixed") + type +
                                           c.fixed + "\nclick Button512\n" + Mark("saved") + look + Mark("end"));
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string told = Between(run.out, "typed", "after");
    EXPECT_NE(told.find("msgbox [出错提示] 第1条记录的值【" + c.value + "】不能存入【" + c.column + "】列，没有保存任何数据"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("已保存"), std::string::npos) << told;
    EXPECT_EQ(Between(run.out, "after", "fixed"), Between(run.out, "before", "typed"));
    const std::string saved = Between(run.out, "fixed", "end");
    EXPECT_NE(saved.find("timedbox [提示] 数据已保存"), std::string::npos) << saved;
    std::string shown;
    for (const std::string& row : rows) shown += row + "\n";
    EXPECT_EQ(Between(run.out, "saved", "end"), shown);
  }
};

const std::string kTooLong(300, 'x');

// Each value the record table refuses, on each input save: the refusal names it, the record sheet
// and Data.db stay as they were, and the save once corrected gives one row on both.
TEST_F(InputSavesInHostTest, ARefusedKeyInputSaveLeavesTheRecordSheetAndDataAsTheyWere) {
  const Case cases[] = {
      {"a text too long for its column", "P", "B3", kTooLong, "文本2", "短"},
      {"abc for a number", "Q", "B2", "abc", "数字1", "10"},
      {"是 for a yes/no item", "R", "B5", "是", "逻辑4", "TRUE"},
  };
  long stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fill = "type 钢板!B1 " + c.key + "\ntype 钢板!B2 10\ntype 钢板!B3 短\ntype 钢板!B5 TRUE\n";
    const std::string look = "dump 钢板记录!A2:E3\nsql Data.db \"SELECT count(*) FROM 钢板\"\n";
    RefusedThenCorrected(c, "钢板", "钢板", fill, look,
                         {c.key + "-1\t10\t短\t\tTRUE", "\t\t\t\t", std::to_string(++stored)});
  }
}

TEST_F(InputSavesInHostTest, ARefusedGroupInputSaveLeavesTheRecordSheetAndDataAsTheyWere) {
  const Case cases[] = {
      {"a text too long for its column", "G", "B6", kTooLong, "文本1", "短"},
      {"abc for a number", "H", "C6", "abc", "数字2", "7"},
      {"是 for a yes/no item", "J", "D6", "是", "逻辑3", "TRUE"},
  };
  long stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fill = "type 型材!A6 " + c.key + "-1\ntype 型材!B6 短\ntype 型材!C6 7\ntype 型材!D6 TRUE\n"
                             "type 型材!A7 " + c.key + "-2\ntype 型材!B7 ok\n";
    const std::string look = "dump 型材记录!A2:D4\nsql Data.db \"SELECT count(*) FROM 型材\"\n";
    stored += 2;
    RefusedThenCorrected(c, "甲型", "型材", fill, look,
                         {c.key + "-1\t短\t7\tTRUE", c.key + "-2\tok\t\t", "\t\t\t", std::to_string(stored)});
  }
}

// A gap among the keys of a group's input sheet is passed over: every filled row below it is stored
// and shown, no row is named as entered already, and the save says it saved. A record the table
// holds already is not shown again, and the save says how many were not stored.
TEST_F(InputSavesInHostTest, AGapAmongAGroupsKeysIsPassedOverAndEveryFilledRowStored) {
  const qortest::HostRun run = RunScript(
      "new\nchoose Combo511 甲型\nchoose rxddSelectSheet 保存\n"
      "type 型材!A6 H-1\ntype 型材!A7 H-2\ntype 型材!A9 H-4\ntype 型材!B9 四\nclick Button512\n" +
      Mark("gap") + "dump 型材记录!A2:B5\nsql Data.db \"SELECT group_concat(主键0 || '=' || 文本1, ' ') FROM 型材\"\n" +
      Mark("again") + "type 型材!A7 H-5\nclick Button512\n" + Mark("twice") +
      "dump 型材记录!A2:B6\nsql Data.db \"SELECT group_concat(主键0, ' ') FROM 型材\"\n" + Mark("end"));
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string gap = run.out.substr(0, run.out.find("gap\n"));
  EXPECT_NE(gap.find("timedbox [提示] 数据已保存"), std::string::npos) << gap;
  EXPECT_EQ(gap.find("已录入"), std::string::npos) << gap;
  EXPECT_EQ(Between(run.out, "gap", "again"), "H-1\t\nH-2\t\nH-4\t四\n\t\nH-1= H-2= H-4=四\n");
  // H-1 and H-4 are stored already: only H-5 is added, shown below the three, and told as one of three.
  const std::string twice = Between(run.out, "again", "twice");
  EXPECT_NE(twice.find("timedbox [忽略提示] 编号：H-1已录入"), std::string::npos) << twice;
  EXPECT_NE(twice.find("timedbox [提示] 已保存1条记录，2条记录没有保存"), std::string::npos) << twice;
  EXPECT_EQ(twice.find("数据已保存"), std::string::npos) << twice;
  EXPECT_EQ(Between(run.out, "twice", "end"), "H-1\t\nH-2\t\nH-4\t四\nH-5\t\n\t\nH-1 H-2 H-4 H-5\n");
}

}  // namespace
