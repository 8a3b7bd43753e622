// The same/different cells dialog and the unique values dialog: row and cell modes, case, blanks,
// title rows, the stored options, the refusals, and the unique list.
#include <gtest/gtest.h>

#include "addin/tools/frm_cell_same.h"
#include "addin/tools/frm_cell_single.h"
#include "common/settings_file.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/shape.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

constexpr long kGreen = 8453888, kRed = 255, kNoFill = 16777215;

class CellMarkTest : public qortest::ToolOnSheetTest {
 protected:
  void Column(const std::string& first, const std::vector<std::string>& texts) {
    const xl::Range start = sheet->Range(first);
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (!texts[i].empty()) sheet->Cells(start.Row() + long(i), start.Column()).Type(texts[i], false);
  }
  // The cells of a block whose fill is the marking green, as "A1 B3".
  std::string Filled(const std::string& address) {
    std::string out;
    const xl::Area a = sheet->Range(address).FirstArea();
    for (long r = a.row1; r <= a.row2; ++r)
      for (long c = a.col1; c <= a.col2; ++c)
        if (sheet->Cells(r, c).Interior().Color() == kGreen) out += (out.empty() ? "" : " ") + sheet->Cells(r, c).Address(false, false);
    return out;
  }
  std::string Stored(const char* section, const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), section, key, "?"));
  }
  std::string LastTimed() const { return driver.TimedBoxes().empty() ? "" : driver.TimedBoxes().back().text; }
};

class SameCellsTest : public CellMarkTest {
 protected:
  void Open(const std::string& a, const std::string& b) {
    sheet->Range(a).Select();
    dialog.Load();
    dialog.Text1[1].Text = b.empty() ? "" : "Sheet1!" + sheet->Range(b).Address();
  }
  void Run() { dialog.Command2[0].Value = true; }
  qor::Frm_cell_same dialog;
};

TEST_F(SameCellsTest, DefaultsAndTheOptionsSavedByTheButtonsOnly) {
  Open("A1", "");
  EXPECT_EQ(dialog.Combo1.ListIndex(), 0);
  EXPECT_EQ(dialog.Combo2.ListIndex(), 0);
  EXPECT_EQ(dialog.Check5[0].Value(), forms::vbChecked);
  EXPECT_EQ(dialog.Check4[1].Value(), forms::vbUnchecked);
  EXPECT_EQ(dialog.Text5[0].BackColor(), kGreen);
  EXPECT_EQ(dialog.Text5[1].BackColor(), kRed);
  EXPECT_TRUE(dialog.Text5[0].Enabled());
  EXPECT_EQ(dialog.Text1[0].Text(), "Sheet1!$A$1");
  EXPECT_NE(dialog.Picture1.Picture().find("4013.bmp"), std::string::npos);
  dialog.Combo1.ListIndex = 1;
  EXPECT_FALSE(dialog.Check1.Enabled());
  EXPECT_NE(dialog.Picture1.Picture().find("4015.bmp"), std::string::npos);
  dialog.Check5[1].Value = forms::vbUnchecked;
  EXPECT_FALSE(dialog.Text5[1].Enabled());
  dialog.Unload();  // the close box stores nothing
  EXPECT_EQ(Stored("cellscheck", "checkvalue"), "?");
  dialog.Load();
  dialog.Combo1.ListIndex = 1;
  dialog.Check4[1].Value = forms::vbChecked;
  dialog.Command2[2].Value = true;  // 关闭 stores
  EXPECT_EQ(Stored("cellscheck", "checkvalue"), "0011110");
  EXPECT_EQ(Stored("cellscheck", "colourBackground"), "8453888");
}

