// The one-click cell commands and the two direct fills, run through the ribbon's dispatcher on a
// sheet of a host the add-in is connected to.
#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_dispatch.h"
#include "addin/tools/tool_calls.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/events.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/window_scroll.h"
#include "tests/addin/tools/tool_on_sheet.h"
#include "tests/support/suspended_at_changes.h"

namespace {

// Each test drives the ribbon commands by their button identifiers and reads the outcome back from
// the sheet, the window and the script driver. A test first arranges cells, shapes or a table and
// makes a selection, then queues the answers a command will ask for, and only then clicks, because
// the command runs to its end inside the click. What the driver showed piles up over a test, so
// the box counts cover every click made so far. Refusals are checked twice over: by the notice
// shown and by the sheet left as it was.
class CellCommandsTest : public qortest::ToolOnSheetTest {
 protected:
  CellCommandsTest() { qor::InstallToolCalls(); }

  void Click(const char* button) { qor::RunButtonCommand(button); }
  void Select(const std::string& address) { sheet->Range(address).Select(); }
  // A drawn shape on the sheet, selected in place of cells when asked.
  void AddShape(const std::string& name, bool select = false) {
    auto shape = std::make_shared<xl::Shape>();
    shape->name = name;
    shape->width = shape->height = 20;
    sheet->Shapes().push_back(shape);
    // A failed assertion here returns from this helper only; the test that called it goes on.
    if (select) ASSERT_TRUE(xl::SelectShape(*sheet, name));
  }
  // Gathers the texts of every timed box since the test began, for tests that care only about the
  // wording or about there being none.
  std::vector<std::string> TimedTexts() {
    std::vector<std::string> texts;
    for (const auto& box : driver.TimedBoxes()) texts.push_back(box.text);
    return texts;
  }
};

// The format-only command runs first, while A2 still holds its formula. Run the other way round,
// the first check for a formula would fail, since Button4101 replaces it with its value.
TEST_F(CellCommandsTest, ConversionsTurnFormulasIntoValuesOrOnlyChangeTheFormat) {
  sheet->Range("A1").SetValue(vb::Variant(2L));
  sheet->Range("A2").SetFormula(vb::Variant(std::string("=A1*21")));
  sheet->Range("A1:A2").SetNumberFormat("0.00");
  Select("A1:A2");
  Click("Button4102");
  EXPECT_TRUE(sheet->Range("A2").HasFormula());
  EXPECT_EQ(sheet->Range("A2").NumberFormatLocal(), "@");
  EXPECT_EQ(sheet->Range("A1").Text(), "2");

  Click("Button4101");
  EXPECT_FALSE(sheet->Range("A2").HasFormula());
  // A1 holds 2, so =A1*21 leaves the number 42 behind once the formula is gone.
  EXPECT_EQ(sheet->Range("A2").Value(), vb::Variant(42.0));
  EXPECT_EQ(sheet->Range("A2").NumberFormat(), "General");
  EXPECT_FALSE(host.CutCopyMode());
  EXPECT_TRUE(TimedTexts().empty());
}

TEST_F(CellCommandsTest, ConversionsRefuseSeveralAreasAndChangeNothing) {
  sheet->Range("A1").SetFormula(vb::Variant(std::string("=1+1")));
  sheet->Range("C1").SetValue(vb::Variant(5L));
  for (const char* button : {"Button4101", "Button4102"}) {
    Select("A1,C1");
    Click(button);
    EXPECT_TRUE(sheet->Range("A1").HasFormula()) << button;
    EXPECT_EQ(sheet->Range("C1").NumberFormat(), "General") << button;
  }
  // One notice for each of the two buttons.
  ASSERT_EQ(driver.TimedBoxes().size(), 2u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"不能对多重选区使用此命令", "提示", 16, 2500}));
}

TEST_F(CellCommandsTest, AllBordersAreThinAndTheDiagonalsStay) {
  // The dashed diagonal is set beforehand so that a command touching every border of the range
  // would show.
  sheet->Range("B2:C3").Borders(xl::xlDiagonalUp).SetLineStyle(xl::xlDash);
  // A person's red edge takes the automatic colour with the others.
  sheet->Range("B2:C3").Borders(xl::xlEdgeLeft).SetColor(255);
  Select("B2:C3");
  Click("Button4104");
  // B2:C3 is two cells wide and two high, so both inside lines exist besides the four outer edges.
  for (int index : {xl::xlEdgeLeft, xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeRight, xl::xlInsideVertical,
                    xl::xlInsideHorizontal}) {
    EXPECT_EQ(sheet->Range("B2:C3").Borders(index).LineStyle(), xl::xlContinuous) << index;
    EXPECT_EQ(sheet->Range("B2:C3").Borders(index).Weight(), xl::xlThin) << index;
    EXPECT_EQ(sheet->Range("B2:C3").Borders(index).Color(), 0) << index;
  }
  EXPECT_EQ(sheet->Range("B2:C3").Borders(xl::xlDiagonalUp).LineStyle(), xl::xlDash);
  EXPECT_NE(sheet->Range("B2:C3").Borders(xl::xlDiagonalDown).LineStyle(), xl::xlContinuous);

  // One cell: its four edges; the inside lines it has not are passed over.
  Select("E5");
  Click("Button4104");
  EXPECT_EQ(sheet->Range("E5").Borders(xl::xlEdgeRight).LineStyle(), xl::xlContinuous);
  EXPECT_EQ(sheet->Range("E5").Borders(xl::xlEdgeTop).LineStyle(), xl::xlContinuous);
}

