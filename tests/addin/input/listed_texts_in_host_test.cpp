// A listed text picked from a pop-up lands in the cell as the text it is, in qorhost: 0012, 3-5, =1+1
// and 007 from the single-column list (one item, or ticked items), from a multi-column list of a
// base-data table as a block, and from a key's records by the multi-column rules, where the number
// of a 数字 column stays a number.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/input/in_host_fixture.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/cell_kinds.h"

namespace {

class ListedTextsInHostTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    ASSERT_EQ(MakeWorkbook(Book().filename().string(), [](xl::Workbook& book) {
      book.WorksheetAt(1).Range("A1").SetValue(vb::Variant("表头"));
    }), Book());
  }
  // Cells of the saved workbook: each "kind text", joined by "|".
  std::string Kinds(const std::vector<std::string>& cells) {
    xl::Application app;
    xl::Worksheet& sheet = app.Workbooks().Open(Saved()).WorksheetAt(1);
    std::string kinds;
    for (const std::string& cell : cells) {
      const vb::Variant v = sheet.Range(cell).Value();
      const std::string kind = sheet.Range(cell).HasFormula() ? "formula" : v.IsString() ? "text" : v.IsNumber() ? "number" : "other";
      kinds += (kinds.empty() ? "" : "|") + kind + " " + vb::CStr(v);
    }
    return kinds;
  }
};

TEST_F(ListedTextsInHostTest, TheSingleColumnListWritesItsItemsAsTheirTexts) {
  Sql("INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'Sheet1', '$B$2:$B$40', '编号');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('编号', '0012');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('编号', '3-5');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('编号', '=1+1');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('编号', '007');");
  Ini("MainField", "checkvalue", "10001010");
  Ini("MainField", "combovalue", "1");
  std::string script = "click Button460\n";
  long row = 3;
  for (const char* item : {"0012", "3-5", "=1+1", "007"})
    script += "select B" + std::to_string(row++) + "\nform Frm_input_single dblclick List1 " + item + "\n";
  // Ticked in the list of several items: one ticked item is the cell's text.
  script += "ini set InputsingleSet inputset 100/、\n";
  for (const char* item : {"0012", "=1+1"})
    script += "select B" + std::to_string(row++) + "\nform Frm_input_single click List2 " + item + "\n";
  // Each clicked item added to what the cell holds: into an empty cell, the item's text.
  script += "ini set InputsingleSet inputset 101/、\n";
  for (const char* item : {"0012", "3-5"})
    script += "select B" + std::to_string(row++) + "\nform Frm_input_single click List2 " + item + "\n";
  script += "select A1\n" + Mark("cells") + "dump B3:B10\nsaveas " + Saved().string() + "\n";
  EXPECT_EQ(Run(script, {"cells", "0", "3", "=", "2", "12"}), "cells\n0012\n3-5\n=1+1\n007\n0012\n=1+1\n0012\n3-5\n");
  EXPECT_EQ(Kinds({"B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10"}),
            "text 0012|text 3-5|text =1+1|text 007|text 0012|text =1+1|text 0012|text 3-5");
}

