// The check-box tool: boxes laid over the selection's cells, numbered, captioned and linked as the
// dialog says; the tick pass; deleting; the "已选择" handler; the refusals; the ribbon's floating
// dialog.
#include <gtest/gtest.h>

#include "addin/frame/command_dispatch.h"
#include "addin/tools/frm_checktool.h"
#include "addin/tools/tool_calls.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/sheet_objects.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

using Kind = xl::FormControl::Kind;

// The dialog is loaded before each test body and unloaded in the destructor body, while the member
// and the base fixture's sheet still exist.
class CheckToolTest : public qortest::ToolOnSheetTest {
 protected:
  CheckToolTest() { dialog.Load(); }
  ~CheckToolTest() override { dialog.Unload(); }

  // "确定" on the selection of address, the prompt answered with caption.
  void Apply(const std::string& address, const std::string& caption = "") {
    // The selection comes first because the command works on whatever is selected at the click.
    // The caption is queued before the click, since the prompt is answered while the click is
    // still running.
    sheet->Range(address).Select();
    driver.QueueInput(caption);
    dialog.Command1.Value = true;
  }
  // The box sits at the cell's top-left corner, so its top-left cell is the given cell. It starts
  // without a link, and tests that need one set it themselves.
  xl::FormControlObject Put(Kind kind, const std::string& name, const std::string& cell) {
    const xl::Range at = sheet->Range(cell);
    const xl::FormControls boxes = kind == Kind::CheckBox ? xl::CheckBoxes(*sheet) : xl::OptionButtons(*sheet);
    const xl::FormControlObject box = boxes.Add(at.Left(), at.Top(), 20, 10);
    // The new-box numbering reads names, so each test fixes the name instead of keeping the one
    // Add gave.
    box.SetName(name);
    return box;
  }
  // Names come back in drawing order, so a box just added is the last entry.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const xl::DrawingObject& o : xl::DrawingObjects(*sheet)) names.push_back(o.shape->name);
    return names;
  }
  xl::FormControlObject Box(const std::string& name) {
    for (const xl::DrawingObject& o : xl::DrawingObjects(*sheet))
      if (o.shape->name == name) return o.AsControl();
    // Throwing names the absent box in the failure, where a default object would only fail in some
    // later check.
    throw std::runtime_error("no box " + name);
  }
  // The index follows the dialog: 0 is the print flag, 1 the cell link and 2 "已选择". Changing index
  // 2 also runs its handler, which ticks or unticks boxes at once.
  void Tick(int index, bool on) { dialog.Check1[index].Value = on ? forms::vbChecked : forms::vbUnchecked; }

  qor::Frm_CheckTool dialog;
};

TEST_F(CheckToolTest, BoxesAreNumberedOnFromTheHighestOfTheirKind) {
  // The next number is one above the highest, with gaps left open: 7 and 12 give 13. A fraction is
  // rounded first, so 12.5 becomes 12 and gives 13, while 13.5 becomes 14 and gives 15. A tail
  // that is no number counts as nothing, and neither does the other kind or a name with another
  // prefix.
  const struct {
    std::vector<std::pair<Kind, std::string>> present;
    std::string next;
  } cases[] = {
      {{{Kind::CheckBox, "复选框7"}, {Kind::CheckBox, "复选框12"}}, "复选框13"},
      {{{Kind::CheckBox, "复选框x"}}, "复选框1"},
      {{{Kind::CheckBox, "复选框12.5"}}, "复选框13"},  // halves to even
      {{{Kind::CheckBox, "复选框13.5"}}, "复选框15"},
      {{{Kind::OptionButton, "单选框20"}, {Kind::CheckBox, "Check Box 3"}}, "复选框1"},
  };
  for (const auto& c : cases) {
    // Boxes left from the previous case would raise the highest number, so every case starts from
    // none.
    sheet->Shapes().clear();
    for (const auto& [kind, name] : c.present) Put(kind, name, "A1");
    Apply("E5");
    EXPECT_EQ(Names().back(), c.next);
  }
}

