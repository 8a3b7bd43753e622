// What a person stores comes back as the person typed it, in qorhost: the texts 0012, 007, 3-5, 1-2,
// =1+1 and 1E5 (typed after an apostrophe) stay those texts on the input sheet a key's template
// makes, in the record sheet's header, in the rule rows the rule dialogs write and in the records
// the key and group input sheets save; a number of a 数字 item beside them stays a number, and the
// key's suffix is joined to the key's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

// The kind and text of a cell as the saved file holds it: "text 0012", "number 100".
std::string Kind(xl::Worksheet& sheet, const std::string& cell) {
  const vb::Variant v = sheet.Range(cell).Value();
  if (sheet.Range(cell).HasFormula()) return "formula " + vb::CStr(v);
  if (v.IsString()) return "text " + v.AsString();
  if (v.IsNumber()) return "number " + vb::CStr(v);
  if (v.IsDate()) return "date " + vb::CStr(v);
  return v.IsEmpty() ? "empty" : "other " + vb::CStr(v);
}

class TextsAsTypedInHostTest : public qortest::AddinInHostFixture {
 protected:
  // Key 钢板 (its items named and aliased 0012, 1-2 and =1+1: 主键 with reference value 007, 数字
  // with 100, 文本 with 3-5, all multi-row), its input template with title and record rules; group
  // 组G entered by group through key P1 (编号 主键, 长度 数字, 说明 文本) with record areas of three
  // rows. In regular use: choosing a key makes its record table.
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
    Ini("dataallset", "checkvalue", "1000001");
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', '钢板', '0012', '', '007', '/', '/', '/', '/', '', '0012', '', -1, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', '钢板', '1-2', '', '100', '', '', '', '', '', '1-2', '', -1, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (10003, '质检', '钢板', '=1+1', '', '3-5', '/', '/', '/', '/', '', '=1+1', '', -1, 0, '文本');"
        "INSERT INTO 项目明细规则 VALUES (20001, '组G', 'P1', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, -1, '主键');"
        "INSERT INTO 项目明细规则 VALUES (20002, '组G', 'P1', '长度', '', '', '', '', '', '', '', '长度', '', 0, -1, '数字');"
        "INSERT INTO 项目明细规则 VALUES (20003, '组G', 'P1', '说明', '', '', '/', '/', '/', '/', '', '说明', '', 0, -1, '文本');"
        "INSERT INTO 目录清单 VALUES (1, '质检', '钢板', 0, '');"
        "INSERT INTO 目录清单 VALUES (2, '组G', 'P1', -1, '');"
        "INSERT INTO 录入模板清单 VALUES (1, '钢板.xltx', '质检', '钢板', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (2, '组G.xltx', '组G', 'P1', -1, '');"
        "INSERT INTO 输出模板清单 VALUES (1, '钢板.xlsx', '质检', '钢板', 0, '');"
        "INSERT INTO 录入规则设置 VALUES (1, '钢板.xltx', '钢板', '项目', '$E$3:$E$5', '', '标题4');"
        "INSERT INTO 录入规则设置 VALUES (2, '钢板.xltx', '钢板', '基准值', '$F$3:$F$5', '', '标题6');"
        "INSERT INTO 录入规则设置 VALUES (3, '钢板.xltx', '钢板', '0012', '$A$2', '', '记录1');"
        "INSERT INTO 录入规则设置 VALUES (4, '钢板.xltx', '钢板', '1-2', '$B$2', '', '记录2');"
        "INSERT INTO 录入规则设置 VALUES (5, '钢板.xltx', '钢板', '=1+1', '$C$2', '', '记录3');"
        "INSERT INTO 录入规则设置 VALUES (6, '组G.xltx', '组G', '编号', '$A$2:$A$4', '', '记录1');"
        "INSERT INTO 录入规则设置 VALUES (7, '组G.xltx', '组G', '长度', '$B$2:$B$4', '', '记录2');"
        "INSERT INTO 录入规则设置 VALUES (8, '组G.xltx', '组G', '说明', '$C$2:$C$4', '', '记录3');");
    for (const char* folder : {"录入模板", "输出模板"}) fs::create_directories(m.Program() / folder);
    Template(m.Program() / "录入模板" / "钢板.xltx", xl::xlOpenXMLTemplate);
    Template(m.Program() / "录入模板" / "组G.xltx", xl::xlOpenXMLTemplate);
    Template(m.Program() / "输出模板" / "钢板.xlsx", xl::xlOpenXMLWorkbook);
  }
  void Template(const fs::path& path, int format) {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Range("A1").SetValue(vb::Variant("检验记录"));
    book.SaveAs(path, format);
  }
  fs::path Saved() const { return m.Root() / "saved.xlsx"; }
};

