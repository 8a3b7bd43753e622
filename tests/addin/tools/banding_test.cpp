// The banding dialog: the stored settings and how they come back, the interval box, the three modes
// on a range and the refusals in their order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_light_cellcol_color.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr long kBand = 16711808;

class BandingTest : public ::testing::Test {
 protected:
  BandingTest() {
    qor::State().HostApplication = &host;
    sheet = &host.Workbooks().Add().WorksheetAt(1);
  }
  ~BandingTest() override { qor::State().HostApplication = nullptr; }

  void Store(const char* key, const std::string& value) {
    qor::AccessIniFile("write", qor::SettingsFile(), "light_cellcol", key, value);
  }
  std::string Stored(const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "light_cellcol", key, "?"));
  }
  void Open(const std::string& selection) {
    sheet->Range(selection).Select();
    dialog.Load();
  }
  void Press(int index) { dialog.Command3[index].Value = true; }
  // Which boxes of both groups are ticked, in the order the flag string keeps them.
  std::string Ticks() {
    std::string s;
    for (int i = 0; i < 3; ++i) s += std::to_string(dialog.Check2[i].Value());
    for (int i = 0; i < 2; ++i) s += std::to_string(dialog.Check1[i].Value());
    return s;
  }
  // The cells of a column (or row) that show the band colour, "1" for each that does.
  std::string ShownDown(long col, long from, long to) {
    std::string s;
    for (long r = from; r <= to; ++r) s += xl::DisplayedFillColor(*sheet, r, col) == kBand ? '1' : '0';
    return s;
  }
  std::string ShownAcross(long row, long from, long to) {
    std::string s;
    for (long c = from; c <= to; ++c) s += xl::DisplayedFillColor(*sheet, row, c) == kBand ? '1' : '0';
    return s;
  }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Worksheet* sheet = nullptr;
  qor::Frm_light_cellcol_color dialog;
};

TEST_F(BandingTest, FirstOpeningTicksConditionalRowsAndClosingSavesEverything) {
  Open("B3:E10");
  EXPECT_EQ(dialog.Text3.Text(), "1");
  EXPECT_EQ(dialog.VScroll1.Value(), 99);
  EXPECT_EQ(Ticks(), "10010");
  EXPECT_EQ(dialog.Label4.Caption(), "间隔行数");
  EXPECT_EQ(dialog.Text2.BackColor(), kBand);
  EXPECT_EQ(dialog.Text1.Text(), "$B$3:$E$10");
  dialog.VScroll1.Value = 97;
  dialog.Check1[1].Value = forms::vbChecked;
  EXPECT_EQ(dialog.Label4.Caption(), "间隔列数");
  // The close box leaves the settings as they were (shown with nothing queued, the person closes
  // the window); 关闭 saves them.
  dialog.Show(forms::vbModal);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(Stored("icount"), "?");
  Open("B3:E10");
  dialog.VScroll1.Value = 97;
  dialog.Check1[1].Value = forms::vbChecked;
  Press(1);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(Stored("icount"), "3");
  EXPECT_EQ(Stored("optvalue"), "10001");
  EXPECT_EQ(Stored("colourvalue"), "16711808");
  EXPECT_TRUE(sheet->FormatConditionRules().empty());
}

