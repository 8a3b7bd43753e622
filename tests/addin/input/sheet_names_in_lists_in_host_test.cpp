// Dynamic and simple drop-down lists on sheets whose names hold a separator of reference texts (a
// comma, "!", "|") or a blank and an apostrophe, with the add-in loaded by qorhost: the set-up writes
// the range texts as the host writes references, the stored definition finds its sheet, and the list
// appears; definitions stored before with the names unquoted still work.
#include <gtest/gtest.h>

#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/input/in_host_fixture.h"

namespace {

constexpr const char* kSheets[] = {"A,B", "A!B", "A|B", "Bob's data"};

class SheetNamesInListsInHostTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    for (const char* name : kSheets) {
      xl::Worksheet& sheet = book.AddWorksheet();
      sheet.SetName(name);
      const char* rows[][2] = {{"浙江", "江苏"}, {"杭州", "南京"}, {"宁波", "苏州"}};
      for (long r = 0; r < 3; ++r)
        for (long c = 0; c < 2; ++c) sheet.Cells(r + 1, c + 1).SetValue(vb::Variant(rows[r][c]));
    }
    book.WorksheetNamed("Sheet1").Activate();
    book.SaveAs(Book());
    Ini("movelist", "movelistcheck", "1");
    Ini("menuset", "optvalue", "111111111");
    Sql("CREATE TABLE 地区 (省 VARCHAR(50), 市 VARCHAR(50), 区 VARCHAR(50));"
        "INSERT INTO 地区 VALUES ('浙江', '杭州', '西湖'); INSERT INTO 地区 VALUES ('浙江', '杭州', '上城');");
  }
  // The reference text of a range on the sheet, as the host writes it.
  static std::string Quoted(const std::string& sheet, const std::string& address) {
    std::string doubled;
    for (char c : sheet) doubled += c == '\'' ? std::string("''") : std::string(1, c);
    return "'" + doubled + "'!" + address;
  }
  std::string StoredDefinition(const std::string& sheet) {
    db::Connection cn(qor::ConnectionString((m.Program() / "QORBase.db").string()));
    db::Recordset rs = cn.Open("SELECT 要填写工作表, 要填写区域, 数据来源, 来源名称 FROM 动态下拉列表 WHERE 要填写工作表 = ?",
                               {vb::Variant(sheet)});
    if (rs.Eof()) return "<none>";
    return vb::CStr(rs.Value(0)) + "|" + vb::CStr(rs.Value(1)) + "|" + vb::CStr(rs.Value(2)) + "|" + vb::CStr(rs.Value(3));
  }
};

// The person's road on each sheet: 动态下拉列表 with the source and the fill area picked on it, 启用
// ticked, 确定, then 保存 of the definitions sheet; the fill cell gets its list.
TEST_F(SheetNamesInListsInHostTest, ADefinitionSetUpOnASheetWithASeparatorInItsNameGivesItsList) {
  for (const std::string sheet : {"A,B", "A!B", "A|B", "Bob's data"}) {
    EXPECT_EQ(Run("form Frm_input_movelist click Command1(0); click Command1(1); tick Check6; click Command2(1); "
                  "click Command2(2)\n"
                  "input \"" + Quoted(sheet, "$A$1:$B$3") + "\"\ninput \"" + Quoted(sheet, "$D$2:$D$3") +
                  "\"\nclick Button464\nclick Button512\nsheet \"" + sheet + "\"\nselect D2\nvalidation D2\n",
                  {"validation", "timedbox [Morvel工具箱]", "msgbox"}),
              "validation D2 3|1|1|浙江,江苏|1|1|0||\n")
        << sheet;
    EXPECT_EQ(StoredDefinition(sheet),
              sheet + "|" + Quoted(sheet, "$D$2:$D$3") + "|" + Quoted(sheet, "$A$1:$B$3") + "|" + sheet);
  }
}

// Definitions stored with the names unquoted, as the set-up wrote them before: a sheet with a blank
// and an apostrophe in its name keeps its two-level list and its multi-level areas.
TEST_F(SheetNamesInListsInHostTest, DefinitionsStoredWithTheNameUnquotedStillWork) {
  Sql("INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
      "('10100100', 'Bob''s data', 'Bob''s data!$D$2:$D$3', 'Bob''s data!$A$1:$B$3', 'Bob''s data', '', 'book.xlsx');"
      "INSERT INTO 动态下拉列表 (下拉设置, 要填写工作表, 要填写区域, 数据来源, 来源名称, 备用, 要填写工作薄) VALUES "
      "('01011010', 'Bob''s data', 'Bob''s data!$F$2:$F$20,Bob''s data!$G$2:$G$20,Bob''s data!$H$2:$H$20', '', '地区', "
      "'', 'book.xlsx');");
  EXPECT_EQ(Run("sheet \"Bob's data\"\nselect D2\nvalidation D2\nselect F5\ntype F5 浙江\nselect G5\ntype G5 杭州\n"
                "select H5\nvalidation H5\n",
                {"validation"}),
            "validation D2 3|1|1|浙江,江苏|1|1|0||\n"
            "validation H5 3|1|1|西湖,上城|1|1|1||\n");
}

// 简单下拉列表 on a sheet whose name holds a comma or "!": the target and the source are picked on it,
// and the list is set, where the range text read as two areas took the sheet for a protected one.
TEST_F(SheetNamesInListsInHostTest, TheSimpleListIsSetOnASheetWithASeparatorInItsName) {
  for (const std::string sheet : {"A,B", "A!B"}) {
    EXPECT_EQ(Run("sheet \"" + sheet + "\"\nselect E2:E4\nanswer yes\n"
                  "form Frm_input_simplelist click Command1(1); click Command3(1)\n"
                  "input \"" + Quoted(sheet, "$A$1:$B$1") + "\"\nclick Button463\nvalidation E3\n",
                  {"validation", "timedbox"}),
              "validation E3 3|1|1|浙江,江苏|1|1|0||\n")
        << sheet;
  }
}

}  // namespace
