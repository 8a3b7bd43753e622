// The split-cell fill: the pieces of each separator kind, the dialog's stored choices and key
// filter, the run's refusals, both layouts and what is kept in [cellsplit].
#include <gtest/gtest.h>

#include "addin/tools/frm_cell_splittofill.h"
#include "addin/tools/split_pieces.h"
#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/workbook.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

using qor::tools::SplitKind;

TEST(SplitPieces, EachKindCutsAsTheListSays) {
  const struct {
    std::string text;
    SplitKind kind;
    std::string parameter;
    std::vector<std::string> pieces;
  } cases[] = {
      {"张三 李四 王五", SplitKind::Blank, "", {"张三", "李四", "王五"}},
      {"a  b", SplitKind::Blank, "", {"a", "", "b"}},
      {"x\ny", SplitKind::LineFeed, "", {"x", "y"}},
      {"a;b；c", SplitKind::Semicolon, "", {"a", "b；c"}},
      {"abc123", SplitKind::TextAndDigits, "", {"abc", "123"}},
      {"a1b2", SplitKind::TextAndDigits, "", {"ab", "12"}},
      {"12:30", SplitKind::TextAndDigits, "", {":", "1230"}},
      {"9x0/:", SplitKind::TextAndDigits, "", {"x/:", "90"}},  // the ends of the digits and their neighbours
      {"号１2", SplitKind::TextAndDigits, "", {"号１", "2"}},  // full-width digits are text
      {"", SplitKind::TextAndDigits, "", {"", ""}},
      {"x--y----z", SplitKind::Other, "--", {"x", "y", "", "z"}},
      {"a - b", SplitKind::Other, " - ", {"a", "b"}},
      {"a-b", SplitKind::Other, "", {"a-b"}},
      {"abcdefgh", SplitKind::Width, "3", {"abc", "def", "gh"}},
      {"张三李四王", SplitKind::Width, "2", {"张三", "李四", "王"}},
      {"abc", SplitKind::Width, "99999999999", {"abc"}},
      {"abc", SplitKind::Width, "0", {}},
      {"abc", SplitKind::Width, "", {}},
      {"", SplitKind::Blank, "", {}},
      {"", SplitKind::Width, "2", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qor::tools::SplitPieces(c.text, c.kind, c.parameter), c.pieces) << c.text << " / " << c.parameter;
}

class SplitFillTest : public qortest::ToolOnSheetTest {
 protected:
  ~SplitFillTest() override { dialog.Unload(); }

  void Put(const std::string& cell, const std::string& text) { sheet->Range(cell).SetValue(vb::Variant(text)); }
  std::string Stored(const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "cellsplit", key, "(none)"));
  }
  // Loads the dialog on the source, chooses layout, kind and text, and answers the target prompt.
  void Run(const std::string& source, int layout, int kind, const std::string& text, const char* target) {
    sheet->Range(source).Select();
    dialog.Load();
    dialog.Combo1.ListIndex = layout;
    dialog.Combo2.ListIndex = kind;
    dialog.Text2.Text = text;
    if (target != nullptr) driver.QueueInput(target);
    dialog.Command1.Value = true;
  }
  std::vector<std::string> Timed() {
    std::vector<std::string> texts;
    for (const auto& box : driver.TimedBoxes()) texts.push_back(box.text);
    return texts;
  }

  qor::Frm_cell_splittofill dialog;
};

TEST_F(SplitFillTest, FirstUseShowsColumnsAndBlanksWithTheSelection) {
  sheet->Range("B2:B40").Select();
  dialog.Load();
  EXPECT_EQ(dialog.Combo1.Text(), "分割至多列");
  EXPECT_EQ(dialog.Combo2.Text(), "空格");
  EXPECT_EQ(dialog.Combo2.ListCount(), 6);
  EXPECT_EQ(dialog.Text2.Text(), "");
  EXPECT_FALSE(dialog.Text2.Enabled());
  EXPECT_EQ(dialog.Text1.Text(), "Sheet1!$B$2:$B$40");
}

TEST_F(SplitFillTest, TheKindDecidesTheTextBoxAndItsKeys) {
  dialog.Load();
  dialog.Combo2.ListIndex = 5;
  EXPECT_TRUE(dialog.Text2.Enabled());
  int key = 'a';
  dialog.Text2.KeyPress.Raise(key);
  EXPECT_EQ(key, 0);
  for (int passing : {int{'7'}, 8, 13}) {
    key = passing;
    dialog.Text2.KeyPress.Raise(key);
    EXPECT_EQ(key, passing);
  }
  dialog.Text2.Text = "12";
  dialog.Combo2.ListIndex = 4;
  EXPECT_EQ(dialog.Text2.Text(), "");
  key = '-';
  dialog.Text2.KeyPress.Raise(key);
  EXPECT_EQ(key, '-');
  dialog.Combo2.ListIndex = 1;
  EXPECT_FALSE(dialog.Text2.Enabled());
}