TEST_F(BandingTest, StoredSettingsComeBackUntilTheFirstStepThatFails) {
  const struct {
    std::string icount, optvalue, colour;
    std::string text3, ticks, label4;
    bool text1;  // the selection's address reached the range box
  } cases[] = {
      {"3", "01101", "255", "3", "00101", "间隔列数", true},  // the last "1" of each group wins
      {" 7 rows", "00010", "255", "7", "00010", "间隔行数", true},
      // an interval the scroll bar cannot show is the default 1
      {"200", "01001", "255", "1", "01001", "间隔列数", true},
      {"-1", "01010", "255", "1", "01010", "间隔行数", true},
      {"abc", "01010", "255", "1", "01010", "间隔行数", true},
      {"2", "10x10", "255", "2", "10000", "间隔行数", false},
      {"2", "0100", "255", "2", "01000", "间隔行数", false},
  };
  for (const auto& c : cases) {
    Store("icount", c.icount);
    Store("optvalue", c.optvalue);
    Store("colourvalue", c.colour);
    Open("C2");
    EXPECT_EQ(dialog.Text3.Text(), c.text3) << c.icount << " " << c.optvalue;
    EXPECT_EQ(Ticks(), c.ticks) << c.optvalue;
    EXPECT_EQ(dialog.Label4.Caption(), c.label4) << c.optvalue;
    EXPECT_EQ(dialog.Text2.BackColor(), 255);
    EXPECT_EQ(dialog.Text1.Text(), c.text1 ? "$C$2" : "") << c.optvalue;
    dialog.Unload();
  }
}

TEST_F(BandingTest, TheIntervalFollowsTheScrollBarAndTakesOnlyDigitKeys) {
  Open("A1");
  dialog.VScroll1.Value = 100;
  EXPECT_EQ(dialog.Text3.Text(), "0");
  dialog.VScroll1.Value = 0;
  EXPECT_EQ(dialog.Text3.Text(), "100");
  for (const auto& [key, passes] : std::vector<std::pair<int, bool>>{
           {'7', true}, {'0', true}, {13, true}, {8, true}, {'a', false}, {'-', false}, {' ', false}}) {
    int ascii = key;
    dialog.Text3.KeyPress.Raise(ascii);
    EXPECT_EQ(ascii, passes ? key : 0) << key;
  }
  // The group boxes behave as option buttons: a click on the ticked one leaves it ticked.
  dialog.Check2[1].Value = forms::vbChecked;
  dialog.Check2[1].Value = forms::vbUnchecked;
  EXPECT_EQ(Ticks(), "01010");
  dialog.Unload();
}

TEST_F(BandingTest, TheThreeModesBandTheRange) {
  const struct {
    int mode;  // the option box ticked
    bool rows;
    int n;
    std::string formula;       // the one condition left on B3:E10, "" for none
    std::string down, across;  // column C rows 2…11 and row 3 columns A…F as shown
  } cases[] = {
      {0, true, 1, "=MOD(ROW()-3,2)+1<=1", "0111010100", "111110"},
      {0, false, 1, "=MOD(COLUMN()-2,2)+1<=1", "0010000000", "110100"},
      {0, true, 0, "=MOD(ROW()-3,1)+1<=1", "0111111110", "111110"},
      {1, true, 1, "", "0101010100", "111110"},
      {1, true, 0, "", "0111111110", "111110"},
      {1, false, 2, "", "0000000000", "110010"},
      {2, true, 1, "", "0000000000", "100000"},
  };
  for (const auto& c : cases) {
    sheet->Cells().Clear();
    sheet->FormatConditionRules().clear();
    // An old condition and an old fill inside the range, a fill outside it that always stays.
    sheet->Range("B4").FormatConditions().Add(xl::xlExpression, 0, "=TRUE").Interior().SetColor(kBand);
    sheet->Range("C4").Interior().SetColor(kBand);
    sheet->Range("A3").Interior().SetColor(kBand);
    Open("B3:E10");
    dialog.Check2[c.mode].Value = forms::vbChecked;
    dialog.Check1[c.rows ? 0 : 1].Value = forms::vbChecked;
    dialog.VScroll1.Value = 100 - c.n;
    Press(0);
    EXPECT_FALSE(dialog.Loaded()) << c.mode;
    EXPECT_EQ(ShownDown(3, 2, 11), c.down) << c.mode << c.rows << c.n;
    EXPECT_EQ(ShownAcross(3, 1, 6), c.across) << c.mode << c.rows << c.n;
    const xl::FormatConditions conditions = sheet->Range("B3:E10").FormatConditions();
    if (c.mode == 1) {
      // A direct fill leaves the conditions alone: B4's old one still shows.
      ASSERT_EQ(conditions.Count(), 1);
      EXPECT_EQ(conditions.Item(1).Formula1(), "=TRUE");
      EXPECT_EQ(ShownDown(2, 4, 4), "1");
    } else if (c.formula.empty()) {
      EXPECT_EQ(conditions.Count(), 0);
    } else {
      ASSERT_EQ(conditions.Count(), 1);
      EXPECT_EQ(conditions.Item(1).Formula1(), c.formula);
      EXPECT_EQ(conditions.Item(1).AppliesTo(), "$B$3:$E$10");
      EXPECT_EQ(conditions.Item(1).Interior().Color(), kBand);
    }
  }
}