TEST_F(CheckToolTest, AddsACaptionedLinkedBoxOverEveryCellInRowOrder) {
  // Two boxes stand outside the selection, yet the numbering counts them, so the six new ones run
  // from 13 to 18.
  Put(Kind::CheckBox, "复选框7", "A1");
  Put(Kind::CheckBox, "复选框12", "A2");
  // C3 gets a fill of its own, so the font check below shows that the colour is taken per cell and
  // is not one fixed value.
  sheet->Range("C3").Interior().SetColor(65535);
  sheet->Range("B2").SetValue(vb::Variant(std::string("x")));
  Apply("B2:C4", "OK");
  // Across first, then down: B3 is index 2 and therefore carries the name 复选框15.
  const char* cells[] = {"B2", "C2", "B3", "C3", "B4", "C4"};
  for (int i = 0; i < 6; ++i) {
    const xl::Range cell = sheet->Range(cells[i]);
    const xl::FormControlObject box = Box("复选框" + std::to_string(13 + i));
    EXPECT_EQ(box.TopLeftCell().Address(), cell.Address()) << cells[i];
    EXPECT_DOUBLE_EQ(box.Data().left, cell.Left());
    EXPECT_DOUBLE_EQ(box.Data().top, cell.Top());
    EXPECT_DOUBLE_EQ(box.Data().width, cell.Width() - 8);
    EXPECT_DOUBLE_EQ(box.Data().height, cell.Height());
    EXPECT_EQ(box.CharactersText(), "OK");
    EXPECT_EQ(box.LinkedCell(), cell.Address());
    EXPECT_TRUE(box.PrintObject());
    // The font takes the cell's fill colour, so the TRUE or FALSE that the link writes later
    // cannot be seen behind the box.
    EXPECT_EQ(cell.Font().Color(), cell.Interior().Color()) << cells[i];
    EXPECT_EQ(box.Value(), xl::xlOff);
  }
  EXPECT_EQ(sheet->Range("C3").Font().Color(), 65535);
  EXPECT_EQ(sheet->Range("B2").Text(), "x");  // linking writes nothing yet
  EXPECT_EQ(host.Selection().Address(), "$B$2:$C$4");
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_TRUE(dialog.Visible());
  // Six boxes share a single prompt; the caption is asked once per click.
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].prompt, "请输入复选框需要显示的文字：");
  EXPECT_EQ(prompts[0].title, "提示");
  EXPECT_EQ(prompts[0].type, 2);
}

TEST_F(CheckToolTest, PrintObjectGovernsThePrintFlagAndLinkedCellTheLinkAndTheHiddenText) {
  // The pair with both ticked is covered by the test above, so only the other three combinations
  // are listed.
  const struct {
    bool print, link;
  } cases[] = {{true, false}, {false, true}, {false, false}};
  for (const auto& c : cases) {
    sheet->Shapes().clear();
    // Clearing the cells also resets the font colour. Without it the last case would still find
    // the white that the linked case before it left in B2.
    sheet->Cells().Clear();
    Tick(0, c.print);
    Tick(1, c.link);
    Apply("B2", "False");  // typing the word False is taken as a cancel: no caption
    const xl::FormControlObject box = Box("复选框1");
    EXPECT_EQ(box.PrintObject(), c.print);
    EXPECT_EQ(box.LinkedCell(), c.link ? "$B$2" : "");
    // An unfilled cell reads as white, 16777215, so that is what the hidden text takes. Without a
    // link the font stays at 0.
    EXPECT_EQ(sheet->Range("B2").Font().Color(), c.link ? 16777215 : 0);
    EXPECT_EQ(box.CharactersText(), "");
  }
}

TEST_F(CheckToolTest, TickedBoxesAfterAddingAndOptionButtonsNumberedApartAndAlwaysLinked) {
  const xl::FormControlObject inside = Put(Kind::CheckBox, "复选框7", "A2");
  const xl::FormControlObject outside = Put(Kind::CheckBox, "复选框12", "D9");
  inside.SetLinkedCell("$A$2");
  // F1 holds no box, so the handler run by the tick below finds nothing to change. The ticks seen
  // later can then only come from the pass after adding.
  sheet->Range("F1").Select();
  Tick(2, true);
  // Manual mode is set just before the command, so the automatic mode checked below is the
  // command's own doing.
  host.SetCalculation(xl::xlCalculationManual);
  // The highest number is 12, from the box at D9, so the four new boxes become 13 to 16. The pass
  // that follows also ticks the old box at A2, which lies in the selection.
  Apply("A1:B2");
  EXPECT_EQ(Rows("A1:B2"), (std::vector<std::string>{"TRUETRUE", "TRUETRUE"}));
  EXPECT_EQ(Box("复选框13").Value(), xl::xlOn);
  EXPECT_EQ(inside.Value(), xl::xlOn);
  EXPECT_EQ(outside.Value(), xl::xlOff);
  EXPECT_EQ(host.Calculation(), xl::xlCalculationAutomatic);

  // Option buttons: choosing them unticks "已选择" (its handler unticks the selection's boxes).
  dialog.Option2[0].Value = true;
  EXPECT_EQ(dialog.Check1[2].Value(), forms::vbUnchecked);
  EXPECT_FALSE(dialog.Check1[2].Enabled());
  // A1:B2 is still selected from the last run, so the handler's untick reaches these boxes and
  // their links write FALSE into the cells.
  EXPECT_EQ(Rows("A1:B2"), (std::vector<std::string>{"FALSEFALSE", "FALSEFALSE"}));
  // Both options are turned off to show that option buttons ignore them: they are linked and
  // printed all the same.
  Tick(0, false);
  Tick(1, false);
  Apply("D1:E1", "是");
  for (const char* name : {"单选框1", "单选框2"}) {
    const xl::FormControlObject box = Box(name);
    EXPECT_EQ(box.LinkedCell(), box.TopLeftCell().Address()) << name;
    EXPECT_TRUE(box.PrintObject());
    EXPECT_EQ(box.CharactersText(), "是");
  }
  EXPECT_EQ(prompts.back().prompt, "请输入单选框需要显示的文字：");
  dialog.Option2[1].Value = true;
  EXPECT_TRUE(dialog.Check1[2].Enabled());
}