TEST_F(SplitFillTest, BothLayoutsWriteFromTheTargetAndTheChoicesAreKept) {
  const struct {
    int layout;
    std::vector<std::string> rows;  // C1:E3
  } cases[] = {
      {0, {"abX", "cde", ""}},
      {1, {"acX", "bd", "e"}},
  };
  for (const auto& c : cases) {
    sheet->Cells().Clear();
    Put("A1", "a;b");
    Put("A2", "c;d;e");
    Put("E1", "X");
    Run("A1:A2", c.layout, 2, "", "C1");
    EXPECT_EQ(Rows("C1:E3"), c.rows) << c.layout;
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_EQ(Stored("splitcombo"), std::to_string(c.layout) + "2");
  }
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].prompt, "粘贴至(选择单个单元格)");
  EXPECT_EQ(prompts[0].title, "分割单元格");

  // The next load shows what the last run kept.
  Put("A1", "x-y");
  Run("A1", 1, 4, " - ", "C5");
  dialog.Load();
  EXPECT_EQ(dialog.Combo1.Text(), "分割至多行");
  EXPECT_EQ(dialog.Combo2.Text(), "其它");
  EXPECT_EQ(dialog.Text2.Text(), "-");
  EXPECT_TRUE(dialog.Text2.Enabled());
}

TEST_F(SplitFillTest, OnlyTheUsedPartOfTheSourceCountsAndEmptyCellsKeepTheirOffset) {
  Put("A4", "1 2");
  Put("A6", "5 6");
  Put("C5", "kept");
  Run("A1:A10", 0, 0, "", "C4");
  EXPECT_EQ(Rows("C4:D6"), (std::vector<std::string>{"12", "kept", "56"}));
}

TEST_F(SplitFillTest, TextAndDigitsStoresItsDigitsAndAZeroWidthWritesNothing) {
  Put("A1", "abc123");
  Run("A1", 0, 3, "", "C1");
  EXPECT_EQ(sheet->Range("C1").Text(), "abc");
  EXPECT_EQ(sheet->Range("D1").Text(), "123");
  EXPECT_EQ(Stored("splitcombo"), "03");

  Put("A1", "abcdef");
  Run("A1", 0, 5, "0", "F1");
  EXPECT_EQ(sheet->Range("F1").Text(), "");
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(Stored("splitcombo"), "05");
}

TEST_F(SplitFillTest, RefusalsKeepTheDialogAndTheSettings) {
  Put("A1", "a b");
  Put("B1", "c d");
  const struct {
    std::string text1;
    const char* notice;
    int icon;
  } cases[] = {
      {"", "引用无效", 16},
      {"Gone!$A$1", "引用无效", 16},
      {"Sheet1!$A$1,Sheet1!$A$3", "该功能不支持对多区域进行操作", 16},
      {"Sheet1!$F$1:$F$9", "选择区无数据", 0},
      {"Sheet1!$A$1:$B$1", "要分割的数据必须是单列数据", 0},
  };
  for (const auto& c : cases) {
    dialog.Load();
    dialog.Text1.Text = c.text1;
    dialog.Command1.Value = true;
    ASSERT_FALSE(driver.TimedBoxes().empty()) << c.text1;
    EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{c.notice, "Morvel工具箱", c.icon, 2000}));
    EXPECT_TRUE(dialog.Visible()) << c.text1;
  }
  // A cancelled target: nothing written, nothing kept, the dialog back.
  dialog.Unload();
  Run("A1", 1, 0, "", nullptr);
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(Stored("splitcombo"), "(none)");
  EXPECT_EQ(sheet->Range("A2").Text(), "");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].prompt, "粘贴至(选择单个单元格)");
}

// A target on a protected sheet takes nothing: the refused cells are counted in a notice that gives
// the host's reason, the dialog stays with its choices, and they are not stored as those of a
// finished run.
TEST_F(SplitFillTest, RefusedWritesAreCountedAndTheDialogStays) {
  xl::Worksheet& locked = host.ActiveWorkbook()->AddWorksheet(nullptr, sheet);
  locked.SetName("Locked");
  locked.Protect("");
  sheet->Activate();
  Put("A1", "a b");
  Put("A2", "c d e");
  Run("A1:A2", 0, 0, "", "Locked!C1");
  EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{"有5个单元格无法写入：\r单元格或图表受保护", "Morvel工具箱", 16, 2000}));
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_EQ(locked.Range("C1").Text(), "");
  EXPECT_EQ(Stored("splitcombo"), "(none)");
}

TEST_F(SplitFillTest, TheSourcePickRefusesSeveralAreasAndACancel) {
  sheet->Range("A1:A3").Select();
  dialog.Load();
  driver.QueueInput("C1:C2,E1");
  dialog.Text1.Click.Raise();
  EXPECT_EQ(dialog.Text1.Text(), "Sheet1!$A$1:$A$3");
  EXPECT_EQ(Timed(), std::vector<std::string>{"该功能不支持对多区域进行操作"});
  dialog.Text1.Click.Raise();  // cancelled
  EXPECT_EQ(dialog.Text1.Text(), "Sheet1!$A$1:$A$3");
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "请选择单元格区域后再选择");
  driver.QueueInput("D2:D5");
  dialog.Text1.Click.Raise();
  EXPECT_EQ(dialog.Text1.Text(), "Sheet1!$D$2:$D$5");
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(prompts.back().title, "在Excel中选取");
}

}  // namespace