TEST_F(TextsAsTypedInHostTest, AKeysInputSheetAndRecordSheetShowItsTextsAsStored) {
  const qortest::HostRun run = RunScript("new\nchoose Combo511 钢板\ndump A2:C2\ndump E3:F5\ndump 钢板记录!A1:C1\n"
                                         "saveas " + Saved().string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("007\t100\t3-5\n0012\t007\n1-2\t100\n=1+1\t3-5\n0012\t1-2\t=1+1\n"), std::string::npos)
      << run.out;

  xl::Application app;
  xl::Workbook& book = app.Workbooks().Open(Saved());
  xl::Worksheet& input = book.WorksheetNamed("钢板");
  // The reference value of the 数字 item is its number; every other value the text it is.
  EXPECT_EQ(Kind(input, "A2") + "|" + Kind(input, "B2") + "|" + Kind(input, "C2"), "text 007|number 100|text 3-5");
  EXPECT_EQ(Kind(input, "E5") + "|" + Kind(input, "F3") + "|" + Kind(input, "F4"), "text =1+1|text 007|number 100");
  xl::Worksheet& records = book.WorksheetNamed("钢板记录");
  EXPECT_EQ(Kind(records, "A1") + "|" + Kind(records, "B1") + "|" + Kind(records, "C1"), "text 0012|text 1-2|text =1+1");
}

