// The colour statistics dialog: its stored options and mode, its pickers and refusals with their
// timed hints, the statistics by colour and the value-class grading of record sheets.
#include <gtest/gtest.h>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "addin/records/store/table_from_field_list.h"
#include "addin/tools/frm_colorcount.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/system/clock.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

// Red sits in the lowest byte, so this is 255, the same value as kUpperDeviation.
constexpr long kRed = vb::RGB(255, 0, 0);
// The alert colours of the built colourset: 超上偏差, 超上内控, 超下内控, 超下偏差.
constexpr long kUpperDeviation = 255, kUpperControl = 49407, kLowerControl = 15773696, kLowerDeviation = 12611584;

// The fixture makes the active sheet 普通 an ordinary one and puts a record sheet after it, so a
// test picks the dialog's mode by choosing which sheet is active when it loads.
class ColourStatisticsTest : public qortest::ToolOnSheetTest {
 protected:
  ColourStatisticsTest() {
    // The runtime state and the sheet classification are shared by the whole process, so both are
    // reset or a result from an earlier test would carry over.
    qor::RuntimeState() = qor::RuntimeFields{};
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    // A key without template (its own sheet is its record sheet) and a base-data table.
    const std::string db = qor::GetSystemDatabasePath();
    qor::FieldList fields;
    for (std::string_view column : qor::kItemDetailColumns)
      fields.push_back({std::string(column), column == "多行" ? "8" : "100"});
    EXPECT_TRUE(qor::CreateTableFromFieldList(db, fields, "项目明细规则"));
    Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 多行, 按分组) VALUES ('40001', '检验', '垫片', 0, 0)");
    Sql("INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (1, NULL, '垫片')");
    // Two rows with one key under 多列基础数据 describe the two columns of the table 物料 created below.
    Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 多行, 按分组) VALUES ('10001', '多列基础数据', '物料', 0, 0)");
    Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 多行, 按分组) VALUES ('10002', '多列基础数据', '物料', 0, 0)");
    Sql("CREATE TABLE 物料 (序号 INTEGER, 名称 VARCHAR(50))");
    sheet->SetName("普通");
    record = &host.ActiveWorkbook()->AddWorksheet(nullptr, sheet);
    record->SetName("垫片");
    // Tests start on the ordinary sheet; those that need value-class mode activate the record
    // sheet before loading the dialog.
    sheet->Activate();
  }
  ~ColourStatisticsTest() override { dialog.Unload(); }

  void Sql(const std::string& statement) {
    db::Connection cn(qor::ConnectionString(qor::GetSystemDatabasePath()));
    cn.Execute(statement);
  }
  std::string Stored(const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "Colorcount", key, "?"));
  }
  // The full form with workbook and sheet, as the dialog's first two address boxes hold it.
  std::string Ref(const std::string& sheetName, const std::string& address) {
    return "'[" + host.ActiveWorkbook()->Name() + "]" + sheetName + "'!" + address;
  }
  // A hidden label reads as an empty hint, so one comparison covers both its text and whether it
  // shows.
  std::string Hint() { return dialog.Label6.Visible() ? dialog.Label6.Caption() : ""; }
  // Cells are read row by row, left to right, and only from the first area of the address.
  std::vector<std::string> Texts(xl::Worksheet& ws, const std::string& address) {
    std::vector<std::string> texts;
    const xl::Area a = ws.Range(address).FirstArea();
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c) texts.push_back(vb::CStr(ws.Cells(r, c).Value()));
    return texts;
  }
  bool Enabled(forms::Control& c) { return c.Enabled(); }

  // The workbook owns the sheet; this is only a pointer to it.
  xl::Worksheet* record = nullptr;
  qor::Frm_Colorcount dialog;
};