TEST_F(ListedTextsInHostTest, TheMultiColumnListWritesTextsAsTextsAndNumbersAsNumbers) {
  // A base-data table written as a block from the cell; a key's records by the rules of its fields.
  Sql(std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (1, '多列基础数据', '物料', '名称', '', '', '', '', '', '', '', '名称', '', 0, 0, '');"
      "INSERT INTO 项目明细规则 VALUES (2, '多列基础数据', '物料', '规格', '', '', '', '', '', '', '', '规格', '', 0, 0, '');"
      "INSERT INTO 项目明细规则 VALUES (3, '销售', '订单', '单号', '', '', '', '', '', '', '', '单号', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (4, '销售', '订单', '数量', '', '', '', '', '', '', '', '数量', '', 0, 0, '数字');"
      "CREATE TABLE 物料 (名称 VARCHAR(50), 规格 VARCHAR(50));"
      "INSERT INTO 物料 VALUES ('0012', '3-5'); INSERT INTO 物料 VALUES ('=1+1', '007');"
      "INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$B$2:$C$20', '物料', '多列');"
      "INSERT INTO 多列录入规则设置 VALUES (1, 'Sheet1', '$E$2:$E$20', '单号', '订单', '', '');"
      "INSERT INTO 多列录入规则设置 VALUES (2, 'Sheet1', '$F$2:$F$20', '数量', '订单', '', '');");
  {
    db::Connection records(qor::ConnectionString(MakeRecordDatabase().string()));
    records.ExecuteScript("CREATE TABLE 订单 (单号 VARCHAR(50), 数量 DOUBLE); INSERT INTO 订单 VALUES ('1E5', 6.5);");
  }
  Ini("MainField", "checkvalue", "00010000");
  const std::string block = Run("click Button460\nselect B5\nkeystroke enter\nkeystroke enter\n"
                                "select B6\nform Frm_input_manydata set Text1 =1\nkeystroke enter\nkeystroke enter\n"
                                "select A1\nclick Button460\n"
                                "ini set MainField checkvalue 01001000\nclick Button460\n"
                                "select E5\nkeystroke enter\nkeystroke enter\nselect A1\n" +
                                    Mark("cells") + "dump B5:F6\nsaveas " + Saved().string() + "\n",
                                {"cells", "0012", "=1+1", "\t"});
  EXPECT_EQ(block, "cells\n0012\t3-5\t\t1E5\t6.5\n=1+1\t007\t\t\t\n");
  EXPECT_EQ(Kinds({"B5", "C5", "B6", "C6", "E5", "F5"}),
            "text 0012|text 3-5|text =1+1|text 007|text 1E5|number 6.5");
}

// A base-data key made through 项目明细规则: every column of its table is text, and each item's type
// decides what its value is in the cell: the 数字 item's 2.5, 10 and 1e3 are numbers, the 逻辑 item's
// TRUE, False and 1 truth values, the 主键 and 文本 items' texts stay texts.
TEST_F(ListedTextsInHostTest, TheMultiColumnListOfABaseDataKeyWritesEachValueByItsItem) {
  Sql(std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (1, '多列基础数据', '物料', '名称', '', '', '', '', '', '', '', '名称', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (2, '多列基础数据', '物料', '单价', '', '', '', '', '', '', '', '单价', '', 0, 0, '数字');"
      "INSERT INTO 项目明细规则 VALUES (3, '多列基础数据', '物料', '合格', '', '', '', '', '', '', '', '合格', '', 0, 0, '逻辑');"
      "INSERT INTO 项目明细规则 VALUES (4, '多列基础数据', '物料', '规格', '', '', '', '', '', '', '', '规格', '', 0, 0, '文本');"
      "CREATE TABLE 物料 (名称 VARCHAR(255), 单价 VARCHAR(255), 合格 VARCHAR(255), 规格 VARCHAR(255));"
      "INSERT INTO 物料 VALUES ('0012', '2.5', 'TRUE', '1-2'); INSERT INTO 物料 VALUES ('=1+1', '10', 'False', '3/4');"
      "INSERT INTO 物料 VALUES ('1e3', '1e3', '1', '10');"
      "INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$B$2:$E$20', '物料', '多列');");
  Ini("MainField", "checkvalue", "00010000");
  const qortest::HostRun run = RunScript("open \"" + Book().string() + "\"\n"
                                         "click Button460\nselect B5\nkeystroke enter\nkeystroke enter\n"
                                         "select B6\nform Frm_input_manydata set Text1 =1\nkeystroke enter\nkeystroke enter\n"
                                         "select B7\nform Frm_input_manydata set Text1 1e\nkeystroke enter\nkeystroke enter\n"
                                         "select A1\nsaveas " + Saved().string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(qortest::CellKinds(Saved(), "", {"B5", "C5", "D5", "E5", "B6", "C6", "D6", "E6", "B7", "C7", "D7", "E7"}),
            (std::vector<std::string>{"text 0012", "number 2.5", "logical True", "text 1-2", "text =1+1", "number 10",
                                      "logical False", "text 3/4", "text 1e3", "number 1000", "logical True", "text 10"}))
      << run.out;
}

}  // namespace