// A title area of a field of the items' definitions (here 前缀) is no item's value: its texts stay
// texts, a number's own text is that number.
TEST_F(TextsAsTypedInHostTest, ATitleAreaOfADefinitionFieldShowsItsNumbersAsNumbers) {
  Sql("UPDATE 项目明细规则 SET 前缀 = '10' WHERE 序号 = 10001; UPDATE 项目明细规则 SET 前缀 = '2.5' WHERE 序号 = 10002;"
      "UPDATE 项目明细规则 SET 前缀 = '0012' WHERE 序号 = 10003;"
      "INSERT INTO 录入规则设置 VALUES (9, '钢板.xltx', '钢板', '前缀', '$G$3:$G$5', '', '标题5');");
  const qortest::HostRun run = RunScript("new\nchoose Combo511 钢板\nsaveas " + Saved().string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  xl::Application app;
  xl::Worksheet& input = app.Workbooks().Open(Saved()).WorksheetNamed("钢板");
  EXPECT_EQ(Kind(input, "G3") + "|" + Kind(input, "G4") + "|" + Kind(input, "G5"), "number 10|number 2.5|text 0012");
  EXPECT_EQ(Kind(input, "E3") + "|" + Kind(input, "E4") + "|" + Kind(input, "E5"), "text 0012|text 1-2|text =1+1");
}

TEST_F(TextsAsTypedInHostTest, AKeysInputSheetSavesItsTextsWithTheSuffixJoinedToTheKeysText) {
  const std::string saves =
      "choose Combo511 钢板\nchoose rxddSelectSheet 保存\n"
      "type 钢板!A2 '0012\ntype 钢板!B2 5\ntype 钢板!C2 '007\nclick Button512\n"
      "type 钢板!A2 '3-5\ntype 钢板!C2 '1-2\nclick Button512\n"
      "type 钢板!A2 5\ntype 钢板!C2 '=1+1\nclick Button512\n"
      "type 钢板!A2 '1E5\ntype 钢板!C2 '1E5\nclick Button512\n";
  const qortest::HostRun run = RunScript("new\n" + saves + Mark("records") + "dump 钢板记录!A2:C5\n" +
                                         "sql Data.db \"SELECT * FROM 钢板 ORDER BY rowid\"\n" + Mark("end") +
                                         "saveas " + Saved().string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string told = "timedbox [提示] 数据已保存\n";
  EXPECT_EQ(qortest::LinesStartingWith(run.out, {"timedbox"}), told + told + told + told);
  EXPECT_EQ(Between(run.out, "records", "end"),
            "0012-1\t5\t007\n3-5-1\t5\t1-2\n5-1\t5\t=1+1\n1E5-1\t5\t1E5\n"
            "0012-1\t5.0\t007\n3-5-1\t5.0\t1-2\n5-1\t5.0\t=1+1\n1E5-1\t5.0\t1E5\n");
  xl::Application app;
  xl::Worksheet& records = app.Workbooks().Open(Saved()).WorksheetNamed("钢板记录");
  EXPECT_EQ(Kind(records, "A4") + "|" + Kind(records, "B4") + "|" + Kind(records, "C4"), "text 5-1|number 5|text =1+1");
}

TEST_F(TextsAsTypedInHostTest, AGroupsInputSheetSavesItsTextsAsTyped) {
  const qortest::HostRun run = RunScript(
      "new\nchoose Combo511 P1\nchoose rxddSelectSheet 保存\n"
      "type 组G!A2 '0012\ntype 组G!B2 5\ntype 组G!C2 '007\n"
      "type 组G!A3 '3-5\ntype 组G!B3 6.5\ntype 组G!C3 '1-2\n"
      "type 组G!A4 '1E5\ntype 组G!B4 7\ntype 组G!C4 '=1+1\nclick Button512\n" +
      Mark("records") + "dump 组G记录!A2:C4\nsql Data.db \"SELECT * FROM 组G ORDER BY rowid\"\n" + Mark("end"));
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("timedbox [提示] 数据已保存\n"), std::string::npos) << run.out;
  EXPECT_EQ(Between(run.out, "records", "end"),
            "0012\t5\t007\n3-5\t6.5\t1-2\n1E5\t7\t=1+1\n"
            "0012\t5.0\t007\n3-5\t6.5\t1-2\n1E5\t7.0\t=1+1\n");
}

// The rule dialogs of the input and the output rules write the record items by their aliases: each
// alias is stored as the text it is.
TEST_F(TextsAsTypedInHostTest, TheRuleDialogsWriteAndStoreTheItemsAsTheirTexts) {
  Sql("DELETE FROM 录入规则设置;");
  struct Case {
    const char* button;
    const char* form;
    const char* sheet;
  } cases[] = {{"Button533", "Frm_data_input_set", "录入规则设置"}, {"Button5623", "Frm_data_output_set", "输出规则设置"}};
  for (const Case& c : cases) {
    const std::string form = c.form, sheet = c.sheet;
    const std::string seen = RunLines(
        "new\ninput $A$7\ninput $B$7\ninput $C$7\n"
        "form " + form + " choose Combo4 钢板; choose Combo2 0012; click Text1(1); click Command5; "
        "choose Combo2 1-2; click Text1(1); click Command5; choose Combo2 =1+1; click Text1(1); click Command5\n"
        "click " + c.button + "\nsheet " + sheet + "\n" + Mark("rows") + "dump D2:D4\n" +
            "choose rxddSelectSheet 保存\nclick Button512\n"
            "sql QORBase.db \"SELECT 项目名称 FROM " + sheet + " ORDER BY 序号\"\n" + Mark("end"),
        {"rows", "end", "0012", "1-2", "=1+1"});
    EXPECT_EQ(seen, "rows\n0012\n1-2\n=1+1\n0012\n1-2\n=1+1\nend\n") << c.form;
  }
}

}  // namespace