TEST_F(ColourStatisticsTest, LoadTakesTheStoredOptionsAndTestsTheSheetForValueClassMode) {
  // The selection is made before loading because the dialog takes it as its first data range.
  sheet->Range("B2:C3").Select();
  dialog.Load();
  EXPECT_EQ(dialog.Combo1.ListIndex(), 0);
  EXPECT_EQ(dialog.Text1.Text(), Ref("普通", "$B$2:$C$3"));
  EXPECT_EQ(Hint(), "本工作表不支持赋值");
  EXPECT_EQ(dialog.Check2.Value(), forms::vbUnchecked);
  EXPECT_FALSE(dialog.Check2.Enabled());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dialog.Check1[i].Value(), forms::vbChecked);
    EXPECT_TRUE(dialog.Check1[i].Enabled());
  }
  EXPECT_EQ(dialog.Check3.Value(), forms::vbChecked);
  EXPECT_FALSE(dialog.Check3.Enabled());
  EXPECT_FALSE(dialog.Text3[0].Enabled());
  // Settings and sheet kind are read on loading, so the dialog has to be loaded anew to see the
  // changes below.
  dialog.Unload();

  // A record sheet opens in 赋值 mode; a flag text of another length counts as all ticked.
  qor::AccessIniFile("write", qor::SettingsFile(), "Colorcount", "checkcolour", "0000010");
  // The blanks around the stored text are dropped on loading: the box shows just 上控.
  qor::AccessIniFile("write", qor::SettingsFile(), "Colorcount", "Colorvalue2", "  上控 ");
  record->Activate();
  dialog.Load();
  EXPECT_EQ(Hint(), "");
  EXPECT_EQ(dialog.Check2.Value(), forms::vbChecked);
  EXPECT_TRUE(dialog.Check2.Enabled());
  EXPECT_TRUE(dialog.Text3[1].Enabled());
  EXPECT_TRUE(dialog.Picture1.Enabled());
  // The stored flags have seven characters where the dialog writes eight, so their leading 0 is
  // not applied to this box.
  EXPECT_EQ(dialog.Check1[0].Value(), forms::vbChecked);
  // In value-class mode the statistics boxes are greyed but keep their ticks.
  EXPECT_FALSE(dialog.Check1[0].Enabled());
  EXPECT_EQ(dialog.Text4[2].Text(), "上控");

  // 字体颜色 greys 赋值 with its tick kept; 背景颜色 brings it back.
  dialog.Combo1.ListIndex = 1;
  EXPECT_FALSE(dialog.Check2.Enabled());
  EXPECT_EQ(dialog.Check2.Value(), forms::vbChecked);
  EXPECT_FALSE(dialog.Text4[0].Enabled());
  EXPECT_TRUE(dialog.Check1[0].Enabled());
  dialog.Combo1.ListIndex = 0;
  EXPECT_TRUE(dialog.Check2.Enabled());
  EXPECT_FALSE(dialog.Check1[0].Enabled());
}

TEST_F(ColourStatisticsTest, PickersWriteTheirFormsAndCancelsAsEachFieldSays) {
  dialog.Load();
  driver.QueueInput("垫片!A1:B2");
  // The picker opens on the mouse press in the box. The typed address names only the sheet; the
  // dialog adds the workbook and makes the address absolute.
  dialog.Text2.MouseDown.Raise(1, 0, 0, 0);
  EXPECT_EQ(dialog.Text2.Text(), Ref("垫片", "$A$1:$B$2"));
  EXPECT_EQ(prompts.back().prompt, "颜色单元格区域");
  EXPECT_EQ(prompts.back().title, "颜色计算");
  // The input queue is empty by now, so the prompt comes back as cancelled.
  dialog.Text2.MouseDown.Raise(1, 0, 0, 0);  // cancelled: the text stays, the box turns red
  EXPECT_EQ(dialog.Text2.Text(), Ref("垫片", "$A$1:$B$2"));
  EXPECT_EQ(dialog.Text2.BackColor(), kRed);
  EXPECT_EQ(Hint(), "未选择单元格区域");
  dialog.Text1.MouseDown.Raise(1, 0, 0, 0);  // cancelled: emptied and red
  EXPECT_EQ(dialog.Text1.Text(), "");
  EXPECT_EQ(dialog.Text1.BackColor(), kRed);
  // This field accepts several areas and stores them without workbook or sheet, unlike the two
  // boxes above.
  driver.QueueInput("F2:F4,H2");
  dialog.Text3[0].MouseDown.Raise(1, 0, 0, 0);
  EXPECT_EQ(dialog.Text3[0].Text(), "$F$2:$F$4,$H$2");
  EXPECT_EQ(prompts.back().title, "颜色统计");
  // A cancel leaves this field's text as it was.
  dialog.Text3[0].MouseDown.Raise(1, 0, 0, 0);
  EXPECT_EQ(dialog.Text3[0].Text(), "$F$2:$F$4,$H$2");
  // The test clock moves only when told to. After 2500 ms the hint and both red boxes are due to
  // be reset.
  sys::Clock::Instance().Advance(2500);
  EXPECT_EQ(dialog.Text1.BackColor(), forms::vbWindowBackground);
  EXPECT_EQ(dialog.Text2.BackColor(), forms::vbWindowBackground);
  EXPECT_FALSE(dialog.Label6.Visible());
}