TEST_F(SameCellsTest, RowModeMarksRowsFoundInBAndSparesTitlesAndBlankRows) {
  const struct {
    bool title;
    int find;
    std::string marked;
  } cases[] = {
      {false, 0, "A2 B2 A4 B4"},
      {true, 0, "A2 B2 A4 B4"},
      {false, 1, "A1 B1 A3 B3"},
      {true, 1, "A3 B3"},
  };
  for (const auto& c : cases) {
    sheet->Cells().Delete();
    // A: title, x|1, y|2, x|1, blank row; B: title2, x|1, blank row.
    Column("A1", {"名", "x", "y", "x", ""});
    Column("B1", {"值", "1", "2", "1", ""});
    sheet->Range("A5").SetValue(std::string(""));
    Column("D1", {"T", "X", ""});
    Column("E1", {"V", "1", ""});
    sheet->Range("A1:B1").Interior().SetColor(kRed);
    Open("A1:B5", "D1:E3");
    dialog.Check1.Value = c.title ? forms::vbChecked : forms::vbUnchecked;
    dialog.Combo2.ListIndex = c.find;
    Run();
    EXPECT_EQ(Filled("A1:B5"), c.marked) << c.title << c.find;
    if (c.title) {
      EXPECT_EQ(sheet->Range("A1").Interior().Color(), kRed);  // the title row keeps its colours
    }
    EXPECT_EQ(sheet->Range("A2").Font().Color() == kRed, c.marked.find("A2") != std::string::npos);
  }
}

// A blank row inside the used range of area A is never marked, whichever rows are looked for.
TEST_F(SameCellsTest, RowModeLeavesABlankRowInsideAreaAAlone) {
  const struct {
    int find;
    std::vector<std::string> b1, b2;  // area B: D1:E3
    std::string marked;
  } cases[] = {
      {1, {"z"}, {"9"}, "A1 B1 A3 B3"},
      {0, {"x", "", "q"}, {"1", "", "q"}, "A1 B1"},
  };
  for (const auto& c : cases) {
    sheet->Cells().Delete();
    // A: x|1, a blank row, y|2; the used range runs past the blank row.
    Column("A1", {"x", "", "y"});
    Column("B1", {"1", "", "2"});
    Column("D1", c.b1);
    Column("E1", c.b2);
    Open("A1:B3", "D1:E3");
    dialog.Combo2.ListIndex = c.find;
    Run();
    EXPECT_EQ(Filled("A1:B3"), c.marked) << c.find;
    EXPECT_NE(sheet->Range("A2").Font().Color(), kRed) << c.find;
  }
}

TEST_F(SameCellsTest, CellModeComparesTextsWithCaseOnlyWhenAsked) {
  const struct {
    bool matchCase;
    int find;
    std::string marked;
  } cases[] = {
      {false, 0, "A1 A2 A3"},
      {true, 0, "A1 A3"},
      {false, 1, "A4 A5"},
  };
  for (const auto& c : cases) {
    sheet->Cells().Delete();
    Column("A1", {"5", "ABC", "", "x ", "only", ""});
    Column("C1", {"'5", "abc", "x"});
    sheet->Range("A3").SetValue(vb::Variant::Error(2042));
    sheet->Range("C4").SetValue(std::string("#N/A"));
    Open("A1:A6", "C1:C4");
    dialog.Combo1.ListIndex = 1;
    dialog.Combo2.ListIndex = c.find;
    dialog.Check4[1].Value = c.matchCase ? forms::vbChecked : forms::vbUnchecked;
    Run();
    EXPECT_EQ(Filled("A1:A6"), c.marked) << c.matchCase << c.find;
  }
}

TEST_F(SameCellsTest, RefusalsAndClearingWithoutColours) {
  Column("A1", {"a", "b"});
  Column("C1", {"a", "z"});
  Column("D1", {"q", "r"});
  Open("A1:A2", "");
  Run();
  EXPECT_EQ(LastTimed(), "选择区域无效");
  dialog.Text1[1].Text = "Gone!$C$1:$C$2";
  Run();
  EXPECT_EQ(LastTimed(), "选择区域无效");
  dialog.Text1[1].Text = "Sheet1!$C$1,Sheet1!$C$2";
  Run();
  EXPECT_EQ(LastTimed(), "该功能不支持对多区域进行操作");
  dialog.Text1[1].Text = "Sheet1!$H$50:$H$60";
  Run();
  EXPECT_EQ(LastTimed(), "未找到任何匹配项");
  dialog.Text1[1].Text = "Sheet1!$C$1:$D$2";
  Run();
  EXPECT_EQ(LastTimed(), "两个区域的列的列数必须相等");

  // Both colour boxes off: earlier colours cleared, nothing coloured, a match counted.
  sheet->Range("A1:A2").Interior().SetColor(kRed);
  dialog.Text1[1].Text = "Sheet1!$C$1:$C$2";
  dialog.Check5[0].Value = forms::vbUnchecked;
  dialog.Check5[1].Value = forms::vbUnchecked;
  const std::size_t notices = driver.TimedBoxes().size();
  Run();
  EXPECT_EQ(sheet->Range("A1").Interior().Color(), kNoFill);
  EXPECT_EQ(sheet->Range("A2").Interior().Color(), kNoFill);
  EXPECT_EQ(driver.TimedBoxes().size(), notices);

  sheet->Protect("");
  Run();
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "当前工作表已保护");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "退出提示");
  EXPECT_EQ(Stored("cellscheck", "checkvalue"), "0000000");
}