TEST_F(CheckToolTest, AddingRefusesWhatIsNoCellRangeAndReportsWhatTheHostRefuses) {
  const struct {
    std::function<void()> prepare;
    std::string message, title;
  } cases[] = {
      {[&] { Put(Kind::OptionButton, "单选框1", "A1").Select(); }, "请选择单元格！", "提示"},
      {[&] { sheet->Range("B:B").Select(); }, "不要整行整列操作，选择目标区域即可！", "提示"},
      {[&] { sheet->Range("1:2").Select(); }, "不要整行整列操作，选择目标区域即可！", "提示"},
      // A protected sheet is named, where the host's refusal would not say why.
      {[&] {
         sheet->Range("C3").Select();
         sheet->Protect();
       }, "工作表已保护,本命令不能执行！", "提示"},
      {[&] {
         // The box is made 8 narrower than its cell. A column this narrow leaves no positive
         // width, so the host refuses the Add.
         sheet->Range("C3").SetColumnWidth(0.5);
         sheet->Range("C3").Select();
       }, "CheckBoxes 类的 Add 方法无效", "Morvel工具箱"},
  };
  for (const auto& c : cases) {
    // The protected case would otherwise block the preparation of the case after it.
    sheet->Unprotect();
    sheet->Shapes().clear();
    // Prompts and messages pile up over the cases, so each case compares with the counts noted
    // here.
    const std::size_t asked = prompts.size(), boxes = driver.MessageBoxes().size();
    c.prepare();
    driver.QueueInput("x");
    dialog.Command1.Value = true;
    EXPECT_EQ(prompts.size(), asked + 1) << c.message;  // the prompt comes first
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1) << c.message;
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, c.message);
    EXPECT_EQ(driver.MessageBoxes().back().request.title, c.title);
    EXPECT_EQ(xl::CheckBoxes(*sheet).Count(), 0);
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_TRUE(dialog.Visible());
  }
}

// Only a table's header row refuses linked boxes: a table without one takes them on its first row.
TEST_F(CheckToolTest, ATableWithoutAHeaderRowTakesLinkedBoxesOnItsFirstRow) {
  xl::ListObjectData table;
  table.name = "表1";
  // Rows 2 to 4 of columns B and C, so the selected B2:C2 is the table's first row and holds data,
  // not headings.
  table.range = xl::Area{2, 2, 4, 3};
  table.headerRow = false;
  table.columns = {{2, "列1", ""}, {3, "列2", ""}};
  sheet->ListObjectList().push_back(table);
  Apply("B2:C2");
  EXPECT_EQ(Names(), (std::vector<std::string>{"复选框1", "复选框2"}));
  EXPECT_EQ(Box("复选框1").LinkedCell(), "$B$2");
}