TEST_F(ColourStatisticsTest, RefusedRunsShowTheirHintKeepTheDialogAndStoreTheOptions) {
  struct Case {
    std::function<void()> setUp;
    std::string hint;
  };
  const std::vector<Case> cases = {
      {[&] { dialog.Text1.Text = ""; }, "单元格地址为空"},
      {[&] { sheet->Cells().Delete(); }, "工作表无数据"},
      {[&] { for (int i = 0; i < 5; ++i) dialog.Check1[i].Value = forms::vbUnchecked; }, "必须选择一项计算选项"},
  };
  for (const Case& c : cases) {
    // A1 needs a value in every round, because the case that deletes all cells would otherwise
    // leave the next one refused for lack of data.
    sheet->Range("A1").SetValue(vb::Variant(1));
    dialog.Load();
    // Font colour mode is the second entry, which also makes the stored index 1 and so different
    // from the first entry's 0.
    dialog.Combo1.ListIndex = 1;
    c.setUp();
    // Both states are set the wrong way round before the click, so the checks below show that a
    // refused run puts them right itself.
    qor::State().EventsSuspended = true;
    host.SetScreenUpdating(false);
    dialog.Command1.Value = true;
    EXPECT_EQ(Hint(), c.hint);
    // The hint label is sized to its text, whichever hint it showed before.
    const long width = dialog.Label6.Width();
    // Sizing the label again must change nothing; a width left over from a longer or shorter hint
    // would change here.
    dialog.Label6.ApplyAutoSize();
    EXPECT_EQ(dialog.Label6.Width(), width) << c.hint;
    EXPECT_TRUE(dialog.Loaded());
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_EQ(Stored("checkCombo"), "1");
    dialog.Unload();
  }
  // The five boxes unticked by the last case were saved even though that run was refused.
  EXPECT_EQ(Stored("checkcolour"), "00000011");
  // The ticks are put back, since the next load would otherwise start with the statistics boxes
  // off.
  qor::AccessIniFile("write", qor::SettingsFile(), "Colorcount", "checkcolour", "11111111");
  // Both boxes empty: both red until the hint goes 2500 ms later.
  sheet->Range("A1").SetValue(vb::Variant(1));
  dialog.Load();
  dialog.Text1.Text = "";
  dialog.Command1.Value = true;
  EXPECT_EQ(dialog.Text1.BackColor(), kRed);
  EXPECT_EQ(dialog.Text2.BackColor(), kRed);
  // One millisecond short of the limit the hint must still stand, and the next step then reaches
  // exactly 2500.
  sys::Clock::Instance().Advance(2499);
  EXPECT_EQ(Hint(), "单元格地址为空");
  sys::Clock::Instance().Advance(1);
  EXPECT_EQ(Hint(), "");
  EXPECT_EQ(dialog.Text1.BackColor(), forms::vbWindowBackground);
  EXPECT_EQ(dialog.Text2.BackColor(), forms::vbWindowBackground);
}