TEST_F(CellCommandsTest, TheActiveCellBecomesTheTopLeftCellFromEitherSide) {
  xl::Window window = host.ActiveWindow();
  const struct {
    // K20 is row 20, column 11. The first start lies above and to the left of it, the second below
    // and to the right, and the third has the row right already but is one column short, so the
    // window has to move forward, back and hardly at all.
    long scrollRow, scrollColumn;
  } starts[] = {{1, 1}, {300, 40}, {20, 10}};
  for (const auto& start : starts) {
    window.SetScrollRow(start.scrollRow);
    window.SetScrollColumn(start.scrollColumn);
    Select("K20");
    Click("Button4108");
    EXPECT_EQ(xl::VisibleRange(window).Cells(1, 1).Address(), "$K$20") << start.scrollRow;
    EXPECT_EQ(host.Selection().Address(), "$K$20");
  }
  // The scroll stops at the first row and column.
  xl::SmallScroll(window, -50, -50);
  // With K20 at the top left, going back fifty would lead to row -30 and column -39; both stop at
  // 1.
  EXPECT_EQ(window.ScrollRow(), 1);
  EXPECT_EQ(window.ScrollColumn(), 1);
}

TEST_F(CellCommandsTest, DeletingTheShapesAsksFirstAndKeepsTheComments) {
  AddShape("图片 1");
  AddShape("矩形 2");
  sheet->Range("B2").AddComment("note");
  Select("A1");

  // An answer is queued before each click because the question is asked and answered within it.
  // The refusal comes first, while there are still shapes to keep.
  driver.QueueAnswer(forms::vbNo);
  Click("Button438");
  // Two, although B2 carries a comment: the comment is not counted among the sheet's shapes.
  EXPECT_EQ(sheet->Shapes().size(), 2u);
  driver.QueueAnswer(forms::vbYes);
  Click("Button438");
  EXPECT_TRUE(sheet->Shapes().empty());
  EXPECT_TRUE(sheet->Range("B2").Comment().has_value());
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "将删除本工作表所用图片，确认删除吗?");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbYesNo);
}

TEST_F(CellCommandsTest, AProtectedSheetRefusesTheShapeDeletionWithoutAQuestion) {
  AddShape("图片 1");
  sheet->Protect();
  Click("Button438");
  EXPECT_EQ(sheet->Shapes().size(), 1u);
  // The single box is the refusal itself, so no question came before or after it.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "工作表已保护,不能执行命令！");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "提示");
}

TEST_F(CellCommandsTest, SequenceNumbersRunThroughTheAreasInTheOrderSelected) {
  // Numbers go across each row, then down, and carry on into the next area. In the first case
  // A1:B2 takes 1 to 4 and D1:D3 takes 5 to 7, so row 1 reads 1, 2, nothing, 5, which joins to
  // "125". In the second D1:D3 comes first with 1 to 3, and A1 starts at 4, giving "451".
  const struct {
    const char* selection;
    std::vector<std::string> rows;  // A1:D3
  } cases[] = {
      {"A1:B2,D1:D3", {"125", "346", "7"}},
      {"D1:D3,A1:B2", {"451", "672", "3"}},
  };
  for (const auto& c : cases) {
    sheet->Cells().Clear();
    // A formula inside the selection is overwritten like any other cell: B1 must show 2 or 5, not
    // 81.
    sheet->Range("B1").SetFormula(vb::Variant(std::string("=9*9")));
    Select(c.selection);
    qortest::SuspendedAtChanges changes(host);
    Click("Button4501");
    EXPECT_TRUE(changes.AllSuspended()) << changes.seen.size();
    EXPECT_EQ(Rows("A1:D3"), c.rows) << c.selection;
    // Events are held back during the writes and must be released afterwards; the state is shared,
    // so a leftover would carry into the next case.
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_TRUE(host.ScreenUpdating());
  }
  EXPECT_TRUE(TimedTexts().empty());
}