TEST_F(CheckToolTest, DeletingClearsOnlyWhatTheBoxesInTheSelectionWroteIntoTheirCells) {
  const xl::FormControlObject linked = Put(Kind::CheckBox, "复选框1", "B2");
  linked.SetLinkedCell("$B$2");
  linked.SetValue(xl::xlOn);
  // This box has no link, so the text in C2 is not its work and must outlive it.
  Put(Kind::CheckBox, "复选框2", "C2");
  sheet->Range("C2").SetValue(vb::Variant(std::string("keep")));
  const xl::FormControlObject option = Put(Kind::OptionButton, "单选框1", "B3");
  option.SetLinkedCell("$B$3");
  // The state goes straight into the data, so the 1 in B3 comes from the next line and not from a
  // link writing it.
  option.Data().value = xl::xlOn;  // the chosen option's number is its own
  sheet->Range("B3").SetValue(vb::Variant(1.0));
  // A linked box never ticked over a person's name.
  Put(Kind::CheckBox, "复选框4", "C3").SetLinkedCell("$C$3");
  sheet->Range("C3").SetValue(vb::Variant(std::string("张三")));
  Put(Kind::CheckBox, "复选框3", "E5").SetLinkedCell("$E$5");
  dialog.Option1[1].Value = true;
  sheet->Range("B2:C3").Select();
  dialog.Command1.Value = true;
  // Boxes 1, 2 and 4 were in the selection. The option button is of the kind not chosen, and box 3
  // lies outside at E5.
  EXPECT_EQ(Names(), (std::vector<std::string>{"单选框1", "复选框3"}));
  // Row 2 is an emptied B2 followed by "keep"; row 3 is the option's 1 followed by the name, which
  // the never-ticked box did not write.
  EXPECT_EQ(Rows("B2:C3"), (std::vector<std::string>{"keep", "1张三"}));
  dialog.Option2[0].Value = true;
  dialog.Command1.Value = true;
  EXPECT_EQ(Names(), std::vector<std::string>{"复选框3"});
  EXPECT_EQ(sheet->Range("B3").Text(), "");
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(host.ScreenUpdating());

  // With a shape selected there are no cells to delete from, so the command refuses and the box
  // stays.
  Box("复选框3").Select();
  dialog.Command1.Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "请选择单元格！");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "提示");
  EXPECT_EQ(driver.MessageBoxes()[0].request.buttons, forms::vbInformation);
  EXPECT_EQ(Names(), std::vector<std::string>{"复选框3"});
}

TEST_F(CheckToolTest, TheTickBoxActsOnTheSelectionWhenAddingAndOnTheWholeSheetWhenDeleting) {
  const xl::FormControlObject inside = Put(Kind::CheckBox, "复选框1", "B2");
  const xl::FormControlObject outside = Put(Kind::CheckBox, "复选框2", "H9");
  outside.SetLinkedCell("$H$9");
  sheet->Range("A1:C3").Select();
  Tick(2, true);
  EXPECT_EQ(inside.Value(), xl::xlOn);
  EXPECT_EQ(outside.Value(), xl::xlOff);
  Tick(2, false);
  EXPECT_EQ(inside.Value(), xl::xlOff);
  // Switching to deleting widens the reach of the tick box: H9 is still outside the selection
  // A1:C3, yet now it follows.
  dialog.Option1[1].Value = true;
  Tick(2, true);
  EXPECT_EQ(outside.Value(), xl::xlOn);
  EXPECT_EQ(sheet->Range("H9").Text(), "TRUE");
  dialog.Option2[0].Value = true;  // unticks every check box of the sheet
  EXPECT_EQ(inside.Value(), xl::xlOff);
  EXPECT_EQ(sheet->Range("H9").Text(), "FALSE");
  EXPECT_EQ(host.Calculation(), xl::xlCalculationAutomatic);
  EXPECT_TRUE(host.ScreenUpdating());
}

TEST_F(CheckToolTest, TheRibbonShowsOneFloatingDialogOnTop) {
  qor::InstallToolCalls();
  // This is the shared instance that the ribbon command shows, not the fixture's own dialog. It
  // outlives the test, hence the Unload at the end.
  auto& shown = forms::DefaultInstance<qor::Frm_CheckTool>();
  qor::RunButtonCommand("Button4508");
  EXPECT_TRUE(shown.Visible());
  EXPECT_FALSE(shown.Modal());
  EXPECT_TRUE(shown.Topmost());
  EXPECT_EQ(shown.Caption(), "单/复选框工具");
  // One choice in each of its two frames: adding, check boxes.
  EXPECT_TRUE(shown.Option1[0].Value() && !shown.Option1[1].Value());
  EXPECT_TRUE(shown.Option2[1].Value() && !shown.Option2[0].Value());
  shown.Option1[1].Value = true;
  // Hiding keeps the form loaded, so the second run must show it with the changed choice and not
  // with the defaults.
  shown.Hide();
  qor::RunButtonCommand("Button4508");
  EXPECT_TRUE(shown.Visible());
  EXPECT_TRUE(shown.Option1[1].Value());  // the loaded one, as it was left
  shown.Unload();
}

}  // namespace
