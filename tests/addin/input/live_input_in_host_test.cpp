// Live input with the add-in loaded by qorhost on a real workbook: the pop-up at the cell (also at
// another zoom), typing and keys through the script, the switch that takes the pop-ups away, and
// the hot keys of the multi-column pop-up in WPS.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/input/in_host_fixture.h"

namespace {

// Runs command scripts in qorhost against a saved workbook and compares chosen lines of the output
// with the expected text. SetUp builds the workbook and notes where the corner of C4 lies. Each
// test then fills the rule and data tables through Sql, sets the flags through Ini and calls Run,
// whose second argument lists how the wanted output lines begin. Tables and flags have to be in
// place before the script clicks Button460, which switches live input on. The order of the shown
// and closed lines tells what the pop-up did.
class LiveInputInHostTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    ASSERT_EQ(MakeWorkbook(Book().filename().string(), [this](xl::Workbook& book) {
      book.WorksheetAt(1).Range("A1").SetValue(vb::Variant("表头"));
      // The top left corner of C4 is the bottom right corner of B3, the cell the pop-up is opened
      // for. Reading it from the workbook itself keeps column widths and row heights out of the
      // expected numbers.
      cornerLeft = book.WorksheetAt(1).Range("C4").Left();
      cornerTop = book.WorksheetAt(1).Range("C4").Top();
    }), Book());
  }

  // In points, at 100% zoom; both stay 0 until SetUp has built the workbook.
  double cornerLeft = 0, cornerTop = 0;
};

TEST_F(LiveInputInHostTest, SingleColumnPopupOpensAtTheCellAndWritesWhatIsTyped) {
  Sql("INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'Sheet1', '$B$2:$B$40', '颜色');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('颜色', '红');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('颜色', '绿');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('颜色', '蓝');");
  // With the first and fifth digits at 1 the mode is 4, the one that takes its rules from
  // 单列录入规则设置.
  Ini("MainField", "checkvalue", "10001010");
  Ini("MainField", "combovalue", "1");
  // A pixel is 0.75 point at 96 dpi, so a corner at 54 points lies 72 pixels into the sheet.
  const long x = 34 + std::lrint(cornerLeft / 0.75), y = 200 + std::lrint(cornerTop / 0.75);
  // At 200% zoom a pixel covers half as many points, 0.375: the same 54 points become 144 pixels.
  // The 34 and 200 are added unscaled, so only the distance inside the sheet doubles.
  const long x2 = 34 + std::lrint(cornerLeft / 0.375), y2 = 200 + std::lrint(cornerTop / 0.375);
  // The text is typed into Text1 and taken with two Enters. The script then zooms and selects B3
  // again, so that the second window line is measured at the same cell as the first.
  const std::string seen =
      Run("click Button460\nselect B3\nwindow Frm_input_single\nform Frm_input_single set Text1 绿\n"
          "keystroke enter\nkeystroke enter\nexpect B3 绿\nkeystroke down\nzoom 200\nselect B3\n"
          "window Frm_input_single\nkeystroke esc\nkeystroke down\nexpect B4 \"\"\ndump B3:C4\n",
          {"window ", "form Frm_input_single", "绿", "\t"});
  // The pop-up keeps its size of 254 by 102 at both zooms; only its position changes. The dump
  // gives one line a row, cells parted by tabs, so the empty B4 and C4 appear as a lone tab. The
  // last closed line follows the dump because the pop-up at B4 is still open when the script runs
  // out.
  EXPECT_EQ(seen, "form Frm_input_single shown\n"
                  "window Frm_input_single " + std::to_string(x) + " " + std::to_string(y) + " 254 102\n"
                  "form Frm_input_single closed\n"
                  "form Frm_input_single shown\n"
                  "window Frm_input_single " + std::to_string(x2) + " " + std::to_string(y2) + " 254 102\n"
                  "form Frm_input_single closed\n"
                  "form Frm_input_single shown\n"  // Escape closed it; Down on the sheet reaches B4, in the rule
                  "绿\t\n\t\n"
                  "form Frm_input_single closed\n");
}

// 录入 clicked a second time switches live input off: the notice says so, the ribbon shows the toggle
// released, and the cell of a rule opens no pop-up any more.
TEST_F(LiveInputInHostTest, TheSecondClickOfTheToggleSwitchesLiveInputOff) {
  Sql("INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'Sheet1', '$B$2:$B$40', '颜色');"
      "INSERT INTO 单列录入基础数据 (字段名, 数据) VALUES ('颜色', '红');");
  Ini("MainField", "checkvalue", "10001010");
  Ini("MainField", "combovalue", "1");
  // Escape closes the pop-up before the second click, so its closed line comes from the key and
  // not from the switch.
  const std::string seen = Run("click Button460\nribbon\nselect B3\nkeystroke esc\nclick Button460\nribbon\nselect B4\n",
                               {"notice", "form Frm_input_single", "      toggleButton Button460"});
  // B4 lies inside $B$2:$B$40, and a form line after the second notice would make the texts
  // differ. That is how the missing pop-up is proved.
  EXPECT_EQ(seen, "notice      已开启数据录入功能\n"
                  "      toggleButton Button460 \"录入 \" pressed\n"
                  "form Frm_input_single shown\nform Frm_input_single closed\n"
                  "notice      已停止数据录入功能\n"
                  "      toggleButton Button460 \"录入 \"\n");
}

