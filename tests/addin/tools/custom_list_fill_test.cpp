// The custom-list fill: the list lines, both fill orders over a block and from one cell, the refusals
// and the custom-list page.
#include <gtest/gtest.h>

#include <fstream>

#include "addin/tools/frm_input_customlist.h"
#include "platform/xl/model/custom_lists.h"
#include "platform/xl/model/form_controls.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

class CustomListFillTest : public qortest::ToolOnSheetTest {
 protected:
  CustomListFillTest() {
    std::ofstream(xl::CustomListFile()) << "1,2,3,4,5\n";
  }
  ~CustomListFillTest() override { dialog.Unload(); }

  // Opens the dialog, chooses list line and order, and picks the answer in the range prompt.
  void Fill(int line, const char* order, const std::string& picked) {
    dialog.Load();
    dialog.List2.ListIndex = line;
    dialog.Combo1.ListIndex = std::string(order) == "先列后行" ? 0 : 1;
    if (!picked.empty()) driver.QueueInput(picked);
    dialog.Command2.Value = true;
  }
  bool SheetEmpty() {
    xl::Area used;
    return !sheet->UsedArea(used);
  }

  static constexpr int kFiveItems = 11;  // the user's list, after the eleven built-in ones
  qor::Frm_input_CustomList dialog;
};

TEST_F(CustomListFillTest, ListsEveryHostListAndChoosesTheFirst) {
  dialog.Load();
  ASSERT_EQ(dialog.List2.ListCount(), 12);
  EXPECT_EQ(dialog.List2.List(0), "Sun,Mon,Tue,Wed,Thu,Fri,Sat");
  EXPECT_EQ(dialog.List2.List(kFiveItems), "1,2,3,4,5");
  EXPECT_EQ(dialog.List2.ListIndex(), 0);
  EXPECT_EQ(dialog.Combo1.Text(), "先列后行");
  EXPECT_EQ(dialog.Combo1.ListCount(), 2);
}

TEST_F(CustomListFillTest, FillsBlocksAndSingleCellsInEitherOrder) {
  const struct {
    int line;
    const char* order;
    std::string picked, shown;
    std::vector<std::string> rows;
  } cases[] = {
      {kFiveItems, "先列后行", "$B$2:$E$4", "B2:E4", {"1425", "2531", "3142"}},
      {kFiveItems, "先行后列", "B2:E4", "B2:E4", {"1234", "5123", "4512"}},
      {kFiveItems, "先列后行", "B2:B6", "B2:B7", {"1", "2", "3", "4", "5", ""}},
      {0, "先列后行", "C3", "C3:D10", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", ""}},
      {0, "先行后列", "C3", "C3:J4", {"SunMonTueWedThuFriSat", ""}},
      {kFiveItems, "先列后行", "C32767:C32769", "C32767:C32769", {"1", "2", "3"}},  // rows past 16 bits
  };
  for (const auto& c : cases) {
    sheet->Cells().Clear();
    Fill(c.line, c.order, c.picked);
    EXPECT_EQ(Rows(c.shown), c.rows) << c.order << " " << c.picked;
    EXPECT_TRUE(dialog.Visible());
  }
}

TEST_F(CustomListFillTest, RefusesSeveralAreasWholeRowsAndColumnsAndACancelledPrompt) {
  const struct {
    std::string picked;
    std::string timed;
    int style;
  } cases[] = {
      {"B2,D4", "该功能不支持对多区域进行操作", forms::vbCritical},
      {"C:C", "不要整行整列操作，选择目标区域即可！", forms::vbExclamation},
      {"3:4", "不要整行整列操作，选择目标区域即可！", forms::vbExclamation},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    const std::size_t timed = driver.TimedBoxes().size();
    Fill(kFiveItems, "先行后列", c.picked);
    EXPECT_TRUE(SheetEmpty()) << c.picked;
    EXPECT_TRUE(dialog.Visible()) << c.picked;
    EXPECT_EQ(dialog.List2.ListIndex(), kFiveItems);
    EXPECT_EQ(dialog.Combo1.Text(), "先行后列");
    if (c.timed.empty()) {
      EXPECT_EQ(driver.TimedBoxes().size(), timed);
      continue;
    }
    ASSERT_EQ(driver.TimedBoxes().size(), timed + 1) << c.picked;
    EXPECT_EQ(driver.TimedBoxes().back(), (forms::TimedBoxRequest{c.timed, "Morvel工具箱", c.style, 2000}));
  }
}

TEST_F(CustomListFillTest, ThePromptOffersTheSelectionOrNothingWhenADrawingObjectIsSelected) {
  sheet->Range("B2:C3").Select();
  Fill(kFiveItems, "先列后行", "A1:A2");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].prompt, "选择单元格");
  EXPECT_EQ(prompts[0].title, "在Excel中选取");
  EXPECT_EQ(prompts[0].defaultText, "$B$2:$C$3");
  EXPECT_EQ(prompts[0].type, 8);
  xl::CheckBoxes(*sheet).Add(0, 0, 20, 10).Select();
  Fill(kFiveItems, "先列后行", "D1:D2");
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1].defaultText, "");
  EXPECT_EQ(Rows("D1:D2"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(CustomListFillTest, AHostWithoutListsShowsAnEmptyListAndFillsNothing) {
  host.SetCustomListsKept(false);
  Fill(-1, "先列后行", "A1");
  EXPECT_EQ(dialog.List2.ListCount(), 0);
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"请选中待添加行再填充", "Morvel工具箱", forms::vbExclamation, 2000}));
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(SheetEmpty());
}

TEST_F(CustomListFillTest, EditingTheListsClosesTheDialogAndShowsTheHostsPage) {
  dialog.Load();
  dialog.Command1.Value = true;
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(driver.BuiltInDialogs(), std::vector<int>{xl::xlDialogCustomLists});
  EXPECT_EQ(driver.Lines().back(), "dialog 458");
}

}  // namespace