// With a picture selected in place of cells there is no range to offer: the box stays empty, the
// cancel message is shown and nothing is asked.
TEST_F(SameCellsTest, APictureSelectedAsksNothing) {
  Open("A1", "");
  auto picture = std::make_shared<xl::Shape>();
  picture->name = "Picture 1";
  picture->width = picture->height = 20;
  sheet->Shapes().push_back(picture);
  ASSERT_TRUE(xl::SelectShape(*sheet, "Picture 1"));
  dialog.Text1[1].Click.Raise();
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(dialog.Text1[1].Text(), "");
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请选择单元格区域后再选择");
  EXPECT_TRUE(dialog.Visible());
}

// A box on another sheet that is protected: that sheet's protection is said (the sheet named), the
// dialog stays, and the marks of the earlier run stay as they were.
TEST_F(SameCellsTest, ABoxOnAnotherProtectedSheetIsANoticeNotAStop) {
  xl::Worksheet& locked = host.ActiveWorkbook()->AddWorksheet(nullptr, sheet);
  locked.SetName("Locked");
  for (xl::Worksheet* s : {sheet, &locked}) {
    s->Range("A1").Type("a", false);
    s->Range("A2").Type("b", false);
  }
  sheet->Activate();
  Open("A1:A2", "A1:A2");
  dialog.Text1[0].Text = "Locked!$A$1:$A$2";
  Run();  // the first run marks Locked's cells
  EXPECT_EQ(locked.Range("A1").Interior().Color(), kGreen);
  locked.Protect("");
  const std::size_t timed = driver.TimedBoxes().size();
  Run();
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "工作表【Locked】已保护");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "退出提示");
  EXPECT_EQ(driver.TimedBoxes().size(), timed);
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_EQ(locked.Range("A1").Interior().Color(), kGreen);
  EXPECT_EQ(locked.Range("A2").Interior().Color(), kGreen);
}

// The range boxes of both dialogs: a pick empties its box first and asks with the dialog's own
// prompt; several areas are refused with the dialog's own icon; a cancel leaves the box empty.
TEST_F(CellMarkTest, TheRangeBoxesOfBothDialogs) {
  qor::Frm_cell_same same;
  qor::Frm_cell_single single;
  const struct {
    forms::Form* form;
    forms::TextBox* box;
    std::string prompt;
    int icon;
  } cases[] = {
      {&same, &same.Text1[0], "选择单元格", 16},
      {&same, &same.Text1[1], "选择单元格", 16},
      {&single, &single.Text1[0], "选择一个单元格区域", 0},
      {&single, &single.Text1[1], "选择一个单元格区域", 0},
  };
  for (const auto& c : cases) {
    sheet->Range("A1:A2").Select();
    c.form->Load();
    c.box->Text = "Sheet1!$H$1";
    driver.QueueInput("C1:C2,E1");
    c.box->Click.Raise();
    EXPECT_EQ(c.box->Text(), "") << c.prompt;
    ASSERT_FALSE(driver.TimedBoxes().empty());
    EXPECT_EQ(driver.TimedBoxes().back(),
              (forms::TimedBoxRequest{"该功能不支持对多区域进行操作", "Morvel工具箱", c.icon, 2000}));
    EXPECT_EQ(prompts.back().prompt, c.prompt);
    EXPECT_EQ(prompts.back().title, "在Excel中选取");
    EXPECT_EQ(prompts.back().defaultText, "$A$1:$A$2");

    c.box->Text = "Sheet1!$H$1";
    const std::size_t boxes = driver.MessageBoxes().size();
    c.box->Click.Raise();  // nothing queued: cancelled
    EXPECT_EQ(c.box->Text(), "");
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请选择单元格区域后再选择");
    EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");

    driver.QueueInput("B2:B5");
    c.box->Click.Raise();
    EXPECT_EQ(c.box->Text(), "Sheet1!$B$2:$B$5");
    EXPECT_TRUE(c.form->Visible());
    c.form->Unload();
  }
}

