// The sheet merge: stacking chosen sheets with the sheet-name column, the keep options, and its
// refusals and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/tools/block_stack.h"
#include "addin/tools/frm_sheet_merges.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

class SheetMergeTest : public ::testing::Test {
 protected:
  SheetMergeTest() {
    qor::State().HostApplication = &host;
    book = &host.Workbooks().Add();
    // Three sheets with a title row; the third is wider and has a hidden row.
    const std::pair<const char*, long> sheets[] = {{"一", 3}, {"二", 3}, {"三", 4}};
    for (std::size_t i = 0; i < 3; ++i) {
      xl::Worksheet& ws = i == 0 ? book->WorksheetAt(1) : book->AddWorksheet(nullptr, &book->SheetAt(book->SheetCount()));
      ws.SetName(sheets[i].first);
      const long width = i == 2 ? 5 : 2;
      for (long c = 1; c <= width; ++c) ws.Cells(1, c).Type("T" + std::to_string(c), false);
      for (long r = 2; r <= sheets[i].second; ++r)
        for (long c = 1; c <= width; ++c)
          ws.Cells(r, c).Type(std::string(sheets[i].first) + std::to_string(r) + std::to_string(c), false);
      ws.Cells(2, 1).Interior().SetColor(255);
      ws.Cells(2, 2).Type("=1+1", false);
    }
    book->WorksheetNamed("三").Rows(3).SetHidden(true);
    book->WorksheetAt(1).Activate();
  }
  ~SheetMergeTest() override { qor::State().HostApplication = nullptr; }

  void ChooseAll() {
    dialog.Load();
    dialog.Command2[2].Value = true;
  }

  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
  qor::Frm_sheet_Merges dialog;
};

TEST_F(SheetMergeTest, DefaultsStackTheSheetsWithNamesBesideAndWiderSheetsKeepTheirCells) {
  ChooseAll();
  dialog.Command1[0].Value = true;
  EXPECT_EQ(driver.TimedBoxes().back().text, "工作表合并完毕！");
  xl::Worksheet& result = *host.ActiveWorksheet();
  EXPECT_EQ(book->SheetCount(), 4);
  const char* columnA[] = {"T1", "一21", "一31", "二21", "二31", "三21", "三31", "三41", ""};
  for (long r = 1; r <= 9; ++r) EXPECT_EQ(result.Cells(r, 1).Text(), columnA[r - 1]) << r;
  // Names two columns right of the data from row 2; the wider third sheet moves them right of its
  // own cells instead of being overwritten.
  EXPECT_EQ(result.Cells(1, 4).Text(), "");
  EXPECT_EQ(result.Cells(2, 4).Text(), "一");
  EXPECT_EQ(result.Cells(5, 4).Text(), "二");
  EXPECT_EQ(result.Cells(6, 4).Text(), "三24");
  EXPECT_EQ(result.Cells(6, 7).Text(), "三");
  EXPECT_EQ(result.Cells(8, 5).Text(), "三45");
  EXPECT_FALSE(book->WorksheetNamed("三").IsRowHidden(3));
  EXPECT_TRUE(result.Cells(2, 2).HasFormula());
  EXPECT_EQ(result.Cells(2, 1).Interior().Color(), 255);
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
}

TEST_F(SheetMergeTest, KeepBoxesDecideFormulasAndFormats) {
  const struct {
    bool formulas, formats;
    bool hasFormula, hasFill;
  } cases[] = {{true, true, true, true}, {false, true, false, true}, {true, false, true, false}, {false, false, false, false}};
  for (const auto& c : cases) {
    book->WorksheetNamed("一").Activate();
    dialog.Load();
    for (const char* name : {"一", "二", "三"}) dialog.List2.AddItem(name);
    dialog.Check2[1].Value = c.formulas ? forms::vbChecked : forms::vbUnchecked;
    dialog.Check2[2].Value = c.formats ? forms::vbChecked : forms::vbUnchecked;
    dialog.Command1[0].Value = true;
    xl::Worksheet& result = *host.ActiveWorksheet();
    // The first sheet's block at A1 and the second's below it alike.
    EXPECT_EQ(result.Cells(2, 2).HasFormula(), c.hasFormula) << c.formulas << c.formats;
    EXPECT_EQ(result.Cells(2, 1).Interior().Color() == 255, c.hasFill) << c.formulas << c.formats;
    EXPECT_EQ(result.Cells(4, 2).HasFormula(), c.hasFormula) << c.formulas << c.formats;
    EXPECT_EQ(result.Cells(4, 2).Text(), "2");
    EXPECT_EQ(result.Cells(4, 1).Interior().Color() == 255, c.hasFill) << c.formulas << c.formats;
    EXPECT_EQ(result.Cells(6, 7).Text(), "三");
  }
}

TEST_F(SheetMergeTest, MismatchFailureAndTheWorkbookPicker) {
  ChooseAll();
  dialog.Text1.Text = "/elsewhere/other.xlsx";
  dialog.Command1[0].Value = true;
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请选中other.xlsx工作薄再进行合并！");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "提示");
  EXPECT_EQ(book->SheetCount(), 3);
  // A listed sheet that is gone ends the merge with the host's text; the flags are back.
  dialog.Text1.Text = book->FullName();
  dialog.List2.AddItem("不存在");
  dialog.Command1[0].Value = true;
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt.rfind("工作表合并失败：", 0), 0u);
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_TRUE(dialog.Loaded());
  // "-" with a file the host cannot open: its text, and the dialog comes back on the active book.
  const auto broken = machine.Root() / "broken.xlsx";
  std::ofstream(broken) << "no workbook";
  driver.QueuePick({broken.string()});
  driver.QueueFormActions("Frm_sheet_Merges", "pick List1 二; click Command2(0)");
  dialog.Command3.Click.Raise();
  EXPECT_NE(driver.MessageBoxes().back().request.prompt.find("broken.xlsx"), std::string::npos);
  EXPECT_EQ(host.ActiveWorkbook(), book);
  EXPECT_FALSE(dialog.Loaded());
}

// A block placed below the rows before: one that ends on the sheet's last row is placed whole; one a
// row longer is refused whole, naming the source's rows, and nothing of it is written.
TEST(BlockStackTest, ABlockEndingOnTheLastRowFitsAndOneRowMoreIsRefusedWhole) {
  xl::Application host;
  xl::Workbook& book = host.Workbooks().Add();
  xl::Worksheet& source = book.WorksheetAt(1);
  xl::Worksheet& receiving = book.AddWorksheet();
  for (long r = 1; r <= 10; ++r) source.Cells(r, 1).Type("s" + std::to_string(r), false);
  qor::tools::PlacedCells merged;
  // rows 2 to 10 of the source: nine rows
  EXPECT_TRUE(qor::tools::PlaceBlock(source, receiving, false, xl::kMaxRows - 8, 1, 10, 1, true, merged));
  EXPECT_EQ(receiving.Cells(xl::kMaxRows, 1).Text(), "s10");
  receiving.Cells().ClearContents();
  try {
    qor::tools::PlaceBlock(source, receiving, false, xl::kMaxRows - 7, 1, 10, 1, true, merged);
    ADD_FAILURE() << "a block past the last row was placed";
  } catch (const qor::tools::BlockPastLastRow& stop) {
    EXPECT_EQ(qor::tools::PastLastRowText("b.xlsx/Data", stop),
              "b.xlsx/Data 第2至10行超出工作表最后一行，未合并；其后的数据均未合并");
  }
  EXPECT_EQ(receiving.Cells(xl::kMaxRows - 7, 1).Text(), "");
}

}  // namespace