TEST_F(BandingTest, WithNoBoxOfAGroupTickedTheBandsAreConditionalColumns) {
  Store("optvalue", "00000");
  Open("B3:E10");
  Press(0);
  EXPECT_EQ(sheet->Range("B3").FormatConditions().Item(1).Formula1(), "=MOD(COLUMN()-2,2)+1<=1");
  EXPECT_EQ(Stored("optvalue"), "00000");
}

TEST_F(BandingTest, RefusalsComeInOrderAndKeepTheDialogOpen) {
  sheet->Protect();
  Open("B3:E10");
  Press(0);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "当前工作表已保护");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "退出提示");
  EXPECT_EQ(Stored("optvalue"), "10010");  // saved before the refusal
  sheet->Unprotect();
  const struct {
    std::string text1, timed, message;
  } cases[] = {
      {"", "选择区域无效", ""},
      {"$B$3:$C$4,$E$1", "该功能不支持对多区域进行操作", ""},
      {"B3:?", "", "请选择单元格区域后再选择"},
  };
  for (const auto& c : cases) {
    const std::size_t timed = driver.TimedBoxes().size(), boxes = driver.MessageBoxes().size();
    dialog.Text1.Text = c.text1;
    Press(0);
    EXPECT_TRUE(dialog.Loaded()) << c.text1;
    if (!c.timed.empty()) {
      ASSERT_EQ(driver.TimedBoxes().size(), timed + 1);
      EXPECT_EQ(driver.TimedBoxes().back().text, c.timed);
      EXPECT_EQ(driver.TimedBoxes().back().title, "Morvel工具箱");
      EXPECT_EQ(driver.TimedBoxes().back().style, 0);
      EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2000);
      EXPECT_TRUE(dialog.Visible());
    } else {
      ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(driver.MessageBoxes().back().request.prompt, c.message);
      EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
    }
  }
  EXPECT_TRUE(sheet->FormatConditionRules().empty());
  dialog.Unload();
}

TEST_F(BandingTest, TheRangeBoxAsksWithoutADefaultAndKeepsItsTextOnCancel) {
  sheet->Range("A1").Select();
  std::vector<std::optional<std::string>> answers = {"C2:D4", std::nullopt, std::nullopt};
  std::vector<std::string> boxSeen;  // the range box's text at each question
  host.SetInputBoxHook([&](const xl::InputBoxRequest& request) -> std::optional<std::string> {
    EXPECT_EQ(request.type, 8);
    EXPECT_EQ(request.prompt, "请选择区域");
    EXPECT_EQ(request.title, "隔行/列换色");
    EXPECT_EQ(request.defaultText, "");
    EXPECT_FALSE(dialog.Visible());
    boxSeen.push_back(dialog.Text1.Text());
    std::optional<std::string> answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  driver.QueueFormActions("Frm_light_cellcol_color", "click Text1; click Text1; click Text1; click Command3(1)");
  dialog.Show(forms::vbModal);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  // The selection comes as its address; a picked range keeps its sheet.
  EXPECT_EQ(boxSeen, (std::vector<std::string>{"$A$1", "Sheet1!$C$2:$D$4", "Sheet1!$C$2:$D$4"}));
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "请选择单元格区域后再选择");
  EXPECT_FALSE(dialog.Loaded());
}

}  // namespace