// A colour swatch opens the colour picker only while its box is ticked.
TEST_F(CellMarkTest, ASwatchPicksOnlyWhileItsBoxIsTicked) {
  qor::Frm_cell_same same;
  qor::Frm_cell_single single;
  for (qor::tools::CellMarkDialog* dialog : {static_cast<qor::tools::CellMarkDialog*>(&same),
                                             static_cast<qor::tools::CellMarkDialog*>(&single)}) {
    dialog->Load();
    std::string error;
    ASSERT_TRUE(driver.Queue("pick #0000FF", &error)) << error;
    dialog->Check5[0].Value = forms::vbUnchecked;
    dialog->Text5[0].Click.Raise();
    EXPECT_TRUE(driver.HasQueued());
    EXPECT_EQ(dialog->Text5[0].BackColor(), kGreen);
    dialog->Check5[0].Value = forms::vbChecked;
    dialog->Text5[0].Click.Raise();
    EXPECT_FALSE(driver.HasQueued());
    EXPECT_EQ(dialog->Text5[0].BackColor(), vb::RGB(0, 0, 255));
    dialog->Unload();
  }
}

// A stored colour that is no colour (beyond the range of a colour, or no number) ends the load of
// either dialog there: box A stays empty, the swatches keep the default colours, and the buttons
// store those colours, never a negative or wrapped number.
TEST_F(CellMarkTest, AStoredValueThatIsNoColourEndsTheLoad) {
  qor::Frm_cell_same same;
  qor::Frm_cell_single single;
  const struct {
    qor::tools::CellMarkDialog* dialog;
    const char* section;
  } dialogs[] = {{&same, "cellscheck"}, {&single, "cellssingle"}};
  for (const auto& d : dialogs)
    for (const char* key : {"colourBackground", "colourfont"})
      for (const char* stored : {"99999999999999999999", "abc", "16777216", "-255", "255.5"}) {
        SCOPED_TRACE(std::string(d.section) + " " + key + "=" + stored);
        qor::AccessIniFile("delall", qor::SettingsFile(), d.section, "", "");
        qor::AccessIniFile("write", qor::SettingsFile(), d.section, key, stored);
        sheet->Range("A1:A2").Select();
        d.dialog->Load();
        EXPECT_EQ(d.dialog->Text1[0].Text(), "");  // the load ended before box A
        EXPECT_EQ(d.dialog->Text5[0].BackColor(), kGreen);
        EXPECT_EQ(d.dialog->Text5[1].BackColor(), kRed);
        d.dialog->Command2[2].Value = true;  // 关闭 stores the colours the swatches hold
        EXPECT_EQ(Stored(d.section, "colourBackground"), "8453888");
        EXPECT_EQ(Stored(d.section, "colourfont"), "255");
      }
  // A colour stored as written, and one read by its leading digits, load as they are.
  qor::AccessIniFile("write", qor::SettingsFile(), "cellscheck", "colourBackground", "16777215");
  qor::AccessIniFile("write", qor::SettingsFile(), "cellscheck", "colourfont", "0 black");
  same.Load();
  EXPECT_EQ(same.Text5[0].BackColor(), 16777215);
  EXPECT_EQ(same.Text5[1].BackColor(), 0);
  EXPECT_EQ(same.Text1[0].Text(), "Sheet1!$A$1:$A$2");
  same.Unload();
}