TEST_F(ColourStatisticsTest, StatisticsPerColourOfTheVisibleCells) {
  // A blank counts as 0: 5, blank and 7 give count 3, average 12 / 3 = 4 and minimum 0. Text is
  // counted but kept out of the average and the minimum: 5, "word" and 7 give count 3, average 12
  // / 2 = 6 and minimum 5. Text alone leaves average, maximum and minimum empty.
  const struct {
    std::vector<std::string> values;  // A1:A3, all filled red unless unfilled
    bool filled = true;
    // The hidden row's 100 drops out, so only 2 cells are counted.
    bool hideRow2 = false;
    int onlyBox = -1;  // tick just this statistics box
    // Columns of unticked statistics are closed up, so with only the count ticked it moves into
    // the third column. Cells without fill are reported as white.
    std::vector<std::string> table;  // E1:K2
    std::string data = "$A$1:$A$3";
  } cases[] = {
      {{"5", "", "7"}, true, false, -1, {"颜色", "颜 色", "求和", "计数", "平均值", "最大值", "最小值", "", "红色", "12", "3", "4", "7", "0"}},
      {{"5", "word", "7"}, true, false, -1, {"颜色", "颜 色", "求和", "计数", "平均值", "最大值", "最小值", "", "红色", "12", "3", "6", "7", "5"}},
      // A single cell counts alone.
      {{"word", "", ""}, true, false, -1, {"颜色", "颜 色", "求和", "计数", "平均值", "最大值", "最小值", "", "红色", "0", "1", "", "", ""}, "$A$1"},
      {{"2", "x", "3"}, false, false, -1, {"颜色", "颜 色", "求和", "计数", "平均值", "最大值", "最小值", "", "白色", "5", "3", "2.5", "3", "2"}},
      {{"5", "100", "7"}, true, true, 1, {"颜色", "颜 色", "计数", "", "", "", "", "", "红色", "2", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    sheet->Cells().Delete();
    for (long r = 1; r <= 3; ++r) {
      // An empty entry is not typed at all, so the cell stays truly blank instead of holding an
      // empty text.
      if (!c.values[r - 1].empty()) sheet->Cells(r, 1).Type(c.values[r - 1], false);
      if (c.filled) sheet->Cells(r, 1).Interior().SetColor(kRed);
    }
    sheet->Cells(4, 2).SetValue(vb::Variant("x"));  // the used range reaches past the data
    if (c.hideRow2) sheet->Range("A2").EntireRow().SetHidden(true);
    // A successful run unloads the dialog, so each case loads it again.
    dialog.Load();
    if (c.onlyBox >= 0)
      for (int i = 0; i < 5; ++i) dialog.Check1[i].Value = i == c.onlyBox ? forms::vbChecked : forms::vbUnchecked;
    dialog.Text1.Text = Ref("普通", c.data);
    dialog.Text2.Text = Ref("普通", "$E$1");
    dialog.Command1.Value = true;
    EXPECT_EQ(Texts(*sheet, "E1:K2"), c.table) << c.values[0] << c.values[1];
    // The cell in the first column carries the colour itself; its name stands beside it.
    EXPECT_EQ(sheet->Cells(2, 5).Interior().Color(), c.filled ? kRed : vb::RGB(255, 255, 255));
    // All cells share one colour, so nothing may follow the single result row.
    EXPECT_EQ(Texts(*sheet, "E3:F3"), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_TRUE(host.ScreenUpdating());
    sheet->Range("A2").EntireRow().SetHidden(false);
  }
}

// By font colour, a colour met first as text and a second colour after it: rows in the order the
// colours are first met, each with its own name, sum, count, average, maximum, minimum and swatch.
TEST_F(ColourStatisticsTest, FontColoursInTheOrderFirstMet) {
  const long blue = vb::RGB(0, 112, 192);
  // Red is met first, on the text in row 1, so it leads. Its count is 2 but only 7 is a number,
  // hence sum and average 7. Blue has 5 and 3: sum 8, average 4.
  const struct {
    const char* value;
    long colour;
  } cells[] = {{"word", kRed}, {"5", blue}, {"7", kRed}, {"3", blue}};
  for (long r = 1; r <= 4; ++r) {
    sheet->Cells(r, 1).Type(cells[r - 1].value, false);
    sheet->Cells(r, 1).Font().SetColor(cells[r - 1].colour);
  }
  dialog.Load();
  dialog.Combo1.ListIndex = 1;
  dialog.Text1.Text = Ref("普通", "$A$1:$A$4");
  dialog.Text2.Text = Ref("普通", "$E$1");
  qor::State().EventsSuspended = false;
  dialog.Command1.Value = true;
  EXPECT_EQ(Texts(*sheet, "F2:K3"), (std::vector<std::string>{"红色", "7", "2", "7", "7", "7",  //
                                                                "蓝色", "8", "2", "4", "5", "3"}));
  EXPECT_EQ(sheet->Cells(2, 5).Interior().Color(), kRed);
  EXPECT_EQ(sheet->Cells(3, 5).Interior().Color(), blue);
  EXPECT_EQ(Texts(*sheet, "E4:F4"), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(dialog.Loaded());
}

TEST_F(ColourStatisticsTest, ADataRangeOutsideTheUsedRangeWritesTheHeaderAndIsRefused) {
  // The used range is just A1, so it does not meet the data range M10:M12 below.
  sheet->Range("A1").SetValue(vb::Variant(1));
  dialog.Load();
  dialog.Text1.Text = Ref("普通", "$M$10:$M$12");
  dialog.Text2.Text = Ref("普通", "$E$1");
  dialog.Command1.Value = true;
  // The header is written before the data range is tested, so it remains although no result row
  // follows.
  EXPECT_EQ(Texts(*sheet, "E1:F2"), (std::vector<std::string>{"颜色", "颜 色", "", ""}));
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
}

class ValueClassTest : public ColourStatisticsTest {
 protected:
  // B2:D4 of 垫片: row 2 plain then 超上偏差; row 3 plain; row 4 超上内控 then plain.
  void Grade(bool byRows, const std::string& qualified, const std::string& unqualified,
             const std::string& target = "$H$1", const std::string& deviationText = "超差") {
    // The record sheet must be active before loading, because the dialog decides then whether
    // value-class mode is available.
    record->Activate();
    record->Range("B2:D4").SetValue(vb::Variant(1));
    record->Cells(2, 3).Interior().SetColor(kUpperDeviation);
    record->Cells(4, 2).Interior().SetColor(kUpperControl);
    dialog.Load();
    dialog.Text1.Text = Ref("垫片", "$B$2:$D$4");
    dialog.Text2.Text = Ref("垫片", target);
    // The fields are filled after loading, since loading puts the stored texts into them.
    dialog.Text3[0].Text = qualified;
    dialog.Text3[1].Text = unqualified;
    dialog.Text4[0].Text = "合格品";
    dialog.Text4[1].Text = deviationText;
    dialog.Text4[2].Text = "内控上";
    dialog.Check3.Value = forms::vbChecked;
    // Ticked gives one grade per row, unticked one per column.
    dialog.Check4.Value = byRows ? forms::vbChecked : forms::vbUnchecked;
    dialog.Command1.Value = true;
  }
  long Fill(const std::string& cell) { return record->Range(cell).Interior().Color(); }
};

TEST_F(ValueClassTest, RecordsAreGradedByRowsOrColumnsAndTheTargetTakesTheFirstDeviation) {
  // The qualified area reaches two rows past the three records. The old entries there must be
  // emptied, not left beside the new grades.
  record->Range("F5:F6").SetValue(vb::Variant("x"));
  Grade(true, "$F$2:$F$6", "$G$2");
  // A deviation ends the scan of its record, so row 2 has no qualified text although a plain cell
  // follows. An internal-control alert lets the scan go on, and the plain cells after it in row 4
  // add 合格品 next to 内控上.
  EXPECT_EQ(Texts(*record, "F2:G6"),
            (std::vector<std::string>{"", "超差", "合格品", "", "合格品", "内控上", "", "", "", ""}));
  EXPECT_EQ(Fill("G2"), kUpperDeviation);
  EXPECT_EQ(Fill("G4"), kUpperControl);
  EXPECT_EQ(record->Range("F3").Interior().ColorIndex(), xl::xlNone);
  // The single target cell sums up all records: one deviation is enough to give it that text and
  // colour.
  EXPECT_EQ(Texts(*record, "H1"), std::vector<std::string>{"超差"});
  EXPECT_EQ(Fill("H1"), kUpperDeviation);
  EXPECT_EQ(Hint(), "");
  // A value-class run keeps the dialog open, whereas a finished statistics run unloads it.
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_FALSE(qor::State().EventsSuspended);
  dialog.Unload();

  // Column mode: one grade per column, rightwards.
  record->Cells().Delete();
  Grade(false, "$F$6", "$F$7");
  // In column B the control alert is the last cell, with no plain cell after it, so F6 stays empty
  // above 内控上. Column C has the deviation and column D is plain.
  EXPECT_EQ(Texts(*record, "F6:H7"), (std::vector<std::string>{"", "", "合格品", "内控上", "超差", ""}));
  EXPECT_EQ(Fill("F7"), kUpperControl);
  EXPECT_EQ(Fill("G7"), kUpperDeviation);
  EXPECT_EQ(Texts(*record, "H1"), std::vector<std::string>{"超差"});
  EXPECT_EQ(Fill("H1"), kUpperDeviation);
  dialog.Unload();

  // Both areas at one first cell: one block, the qualified grade where no other is set.
  record->Cells().Delete();
  Grade(true, "$F$2", "$F$2");
  // Where both grades fall into one cell the alert's text wins, so row 4 shows 内控上 and not the
  // qualified text it also earned.
  EXPECT_EQ(Texts(*record, "F2:F4"), (std::vector<std::string>{"超差", "合格品", "内控上"}));
  EXPECT_EQ(record->Range("F3").Interior().ColorIndex(), xl::xlNone);
  dialog.Unload();

  // A target of two cells is left alone; without deviation text neither the target is touched.
  record->Cells().Delete();
  // Both cells hold a text beforehand, so any write to the two-cell target would show.
  record->Range("H1:H2").SetValue(vb::Variant("keep"));
  Grade(true, "$F$2", "$G$2", "$H$1:$H$2");
  EXPECT_EQ(Texts(*record, "H1:H2"), (std::vector<std::string>{"keep", "keep"}));
  dialog.Unload();
}

// Without a deviation the first internal-control record decides the target: its grade and its colour.
TEST_F(ValueClassTest, TheFirstInternalControlRecordGivesTheTargetItsGradeAndColour) {
  record->Activate();
  record->Range("B2:C3").SetValue(vb::Variant(1));
  // Row 2 has its alert first and a plain cell after it, so it gets both texts. Row 3 ends on its
  // alert and gets only the control text.
  record->Cells(2, 2).Interior().SetColor(kLowerControl);
  record->Cells(3, 3).Interior().SetColor(kUpperControl);
  dialog.Load();
  dialog.Text1.Text = Ref("垫片", "$B$2:$C$3");
  dialog.Text2.Text = Ref("垫片", "$H$1");
  dialog.Text3[0].Text = "$F$2";
  dialog.Text3[1].Text = "$G$2";
  const char* texts[] = {"合格品", "超差", "内控上", "内控下"};
  // The text boxes run in this order: qualified, deviation, upper control, lower control.
  for (int i = 0; i < 4; ++i) dialog.Text4[i].Text = texts[i];
  dialog.Check3.Value = forms::vbChecked;
  dialog.Check4.Value = forms::vbChecked;
  dialog.Command1.Value = true;
  EXPECT_EQ(Texts(*record, "F2:G3"), (std::vector<std::string>{"合格品", "内控下", "", "内控上"}));
  EXPECT_EQ(Fill("G2"), kLowerControl);
  EXPECT_EQ(Fill("G3"), kUpperControl);
  // Row 2 comes first, so its lower-control grade stands and the upper-control one of row 3 does
  // not replace it.
  EXPECT_EQ(Texts(*record, "H1"), std::vector<std::string>{"内控下"});
  EXPECT_EQ(Fill("H1"), kLowerControl);
}

// The grades are the person's texts: 0012, 1-2 and 3/4 stay those texts, 10 is the number 10.
TEST_F(ValueClassTest, TheGradesAreWrittenAsTheTextsThePersonTyped) {
  record->Activate();
  record->Range("B2:C4").SetValue(vb::Variant(1));
  record->Cells(2, 3).Interior().SetColor(kUpperDeviation);
  record->Cells(3, 2).Interior().SetColor(kUpperControl);
  record->Cells(4, 2).Interior().SetColor(kLowerControl);
  dialog.Load();
  dialog.Text1.Text = Ref("垫片", "$B$2:$C$5");
  dialog.Text2.Text = Ref("垫片", "$H$1");
  dialog.Text3[0].Text = "$F$2";
  dialog.Text3[1].Text = "$G$2";
  // Each text reaches a cell through its own record: row 2 takes 1-2 as a deviation, row 3 takes
  // 10, row 4 takes 3/4 and the plain row 5 takes 0012. As ordinary cell input 1-2 and 3/4 could
  // turn into dates and 0012 into 12.
  const char* texts[] = {"0012", "1-2", "10", "3/4"};
  for (int i = 0; i < 4; ++i) dialog.Text4[i].Text = texts[i];
  dialog.Check4.Value = forms::vbChecked;
  // Row 5 may be filled this late because the cells are read at the click, not on loading.
  record->Range("B5:C5").SetValue(vb::Variant(1));
  dialog.Command1.Value = true;
  // The type is put in front of the value because the text 10 and the number 10 would otherwise
  // read the same.
  auto kind = [&](const char* cell) {
    const vb::Variant v = record->Range(cell).Value();
    return (v.IsString() ? "text " : v.IsNumber() ? "number " : "other ") + vb::CStr(v);
  };
  EXPECT_EQ((std::vector<std::string>{kind("G2"), kind("G3"), kind("G4"), kind("F5"), kind("H1")}),
            (std::vector<std::string>{"text 1-2", "number 10", "text 3/4", "text 0012", "text 1-2"}));
}

// The lower grades: 超下内控 takes its own text and colour and lets the scan go on; 超下偏差 takes
// the deviation text and stops it. Without a deviation text a deviation gives no grade and no
// colour, and the target is not touched.
TEST_F(ValueClassTest, LowerGradesAndAnEmptyDeviationText) {
  // A 0 as colour means that no fill is expected at all, and the checks below then ask for xlNone.
  const struct {
    std::string deviation;
    std::vector<std::string> grades;  // F2:G3
    long g3Fill;
    std::string target;
    long targetFill;
  } cases[] = {
      {"超差", {"合格品", "内控下", "", "超差"}, kLowerDeviation, "超差", kLowerDeviation},
      {"", {"合格品", "内控下", "", ""}, 0, "keep", 0},
  };
  for (const auto& c : cases) {
    record->Cells().Delete();
    record->Activate();
    record->Range("B2:C3").SetValue(vb::Variant(1));
    record->Cells(2, 2).Interior().SetColor(kLowerControl);
    // The upper-control cell after this deviation must have no effect. That holds even when the
    // deviation text is empty: G3 stays blank instead of taking 内控上.
    record->Cells(3, 2).Interior().SetColor(kLowerDeviation);
    record->Cells(3, 3).Interior().SetColor(kUpperControl);
    record->Range("H1").SetValue(vb::Variant("keep"));
    dialog.Load();
    dialog.Text1.Text = Ref("垫片", "$B$2:$C$3");
    dialog.Text2.Text = Ref("垫片", "$H$1");
    dialog.Text3[0].Text = "$F$2";
    dialog.Text3[1].Text = "$G$2";
    const std::string texts[] = {"合格品", c.deviation, "内控上", "内控下"};
    for (int i = 0; i < 4; ++i) dialog.Text4[i].Text = texts[i];
    dialog.Check3.Value = forms::vbChecked;
    dialog.Check4.Value = forms::vbChecked;
    dialog.Command1.Value = true;
    EXPECT_EQ(Texts(*record, "F2:G3"), c.grades) << c.deviation;
    EXPECT_EQ(Fill("G2"), kLowerControl) << c.deviation;
    if (c.g3Fill != 0) {
      EXPECT_EQ(Fill("G3"), c.g3Fill);
    } else {
      EXPECT_EQ(record->Range("G3").Interior().ColorIndex(), xl::xlNone);
    }
    // A deviation outranks an earlier control alert: row 2 came first with 内控下, yet the target
    // takes 超差. With the deviation text empty, the target does not fall back to 内控下 either and
    // keeps its old text.
    EXPECT_EQ(Texts(*record, "H1"), std::vector<std::string>{c.target}) << c.deviation;
    if (c.targetFill != 0) {
      EXPECT_EQ(Fill("H1"), c.targetFill);
    } else {
      EXPECT_EQ(record->Range("H1").Interior().ColorIndex(), xl::xlNone);
    }
    EXPECT_FALSE(qor::State().EventsSuspended);
    dialog.Unload();
  }
}

TEST_F(ValueClassTest, WithoutAlertsAndQualifiedTextTheTargetReadsQualified) {
  record->Activate();
  record->Range("B2:C3").SetValue(vb::Variant(1));
  // One off from an alert colour is no alert, since colours have to match exactly.
  record->Cells(3, 3).Interior().SetColor(kLowerDeviation + 1);
  dialog.Load();
  dialog.Text1.Text = Ref("垫片", "$B$2:$C$3");
  dialog.Text2.Text = Ref("垫片", "$H$1");
  dialog.Text3[0].Text = "$F$2";
  dialog.Text3[1].Text = "$G$2";
  dialog.Text4[1].Text = "超差";
  dialog.Command1.Value = true;
  // No qualified text was entered, so the target falls back to the built-in word 合格, without a
  // fill.
  EXPECT_EQ(Texts(*record, "H1"), std::vector<std::string>{"合格"});
  EXPECT_EQ(record->Range("H1").Interior().ColorIndex(), xl::xlNone);
}

TEST_F(ValueClassTest, RefusalsComeBeforeAnyWrite) {
  struct Case {
    std::string activeSheet;
    std::function<void()> setUp;
    std::string hint;
  };
  // The case that deletes a row of colourset has to stay last, because nothing puts the row back
  // and every later case would meet that refusal.
  const std::vector<Case> cases = {
      {"项目明细规则", [] {}, "仅支持[项目明细规则]主键核校"},
      {"垫片", [&] { record->Range("C3:D3").Merge(); }, "不支持选择区域有合并单元格"},
      {"垫片", [&] { dialog.Text3[1].Text = ""; }, "单元格地址为空"},
      {"垫片", [&] { dialog.Text3[0].Text = "$F$2,$F$5"; }, "单元格只能选择一个区域"},
      {"物料", [] {}, "不支持基础数据表核校"},
      {"普通", [] {}, "仅支持[项目明细规则]主键核校"},
      {"垫片", [&] { Sql("DELETE FROM colourset WHERE 序号 = 1"); }, "未设置超差提示颜色"},
  };
  for (const Case& c : cases) {
    xl::Worksheet* active = record;
    if (c.activeSheet == "垫片") active = record;
    else if (c.activeSheet == "普通") active = sheet;
    else {
      // No sheet of this name exists yet, so one is added for the case and removed again at the
      // end of the round.
      active = &host.ActiveWorkbook()->AddWorksheet(nullptr, sheet);
      active->SetName(c.activeSheet);
    }
    record->Range("B2:D4").SetValue(vb::Variant(1));
    record->Cells(2, 3).Interior().SetColor(kUpperDeviation);
    // The x marks stand where the first grades would go, so they show whether anything was written
    // before the refusal.
    record->Range("F2:G4").SetValue(vb::Variant("x"));
    active->Activate();
    // Without the reset the dialog could work from the sheet kind found in the previous case.
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    dialog.Load();
    dialog.Text1.Text = Ref("垫片", "$B$2:$D$4");
    dialog.Text2.Text = Ref("垫片", "$H$1");
    dialog.Text3[0].Text = "$F$2";
    dialog.Text3[1].Text = "$G$2";
    dialog.Text4[1].Text = "超差";
    // The change comes after all fields are filled with valid values, so it is the only thing
    // wrong in its case.
    c.setUp();
    // The routine is called directly because loading on an ordinary sheet leaves 赋值 unticked, and
    // these checks belong to the value-class run.
    dialog.coloursavedata();
    EXPECT_EQ(Hint(), c.hint) << c.activeSheet;
    EXPECT_EQ(Texts(*record, "F2:G2"), (std::vector<std::string>{"x", "x"})) << c.hint;
    EXPECT_FALSE(qor::State().EventsSuspended);
    dialog.Unload();
    // Cells left merged would make the following cases fail on the merge check instead of their
    // own.
    record->Range("C3:D3").UnMerge();
    if (active != record && active != sheet) host.ActiveWorkbook()->RemoveSheet(*active);
  }
}

}  // namespace
