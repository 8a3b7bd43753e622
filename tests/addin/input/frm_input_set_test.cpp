// The live input settings dialog: its opening state, the keys and rows 保存 writes, and what it
// leaves in place when it refuses or the database fails.
#include "addin/input/frm_input_set.h"

#include "platform/forms/constants.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;
using FrmInputSetTest = InputTest;

// Loading this default instance directly lets a test read and set the controls without queued
// actions; ShowInputSettings instead plays the actions queued beforehand with Act.
qor::Frm_input_set& Dialog() { return forms::DefaultInstance<qor::Frm_input_set>(); }

TEST_F(FrmInputSetTest, FreshSettingsOpenWithoutModeAndSaveAsksForASource) {
  qor::Frm_input_set& f = Dialog();
  f.Load();
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(f.Check2[i].Value(), 0);
  EXPECT_TRUE(f.Check1[0].Enabled());
  EXPECT_EQ(f.Text1.Font.Name, "新宋体");
  EXPECT_DOUBLE_EQ(f.Text1.Font.Size, 10.5);
  EXPECT_EQ(f.Text1.ForeColor(), 0);
  EXPECT_EQ(f.Text1.BackColor(), 16777215);
  EXPECT_EQ(f.Combo1.Text(), "向下");
  // Unloaded so that ShowInputSettings opens the dialog afresh, and the click is queued first
  // because it must be waiting once the dialog is up.
  f.Unload();
  Act("Frm_input_set", "click Command1");
  qor::ShowInputSettings();
  EXPECT_EQ(TimedTexts(), "实时录入请选择【数据源】后再设置");
  // Being refused for want of a source does not stop the keys: the flags, font size, colour and
  // direction are in the settings file all the same.
  EXPECT_EQ(IniRead("MainField", "checkvalue"), "00000000");
  EXPECT_EQ(IniRead("MainField", "TFontSize"), "10.5");
  EXPECT_EQ(IniRead("MainField", "TFbackColor"), "16777215");
  EXPECT_EQ(IniRead("MainField", "combovalue"), "0");
  ExpectNoFailures();
}

// The size is a single-precision number: it is written back as it reads, not with the digits of
// its binary fraction.
TEST_F(FrmInputSetTest, AFontSizeIsWrittenBackAsItWasTyped) {
  // 10.3 and 10.35 have no exact binary form: 10.3 in single precision, widened to double, reads
  // 10.300000190734863. 9.5 and 12 are exact and must not gain digits either.
  for (const char* size : {"10.3", "9.5", "12", "10.35"}) {
    Ini("MainField", "TFontSize", size);
    Act("Frm_input_set", "click Command1");
    qor::ShowInputSettings();
    EXPECT_EQ(IniRead("MainField", "TFontSize"), size);
  }
}

TEST_F(FrmInputSetTest, SingleColumnSaveReplacesOnlyItsRowsNumberedAfterTheLargest) {
  ListItems("颜色", {"红", "绿"});
  // The last column tells the kinds apart. Row 7 (单列) is replaced, row 9 (多列) must survive, and
  // the new row takes 9 + 1 = 10.
  Sql("INSERT INTO 实时录入 VALUES (7, 'Sheet1', '$A$1:$A$9', '旧', '单列');"
      "INSERT INTO 实时录入 VALUES (9, 'Sheet1', '$F$1:$F$9', '物料', '多列');");
  Flags("00100000");
  // The answers are used in order by the two clicks on Command5(0). The first range is added; the
  // second has two areas and is refused, so only one new row is stored.
  driver.QueueInput("Sheet1!$B$2:$B$40");
  driver.QueueInput("Sheet1!$B$2:$B$4,$D$2");
  Act("Frm_input_set", "choose List1 颜色; pick List2 Sheet1!$A$1:$A$9; click Command5(1); click Command5(0); "
                       "click Command5(0); click Command1");
  qor::ShowInputSettings();
  ExpectNoFailures();
  EXPECT_EQ(TimedTexts(), "对多区域进行操作请分别添加|设置已完成");
  EXPECT_EQ(Rows("SELECT * FROM 实时录入 ORDER BY 序号"),
            (std::vector<std::string>{"9|Sheet1|$F$1:$F$9|物料|多列", "10|Sheet1|$B$2:$B$40|颜色|单列"}));
  EXPECT_EQ(IniRead("MainField", "singlename"), "颜色");
}

// 保存 says "设置已完成" only when the settings file took the keys: one marked read-only is said so,
// the dialog stays with what was chosen and nothing is written; once it is writable, 保存 stores.
TEST_F(FrmInputSetTest, ASettingsFileThatTakesNothingIsToldAndKeepsTheDialog) {
  ListItems("颜色", {"红"});
  Sql("INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$A$1:$A$9', '颜色', '单列');");
  Flags("00100000");
  Ini("MainField", "singlename", "颜色");
  namespace fs = std::filesystem;
  // This call replaces the whole permission set, so no write bit is left on the settings file.
  fs::permissions(Settings(), fs::perms::owner_read);
  qor::Frm_input_set& f = Dialog();
  f.Load();
  f.Combo1.ListIndex = 1;
  // Setting Value to true runs the button's click handler at once, so the test can look at the
  // dialog between two saves.
  f.Command1.Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "设置没有保存：设置文件 " + Settings().string() + " 不能写入");
  EXPECT_EQ(TimedTexts(), "");
  EXPECT_TRUE(f.Loaded());
  EXPECT_EQ(f.Combo1.Text(), "向右");
  EXPECT_EQ(IniRead("MainField", "combovalue"), "<none>");
  fs::permissions(Settings(), fs::perms::owner_read | fs::perms::owner_write);
  f.Command1.Value = true;
  EXPECT_EQ(TimedTexts(), "设置已完成");
  EXPECT_EQ(IniRead("MainField", "combovalue"), "1");
}

