// The rule set-up dialogs 单列录入 and 多列录入 in qorhost: the rows they append to their rules sheets
// are stored by 保存 (the 序号 a dialog writes is its own numbering, not a stored entry's), and the
// rules sheet opened again in a new workbook and queried shows them as stored.
#include <gtest/gtest.h>

#include <string>

#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/input/in_host_fixture.h"
#include "tests/addin/records/item_detail_table_sql.h"

namespace {

using RuleDialogsInHostTest = qortest::InHostTest;

TEST_F(RuleDialogsInHostTest, RowsTheDialogsAppendAreStoredAndShownAgain) {
  // The list 007 for 单列录入; the base-data key 物料 for 多列录入.
  Sql("INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('007', '红');" + std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (20001, '多列基础数据', '物料', '编码', '', '', '', '', '', '', '', '编码', '', 0, 0, '');"
      "CREATE TABLE 物料 (编码 VARCHAR(50), 名称 VARCHAR(50));");
  MakeWorkbook("book.xlsx", [](xl::Workbook& b) { b.WorksheetAt(1).SetName("数据"); });
  Ini("menuset", "optvalue", "111111111");  // the ribbon's record group shown
  const std::string save = Operation("保存");
  const std::string query = "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n";
  const std::string seen = Run(
      "form Frm_input_single_set click Text2; choose List1 007; click Command1; click Command2\n"
      "input 数据!$B$2:$B$9\nclick Button465\n" + save +
      "form Frm_many_set choose Combo2 物料; choose List1 名称; click Command1; click Command2\n"
      "input 数据!$C$2:$C$9\nclick Button467\n" + save +
      "new\nclick Button465\n" + query + Mark("single") + "dump A2:D3\n"
      "new\nclick Button467\n" + query + Mark("multi") + "dump A2:G3\n"
      "sql QORBase.db \"SELECT 'stored ' || 序号 || '|' || 要填写工作表 || '|' || 要填写区域 || '|' || 字段名 FROM 单列录入规则设置\"\n"
      "sql QORBase.db \"SELECT 'stored ' || 序号 || '|' || 要填写区域 || '|' || 字段名 || '|' || 数据表 FROM 多列录入规则设置\"\n",
      {"notice", "timedbox", "single", "multi", "1\t", "\t", "stored"});
  EXPECT_EQ(seen,
            "notice        数据录入中…\n"
            "notice          数据已保存\n"
            "notice        数据录入中…\n"
            "notice          数据已保存\n"
            "single\n1\t数据\t$B$2:$B$9\t007\n\t\t\t\n"
            "multi\n1\t数据\t$C$2:$C$9\t名称\t物料\t\t\n\t\t\t\t\t\t\n"
            "stored 1|数据|$B$2:$B$9|007\n"
            "stored 1|$C$2:$C$9|名称|物料\n");
}

// Once a dialog's row is stored, or the sheet is filled from its table, its column A names a stored
// entry: a row whose entry another computer deleted meanwhile is not stored again, however many rows
// a dialog appended to the sheet.
TEST_F(RuleDialogsInHostTest, ARowFromTheTableWhoseEntryWasDeletedIsNotStoredAgain) {
  Sql("INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('007', '红');");
  MakeWorkbook("book.xlsx", [](xl::Workbook& b) { b.WorksheetAt(1).SetName("数据"); });
  Ini("menuset", "optvalue", "111111111");
  const std::string save = Operation("保存");
  const std::string append = "form Frm_input_single_set click Text2; choose List1 007; click Command1; click Command2\n";
  const std::string stored =
      "sql QORBase.db \"SELECT 'stored ' || group_concat(序号 || '|' || 要填写区域, ',') FROM 单列录入规则设置\"\n";
  const std::string gone = "第2行所指的数据已不在单列录入规则设置表中，未保存";
  const std::string seen = Run(
      // the dialog's row stored, then deleted elsewhere, while another is appended
      append + "input 数据!$B$2:$B$9\nclick Button465\n" + save +
      "sql QORBase.db \"DELETE FROM 单列录入规则设置\"\n" +
      append + "input 数据!$C$2:$C$9\nanswer no 重新加载\nclick Button465\n" + save + stored +
      // on the sheet opened anew a row numbered 1 appended; entry 1 stored elsewhere, the sheet filled
      // from the table by 查询 (entry 1 in row 2), and entry 1 deleted elsewhere
      append + "input 数据!$D$2:$D$9\nanswer yes 重新加载\nclick Button465\n"
      "sql QORBase.db \"INSERT INTO 单列录入规则设置 VALUES (1, '数据', '$E$2:$E$9', '007')\"\n"
      "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n"
      "sql QORBase.db \"DELETE FROM 单列录入规则设置 WHERE 序号 = 1\"\n" + save + stored,
      {"timedbox", "stored"});
  EXPECT_EQ(seen,
            "timedbox [提示] " + gone + "\n"
            "stored 2|$C$2:$C$9\n"
            "timedbox [提示] 标红色为已录入数据，本次不保存\n"  // entry 2 in row 3
            "timedbox [提示] " + gone + "\n"
            "stored 2|$C$2:$C$9\n");
}

}  // namespace