TEST_F(LiveInputInHostTest, WpsHotKeysMoveThroughTheMultiColumnList) {
  // Mode 2 needs three things here: the items of 物料 in 项目明细规则, the table 物料 itself with its
  // records, and the row in 实时录入 that ties 物料 to an area of the sheet.
  Sql("CREATE TABLE 项目明细规则 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), 项目 VARCHAR(100), "
      "前缀 VARCHAR(100), 基准值 VARCHAR(100), 上偏差 VARCHAR(100), 上内控 VARCHAR(100), 下内控 VARCHAR(100), "
      "下偏差 VARCHAR(100), 后缀 VARCHAR(100), 别名 VARCHAR(100), 图片 VARCHAR(100), 多行 BIT, 按分组 BIT, 备注 VARCHAR(100));"
      "INSERT INTO 项目明细规则 VALUES (1, '多列基础数据', '物料', '名称', '', '', '', '', '', '', '', '名称', '', 0, 0, '');"
      "INSERT INTO 项目明细规则 VALUES (2, '多列基础数据', '物料', '规格', '', '', '', '', '', '', '', '规格', '', 0, 0, '');"
      "CREATE TABLE 物料 (名称 VARCHAR(50), 规格 VARCHAR(50));"
      "INSERT INTO 物料 VALUES ('螺钉', 'M3'); INSERT INTO 物料 VALUES ('螺母', 'M4'); INSERT INTO 物料 VALUES ('垫圈', 'M5');"
      "INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$B$2:$C$20', '物料', '多列');");
  Ini("MainField", "checkvalue", "00010000");
  // The add-in is registered for WPS too, as the set-up program does.
  const qortest::HostRun reg = RunScript(
      "reg set HKEY_CURRENT_USER\\Software\\Kingsoft\\Office\\ET\\Addins\\QORTools.QORTool\\LoadBehavior 3 REG_DWORD\n");
  // Stops here if the registration fails, since the run below with the WPS host would then fail
  // for a reason that has nothing to do with the keys.
  ASSERT_EQ(reg.status, 0) << reg.err;
  // Down, Down, Up goes through rows 1, 2 and 1, so Enter takes the first record. Had Up done
  // nothing, 螺母 and M4 would be in the dump, which the filter 螺 lets through as well.
  const std::string seen = Run("click Button460\nselect B5\nkeystroke down\nkeystroke down\nkeystroke up\n"
                               "keystroke enter\ndump B5:C5\n",
                               {"form Frm_input_manydata", "螺"}, {"--host", "wps"});
  EXPECT_EQ(seen, "form Frm_input_manydata shown\nform Frm_input_manydata closed\n螺钉\tM3\n");
}

// Smart rules for two record keys on one sheet: each key's cells get that key's records, whatever
// the other key's rules name.
TEST_F(LiveInputInHostTest, RulesOfTwoRecordKeysEachOpenTheirOwnKeysList) {
  Sql("CREATE TABLE 项目明细规则 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), 项目 VARCHAR(100), "
      "前缀 VARCHAR(100), 基准值 VARCHAR(100), 上偏差 VARCHAR(100), 上内控 VARCHAR(100), 下内控 VARCHAR(100), "
      "下偏差 VARCHAR(100), 后缀 VARCHAR(100), 别名 VARCHAR(100), 图片 VARCHAR(100), 多行 BIT, 按分组 BIT, 备注 VARCHAR(100));"
      "INSERT INTO 项目明细规则 VALUES (1, '销售', '订单', '单号', '', '', '', '', '', '', '', '单号', '', 0, 0, '');"
      "INSERT INTO 项目明细规则 VALUES (2, '销售', '订单', '数量', '', '', '', '', '', '', '', '数量', '', 0, 0, '');"
      "INSERT INTO 项目明细规则 VALUES (3, '往来', '客户', '客户名', '', '', '', '', '', '', '', '客户名', '', 0, 0, '');"
      "INSERT INTO 多列录入规则设置 VALUES (1, 'Sheet1', '$C$2:$C$20', '单号', '订单', '', '');"
      "INSERT INTO 多列录入规则设置 VALUES (2, 'Sheet1', '$D$2:$D$20', '数量', '订单', '', '');"
      "INSERT INTO 多列录入规则设置 VALUES (3, 'Sheet1', '$F$2:$F$20', '客户名', '客户', '', '');");
  {
    // The braces end this connection before the host is started on the same database.
    db::Connection records(qor::ConnectionString(MakeRecordDatabase().string()));
    records.ExecuteScript("CREATE TABLE 订单 (单号 VARCHAR(50), 数量 VARCHAR(50)); INSERT INTO 订单 VALUES ('D01', '7');"
                          "CREATE TABLE 客户 (客户名 VARCHAR(50)); INSERT INTO 客户 VALUES ('东方公司');");
  }
  // The second and fifth digits give mode 5, which reads 多列录入规则设置.
  Ini("MainField", "checkvalue", "01001000");
  // The record taken at C5 also fills D5, as both rules name 订单. F5 belongs to 客户 and needs a list
  // of its own.
  const std::string seen = Run("click Button460\nselect C5\nkeystroke enter\nkeystroke enter\n"
                               "select F5\nkeystroke enter\nkeystroke enter\ndump C5:F5\n",
                               {"form Frm_input_manydata", "msgbox", "D01"});
  // A message box would add a msgbox line here, for instance if 客户名 were looked for among the
  // columns of 订单. E5 has no rule and stays empty, hence the two tabs after the 7.
  EXPECT_EQ(seen, "form Frm_input_manydata shown\nform Frm_input_manydata closed\n"
                  "form Frm_input_manydata shown\nform Frm_input_manydata closed\n"
                  "D01\t7\t\t东方公司\n");
}

}  // namespace
