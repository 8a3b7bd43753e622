// The multi-column pop-up with the add-in in qorhost when the host refuses a write of the record: a
// locked column C of a protected input sheet (B unlocked for typing), or C5:C6 the older array
// {=A5:A6&"x"}. By each way of taking a record (Enter Enter and Image1 in mode 2, Enter Enter in
// mode 5) the host's refusal is shown, the pop-up closes, the session goes on and the pop-up opens
// again at the next row; the saved workbook, read back by openpyxl, keeps the locked cell, the
// protection and the array.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/input/in_host_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kItemTable =
    "CREATE TABLE 项目明细规则 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), 项目 VARCHAR(100), "
    "前缀 VARCHAR(100), 基准值 VARCHAR(100), 上偏差 VARCHAR(100), 上内控 VARCHAR(100), 下内控 VARCHAR(100), "
    "下偏差 VARCHAR(100), 后缀 VARCHAR(100), 别名 VARCHAR(100), 图片 VARCHAR(100), 多行 BIT, 按分组 BIT, 备注 VARCHAR(100));";

class MultiPopupRefusalsTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    ASSERT_TRUE(xltest::HaveOpenpyxl());
  }
  // Sheet1: B unlocked and C5 the person's 原值, protected; or C5:C6 an array formula.
  void MakeSheet(bool locked) {
    ASSERT_EQ(MakeWorkbook(Book().filename().string(), [locked](xl::Workbook& book) {
      xl::Worksheet& sheet = book.WorksheetAt(1);
      sheet.Range("A1").SetValue(vb::Variant("表头"));
      if (locked) {
        sheet.Range("C5").SetValue(vb::Variant("原值"));
        sheet.Range("B:B").SetLocked(false);
        sheet.Protect();
      } else {
        sheet.Range("A5").SetValue(vb::Variant("a"));
        sheet.Range("A6").SetValue(vb::Variant("b"));
        sheet.Range("C5:C6").SetFormula(vb::Variant("=A5:A6&\"x\""));
        sheet.ArrayFormulas().push_back({xl::Area{5, 3, 6, 3}, "", false, {}});
      }
    }), Book());
  }
  // Mode 2: the base data 物料 (名称, 规格) of the system database over Sheet1!B2:C20.
  void Mode2() {
    Sql(std::string(kItemTable) +
        "INSERT INTO 项目明细规则 VALUES (1, '多列基础数据', '物料', '名称', '', '', '', '', '', '', '', '名称', '', 0, 0, '');"
        "INSERT INTO 项目明细规则 VALUES (2, '多列基础数据', '物料', '规格', '', '', '', '', '', '', '', '规格', '', 0, 0, '');"
        "CREATE TABLE 物料 (名称 VARCHAR(50), 规格 VARCHAR(50));"
        "INSERT INTO 物料 VALUES ('螺钉', 'M3'); INSERT INTO 物料 VALUES ('螺母', 'M4');"
        "INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$B$2:$C$20', '物料', '多列');");
    Ini("MainField", "checkvalue", "00010010");
    Ini("MainField", "combovalue", "0");
  }
  // Mode 5: the record table 物料 of the record database, 名称 into B2:B20 and 规格 into C2:C20.
  void Mode5() {
    Sql(std::string(kItemTable) +
        "INSERT INTO 项目明细规则 VALUES (1, '仓库', '物料', '名称', '', '', '', '', '', '', '', '名称', '', 0, 0, '');"
        "INSERT INTO 项目明细规则 VALUES (2, '仓库', '物料', '规格', '', '', '', '', '', '', '', '规格', '', 0, 0, '');"
        "INSERT INTO 多列录入规则设置 VALUES (1, 'Sheet1', '$B$2:$B$20', '名称', '物料', '', '');"
        "INSERT INTO 多列录入规则设置 VALUES (2, 'Sheet1', '$C$2:$C$20', '规格', '物料', '', '');");
    const fs::path data = fs::exists(m.Program() / "Data.db") ? m.Program() / "Data.db" : MakeRecordDatabase();
    db::Connection records(qor::ConnectionString(data.string()));
    records.ExecuteScript("DROP TABLE IF EXISTS 物料; CREATE TABLE 物料 (名称 VARCHAR(50), 规格 VARCHAR(50)); INSERT INTO 物料 VALUES ('螺钉', 'M3');"
                          "INSERT INTO 物料 VALUES ('螺母', 'M4');");
    Ini("MainField", "checkvalue", "01001010");
    Ini("MainField", "combovalue", "0");
  }
  std::string Described() {
    std::string out;
    EXPECT_TRUE(xltest::RunFixture("openpyxl_kept_parts.py", {"describe", Saved().string(), "Sheet1", "B5:C6"}, out))
        << out;
    return out;
  }
};

TEST_F(MultiPopupRefusalsTest, ARefusedWriteClosesThePopupAndTheSessionGoesOn) {
  struct Case {
    std::string name;
    bool locked;
    int mode;
    std::string take, refusal, cells;
  };
  const std::string protectedText =
      "msgbox [Microsoft Excel] 您试图更改的单元格或图表位于受保护的工作表中。若要进行更改，请取消工作表保护。您可能需要输入密码。"
      " -> ok (default)\n";
  const std::string arrayText = "msgbox [Microsoft Excel] 不能更改数组的某一部分。 -> ok (default)\n";
  const std::string enterEnter = "keystroke enter\nkeystroke enter\n";
  const std::string image = "keystroke enter\nform Frm_input_manydata click Image1\n";
  const Case cases[] = {
      {"locked, mode 2, Enter Enter", true, 2, enterEnter, protectedText, "protected True\nmerged \narrays \nC5 s '原值'\n"},
      {"locked, mode 2, Image1", true, 2, image, protectedText, "protected True\nmerged \narrays \nC5 s '原值'\n"},
      {"locked, mode 5, Enter Enter", true, 5, enterEnter, protectedText,
       "protected True\nmerged \narrays \nB5 s '螺钉'\nC5 s '原值'\n"},
      {"array, mode 2, Enter Enter", false, 2, enterEnter, arrayText,
       "protected False\nmerged \narrays C5:C6 =A5:A6&\"x\"\nC5 f =A5:A6&\"x\"\nC6 s 'bx'\n"},
      {"array, mode 5, Enter Enter", false, 5, enterEnter, arrayText,
       "protected False\nmerged \narrays C5:C6 =A5:A6&\"x\"\nB5 s '螺钉'\nC5 f =A5:A6&\"x\"\nC6 s 'bx'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSheet(c.locked);
    fs::remove(Saved());
    if (c.mode == 2) Mode2();
    else Mode5();
    const std::string seen = Run("click Button460\nselect B5\n" + c.take + "keystroke esc\nsaveas " + Saved().string() + "\n",
                                 {"form Frm_input_manydata", "msgbox"});
    EXPECT_EQ(seen, "form Frm_input_manydata shown\nform Frm_input_manydata closed\n" + c.refusal +
                        "form Frm_input_manydata shown\nform Frm_input_manydata closed\n");
    EXPECT_EQ(Described(), "sheets Sheet1\n" + c.cells);
    Sql("DROP TABLE 项目明细规则; DELETE FROM 实时录入; DELETE FROM 多列录入规则设置; DROP TABLE IF EXISTS 物料;");
  }
}

}  // namespace