// Each mode of the same/different dialog shows its own illustration.
TEST_F(SameCellsTest, EachModeShowsItsIllustration) {
  const struct {
    int by, find;
    bool title;
    int bitmap;
  } cases[] = {
      {0, 0, true, 4011}, {0, 1, true, 4012}, {0, 0, false, 4013},
      {0, 1, false, 4014}, {1, 0, true, 4015}, {1, 1, false, 4016},
  };
  Open("A1", "");
  for (const auto& c : cases) {
    dialog.Combo1.ListIndex = 0;
    dialog.Check1.Value = c.title ? forms::vbChecked : forms::vbUnchecked;
    dialog.Combo1.ListIndex = c.by;
    dialog.Combo2.ListIndex = c.find;
    const std::string picture = dialog.Picture1.Picture();
    EXPECT_NE(picture.find("/" + std::to_string(c.bitmap) + ".bmp"), std::string::npos) << picture;
  }
}

class UniqueValuesTest : public CellMarkTest {
 protected:
  void Open(const std::string& filter) {
    sheet->Range(filter).Select();
    dialog.Load();
  }
  void Run() { dialog.Command2[0].Value = true; }
  qor::Frm_cell_single dialog;
};

TEST_F(UniqueValuesTest, OnceOrFirstOfEachMarkedAndListed) {
  const struct {
    int choice;
    std::string marked;
    std::vector<std::string> listed;
  } cases[] = {
      {0, "A2 A4", {"y", "z"}},
      {1, "A1 A2 A4", {"x", "y", "z"}},
  };
  for (const auto& c : cases) {
    sheet->Cells().Delete();
    Column("A1", {"x", "Y", "X", "z", ""});
    Open("A1:A5");
    EXPECT_EQ(dialog.Check1[0].Value(), forms::vbChecked);
    dialog.Check1[c.choice].Value = forms::vbChecked;
    EXPECT_NE(dialog.Check1[0].Value(), dialog.Check1[1].Value());
    dialog.Text1[1].Text = "Sheet1!$C$3:$D$3";
    Run();
    EXPECT_EQ(Filled("A1:A5"), c.marked);
    EXPECT_EQ(Rows("C3:C6"), (std::vector<std::string>{c.listed[0], c.listed[1], c.listed.size() > 2 ? c.listed[2] : "", ""}));
  }
  EXPECT_EQ(Stored("cellssingle", "checkvalue"), "01011");
}

TEST_F(UniqueValuesTest, RefusalsAndAListThatStopsAtTheLastRow) {
  Column("A1", {"x", "y"});
  Open("A1:A2");
  dialog.Text1[1].Text = "Sheet1!$C$1,Sheet1!$D$1";
  Run();
  EXPECT_EQ(LastTimed(), "该功能不支持对多区域进行输出");
  EXPECT_EQ(driver.TimedBoxes().back().style, 16);
  EXPECT_EQ(Filled("A1:A2"), "A1 A2");
  EXPECT_EQ(sheet->Range("C1").Text(), "");

  dialog.Text1[1].Text = "Sheet1!$C$1048576";
  Run();
  EXPECT_EQ(sheet->Range("C1048576").Text(), "x");

  dialog.Text1[1].Text = "";
  dialog.Text1[0].Text = "Sheet1!$F$1:$F$9";
  Run();
  EXPECT_EQ(LastTimed(), "未找到任何匹配项");
  dialog.Text1[0].Text = "";
  Run();
  EXPECT_EQ(LastTimed(), "选择区域无效");
}

// The output box on another, protected sheet: the marks of the run stay, the host's refusal is
// shown, and the dialog stays open.
TEST_F(UniqueValuesTest, AnOutputBoxOnAProtectedSheetIsANoticeNotAStop) {
  xl::Worksheet& locked = host.ActiveWorkbook()->AddWorksheet(nullptr, sheet);
  locked.SetName("Locked");
  locked.Protect("");
  sheet->Activate();
  Column("A1", {"x", "y"});
  Open("A1:A2");
  dialog.Text1[1].Text = "Locked!$C$1";
  host.SetScreenUpdating(false);
  Run();
  EXPECT_EQ(Filled("A1:A2"), "A1 A2");
  EXPECT_EQ(LastTimed(), "单元格或图表受保护");
  EXPECT_EQ(locked.Range("C1").Text(), "");
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_TRUE(host.ScreenUpdating());
}

}  // namespace