TEST_F(FrmInputSetTest, NoRangeLeftKeepsTheOldRowsAndMarksTheRangeCaption) {
  ListItems("颜色", {"红"});
  Sql("INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$A$1:$A$9', '颜色', '单列');");
  Flags("00100000");
  Ini("MainField", "singlename", "颜色");
  qor::Frm_input_set& f = Dialog();
  f.Load();
  ASSERT_EQ(f.List1.ListIndex(), 0);
  EXPECT_TRUE(f.List1.Selected(0));
  f.List2.SetSelected(0, true);
  // This takes the only range off the dialog's list, not out of the table; the save is then
  // refused before the stored row is touched.
  f.Command5[1].Value = true;
  f.Command1.Value = true;
  EXPECT_EQ(TimedTexts(), "设置录入区域后再添加");
  EXPECT_EQ(f.Label4[1].ForeColor(), 255);
  EXPECT_TRUE(f.Label4[1].Font.Bold);
  f.Unload();
  EXPECT_EQ(Rows("SELECT 要填写区域 FROM 实时录入"), std::vector<std::string>{"$A$1:$A$9"});
}

TEST_F(FrmInputSetTest, DatabaseFailureInsideSaveLeavesEveryOldRow) {
  ListItems("颜色", {"红"});
  // The trigger refuses only $C$1:$C$9, so $A$1:$A$9 can already have been written again when the
  // save fails. Finding both old rows afterwards shows that the replacement is undone as a whole.
  Sql("INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$A$1:$A$9', '颜色', '单列');"
      "INSERT INTO 实时录入 VALUES (2, 'Sheet1', '$C$1:$C$9', '颜色', '单列');"
      "CREATE TRIGGER refuse BEFORE INSERT ON 实时录入 WHEN NEW.要填写区域 = '$C$1:$C$9' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  Flags("00100000");
  Ini("MainField", "singlename", "颜色");
  Act("Frm_input_set", "click Command1");
  qor::ShowInputSettings();
  EXPECT_EQ(TimedTexts(), "权限限制，联网电脑无操作权限");
  EXPECT_EQ(Rows("SELECT 序号 FROM 实时录入 ORDER BY 序号"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(FrmInputSetTest, ATableWithoutTheTypeColumnTakesNothingAndSaysSo) {
  ListItems("颜色", {"红"});
  Sql("DROP TABLE 实时录入;"
      "CREATE TABLE 实时录入 (序号 INTEGER, 要填写工作表 VARCHAR(255), 要填写区域 VARCHAR(255), 数据源 VARCHAR(255));"
      "INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$A$1:$A$9', '颜色');");
  Flags("00100000");
  Ini("MainField", "singlename", "颜色");
  // With a range added, the save gets past its check for an empty range list and reaches the
  // database, whose failure gives the second text.
  driver.QueueInput("Sheet1!$B$2:$B$40");
  Act("Frm_input_set", "click Command5(0); click Command1");
  qor::ShowInputSettings();
  ExpectNoFailures();
  // The dialog's ranges cannot be read from such a table either.
  EXPECT_EQ(TimedTexts(), "受限制或操作系统是精简版本，不支持本功能|权限限制，联网电脑无操作权限");
  EXPECT_EQ(Rows("SELECT * FROM 实时录入"), std::vector<std::string>{"1|Sheet1|$A$1:$A$9|颜色"});
}

TEST_F(FrmInputSetTest, FontAndColourPicksSetThePreview) {
  qor::Frm_input_set& f = Dialog();
  f.Load();
  struct Case {
    const char* pick;
    double size;
  };
  for (const Case& c : {Case{"新宋体 -14 400", 9.5}, Case{"新宋体 -16 700 colour=255", 12}, Case{"宋体 -12", 9}}) {
    std::string error;
    ASSERT_TRUE(driver.Queue(std::string("pick ") + c.pick, &error)) << error;
    f.Command3.Value = true;
    EXPECT_DOUBLE_EQ(f.Text1.Font.Size, c.size) << c.pick;
  }
  // The last pick named no colour either, so the 255 of the second pick stays.
  EXPECT_EQ(f.Text1.ForeColor(), 255);
  EXPECT_EQ(f.PreviewWeight(), 700);  // the last pick named no weight
  driver.QueuePick({"#102030"});
  f.Text1.Click.Raise();
  // The pick is written red, green, blue, while the colour number holds red in its lowest byte:
  // #102030 becomes 0x302010.
  EXPECT_EQ(f.Text1.BackColor(), 0x302010);
  f.Text1.Click.Raise();  // cancelled
  // A cancelled pick does not keep the colour chosen before; the background goes to this fixed
  // value.
  EXPECT_EQ(f.Text1.BackColor(), 14348286);
  // This box is written to the settings as it changes, without Command1, under the same key as
  // Check6 of Frm_input_movelist.
  f.Check5.Value = 1;
  EXPECT_EQ(IniRead("movelist", "movelistcheck"), "1");
  f.Unload();
}

}  // namespace