// A table's header cells keep their column's names and use up their numbers all the same: the cells
// after them go on counting as if the header had taken its number.
TEST_F(CellCommandsTest, SequenceNumbersPassATablesHeaderByAndCountItsCells) {
  // The header is B2:C2. For B1:C4, row 1 takes 1 and 2, the header uses up 3 and 4 unseen, and
  // the rows below show 5 to 8. For A2:C3, A2 takes 1, the header 2 and 3, and A3 goes on at 4.
  const struct {
    const char* selection;
    std::vector<std::string> rows;  // A1:C4
  } cases[] = {
      {"B2:B4", {"", "列1列2", "2", "3"}},
      {"B1:C4", {"12", "列1列2", "56", "78"}},
      {"A2:C3", {"", "1列1列2", "456", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    sheet->Cells().Clear();
    // The tables are kept in a list of their own; without emptying it, each case would add another
    // table over the same cells.
    sheet->ListObjectList().clear();
    xl::ListObjectData table;
    table.name = "表1";
    // Top row, left column, bottom row, right column: B2:C4 with its header in row 2.
    table.range = xl::Area{2, 2, 4, 3};
    table.columns = {{2, "列1", ""}, {3, "列2", ""}};
    sheet->ListObjectList().push_back(table);
    sheet->Range("B2").SetValue(vb::Variant("列1"));
    sheet->Range("C2").SetValue(vb::Variant("列2"));
    Select(c.selection);
    Click("Button4501");
    EXPECT_EQ(Rows("A1:C4"), c.rows);
  }
}

// A picture selected instead of cells: the sequence fill says so; the blank-cell fill has no address
// to offer and ends without a word, asking for nothing.
TEST_F(CellCommandsTest, ASelectedPictureIsNoFillArea) {
  AddShape("图片 1", true);
  Click("Button4501");
  EXPECT_EQ(TimedTexts(), std::vector<std::string>{"请选择填充区域"});
  EXPECT_EQ(driver.TimedBoxes()[0].style, forms::vbInformation);
  // These answers are bait. If the blank-cell fill did ask, it would get an area and a text, and
  // the sheet would no longer be empty at the end.
  driver.QueueInput("A1:B2");
  driver.QueueInput("/");
  Click("Button4504");
  EXPECT_TRUE(prompts.empty());
  // Still the one box from the sequence fill.
  EXPECT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_TRUE(driver.MessageBoxes().empty());
  xl::Area used;
  EXPECT_FALSE(sheet->UsedArea(used));
}

// The host's change events, one line each with the changed cells.
struct ChangeLog : xl::AppEvents {
  std::vector<std::string> changes;
  void SheetChange(xl::Worksheet&, const xl::Range& target) override { changes.push_back(target.Address(false, false)); }
};

TEST_F(CellCommandsTest, BlankCellsAloneTakeTheTextOneChangePerArea) {
  sheet->Range("B1").SetValue(vb::Variant(std::string("a")));
  // A formula giving empty text looks blank but is not, so B3 must keep it; the zero in D1 is
  // likewise content.
  sheet->Range("B3").SetFormula(vb::Variant(std::string("=\"\"")));
  sheet->Range("C2").SetFormula(vb::Variant(std::string("=B1&\"!\"")));
  sheet->Range("D1").SetValue(vb::Variant(0L));
  Select("B1");
  driver.QueueInput("B1:C4,D1:D2");
  driver.QueueInput("/");
  ChangeLog log;
  // The log joins after the cells are arranged, so it holds only the command's own changes.
  host.AddEventSink(&log);
  Click("Button4504");
  // The log is a local and the host outlives it, so it has to be taken out before the test
  // returns.
  host.RemoveEventSink(&log);
  EXPECT_EQ(Rows("B1:B4"), (std::vector<std::string>{"a", "/", "", "/"}));
  EXPECT_EQ(Rows("C1:C4"), (std::vector<std::string>{"/", "a!", "/", "/"}));
  EXPECT_TRUE(sheet->Range("B3").HasFormula());
  EXPECT_EQ(vb::CStr(sheet->Range("C2").Formula()), "=B1&\"!\"");
  EXPECT_EQ(Rows("D1:D2"), (std::vector<std::string>{"0", "/"}));
  // One change of each whole area, also of the area with a single blank.
  EXPECT_EQ(log.changes, (std::vector<std::string>{"B1:C4", "D1:D2"}));
  // Two answers were used, but this list holds only the request for the area, whose default is the
  // selected B1.
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].prompt, "请选择待筛选单元格区域");
  EXPECT_EQ(prompts[0].defaultText, "$B$1");
}

// A prompt with no queued answer counts as cancelled, so the first click stops at the area and the
// second at the text.
TEST_F(CellCommandsTest, ACancelledPromptWritesNothing) {
  Click("Button4504");  // the range prompt cancelled
  driver.QueueInput("C1:C2");
  Click("Button4504");  // the text prompt cancelled
  xl::Area used;
  EXPECT_FALSE(sheet->UsedArea(used));
}

}  // namespace
