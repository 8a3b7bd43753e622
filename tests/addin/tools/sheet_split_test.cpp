// The sheet split: categories by displayed text, the split into sheets and into workbook files, and
// the categories that cannot name a sheet or a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_sheet_split.h"
#include "platform/forms/script_driver.h"
#include "platform/system/shell.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

class SheetSplitTest : public ::testing::Test {
 protected:
  SheetSplitTest() {
    qor::State().HostApplication = &host;
    sys::SetShellRecording(true);
    sys::ClearRecordedShellCalls();
    book = &host.Workbooks().Add();
    sheet = &book->WorksheetAt(1);
    sheet->SetName("Data");
    const char* rows[][3] = {{"序号", "类别", "数量"}, {"1", "A", "10"}, {"2", "b", "20"},
                             {"3", "a", "=C3+1"}, {"4", "B", "40"}, {"5", "1.5", "50"}};
    for (long r = 0; r < 6; ++r)
      for (long c = 0; c < 3; ++c) sheet->Cells(r + 1, c + 1).Type(rows[r][c], false);
    sheet->Cells(6, 2).SetNumberFormat("0.00");
  }
  ~SheetSplitTest() override { qor::State().HostApplication = nullptr; }

  // Opens the dialog, chooses the category column and the given categories.
  qor::Frm_sheet_split& Open(const std::string& column, const std::vector<std::string>& chosen) {
    dialog.Load();
    Choose(dialog.Combo1, column);
    for (const std::string& item : chosen) {
      const int at = dialog.List1.FindItem(item);
      EXPECT_GE(at, 0) << item;
      if (at >= 0) dialog.List1.SetSelected(at, true);
    }
    dialog.Command2[0].Value = true;
    return dialog;
  }
  static void Choose(forms::ComboBox& combo, const std::string& text) {
    combo.ListIndex = combo.FindItem(text);
  }
  std::vector<std::string> Column(xl::Worksheet& ws, long col, long rows) {
    std::vector<std::string> out;
    for (long r = 1; r <= rows; ++r) out.push_back(ws.Cells(r, col).Text());
    return out;
  }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
  xl::Worksheet* sheet = nullptr;
  qor::Frm_sheet_split dialog;
};

using Texts = std::vector<std::string>;

TEST_F(SheetSplitTest, ListsDisplayedTextsOnceAndSplitsIntoSheetsAtTheEnd) {
  Open("B", {"A", "b"});
  EXPECT_EQ(dialog.List1.Items(), (Texts{"A", "b", "1.50"}));
  EXPECT_EQ(dialog.Combo1.Items(), (Texts{"A", "B", "C"}));
  dialog.Command1[0].Value = true;
  EXPECT_FALSE(dialog.Loaded());
  ASSERT_EQ(book->SheetCount(), 3);
  EXPECT_EQ(book->SheetAt(2).Name(), "A");
  EXPECT_EQ(book->SheetAt(3).Name(), "b");
  auto& a = book->WorksheetNamed("A");
  EXPECT_EQ(Column(a, 2, 4), (Texts{"类别", "A", "a", ""}));
  EXPECT_EQ(Column(a, 1, 3), (Texts{"序号", "1", "3"}));
  EXPECT_EQ(Column(book->WorksheetNamed("b"), 1, 3), (Texts{"序号", "2", "4"}));
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "工作表拆分完毕！");
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
}

TEST_F(SheetSplitTest, ARegionRightOfColumnAOffersItsOwnColumnsAndAppendKeepsRowsWithEmptyFirstCells) {
  // The data stand in C3:E8: the category column E is offered and splits.
  sheet->Cells().Delete();
  const char* rows[][3] = {{"名", "值", "类"}, {"", "1", "x"}, {"p", "2", "y"}, {"q", "3", "x"}};
  for (long r = 0; r < 4; ++r)
    for (long c = 0; c < 3; ++c)
      if (*rows[r][c]) sheet->Cells(r + 3, c + 3).Type(rows[r][c], false);
  Open("E", {"x"});
  EXPECT_EQ(dialog.Combo1.Items(), (Texts{"C", "D", "E"}));
  dialog.Command1[0].Value = true;
  auto& x = book->WorksheetNamed("x");
  EXPECT_EQ(Column(x, 2, 3), (Texts{"值", "1", "3"}));
  // Appending again ("是"): the row whose first cell is empty is not overwritten.
  driver.QueueAnswer(forms::vbYes, "追加数据");
  book->WorksheetNamed("Data").Activate();
  Open("E", {"x"});
  dialog.Command1[0].Value = true;
  EXPECT_EQ(Column(x, 2, 5), (Texts{"值", "1", "3", "1", "3"}));
  EXPECT_EQ(Column(x, 1, 5), (Texts{"名", "", "q", "", "q"}));
  // Refreshing ("否") empties the sheet first.
  driver.QueueAnswer(forms::vbNo, "追加数据");
  book->WorksheetNamed("Data").Activate();
  Open("E", {"x"});
  dialog.Command1[0].Value = true;
  EXPECT_EQ(Column(x, 2, 4), (Texts{"值", "1", "3", ""}));
}

TEST_F(SheetSplitTest, CategoriesThatCannotNameASheetOrFileAreNamedAndNothingLeavesTheFolder) {
  sheet->Cells(2, 2).Type("a/b", false);
  sheet->Cells(3, 2).Type("..", false);
  sheet->Cells(5, 2).Type("Data", false);
  const std::filesystem::path folder = machine.Root() / "out" / "deep";
  Open("B", {"a/b", "..", "Data", "a"});
  Choose(dialog.Combo4, "工作薄");
  dialog.Text1.Text = folder.string();
  dialog.Command1[0].Value = true;
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt,
            "以下分类不能用作工作表或文件名，未拆分：a/b、..");
  EXPECT_TRUE(std::filesystem::exists(folder / "Data.xlsx"));
  EXPECT_TRUE(std::filesystem::exists(folder / "a.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(folder / "...xlsx"));
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / ".xlsx"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
  ASSERT_EQ(sys::RecordedShellCalls().size(), 1u);
  // To sheets the source sheet's own name is refused as well.
  book->WorksheetNamed("Data").Activate();
  Open("B", {"Data"});
  dialog.Command1[0].Value = true;
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "以下分类不能用作工作表或文件名，未拆分：Data");
  EXPECT_EQ(book->SheetCount(), 1);
}

TEST_F(SheetSplitTest, WorkbookFilesKeepValuesOnlyOnRequestAndNoLeavesTheOldFileAlone) {
  const std::filesystem::path folder = machine.Root() / "books";
  Open("B", {"A", "b"});
  Choose(dialog.Combo4, "工作薄");
  dialog.Text1.Text = folder.string();
  dialog.Check1.Value = forms::vbUnchecked;
  dialog.Command1[0].Value = true;
  {
    xl::Workbook& a = host.Workbooks().Open(folder / "A.xlsx");
    ASSERT_EQ(a.SheetCount(), 2);
    auto& sheetA = a.WorksheetNamed("A");
    EXPECT_EQ(sheetA.Cells(3, 3).Text(), "11");  // the copied formula refers to the row above
    EXPECT_FALSE(sheetA.Cells(3, 3).HasFormula());
    a.Close(false);
  }
  const std::string before = qortest::FileBytes(folder / "b.xlsx");
  driver.QueueAnswer(forms::vbNo, "b.xlsx 重名");
  driver.QueueAnswer(forms::vbYes, "A.xlsx 重名");
  host.Workbooks().Item(1).Activate();
  Open("B", {"b", "A"});
  Choose(dialog.Combo4, "工作薄");
  dialog.Text1.Text = folder.string() + "/";
  dialog.Command1[0].Value = true;
  EXPECT_EQ(qortest::FileBytes(folder / "b.xlsx"), before);
  EXPECT_TRUE(host.Workbooks().Item(1).Name() == book->Name());
  EXPECT_EQ(host.Workbooks().Count(), 1);
}

TEST_F(SheetSplitTest, RefusalsKeepTheDialogOpen) {
  Open("B", {"A"});
  Choose(dialog.Combo4, "工作薄");
  dialog.Text1.Text = "";
  dialog.Command1[0].Value = true;
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请选择保存路径！");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "提示");
  // A folder path below a file cannot be made: the folder is named in the system's words, no
  // completion notice.
  const std::filesystem::path file = machine.Root() / "plain";
  std::ofstream(file) << "x";
  dialog.Text1.Text = (file / "sub").string();
  dialog.Command1[0].Value = true;
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "无法创建文件夹【" + (file / "sub").string() + "/】，请检查保存路径");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "Morvel工具箱");
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_EQ(std::filesystem::file_size(file), 1u);
  EXPECT_FALSE(qor::State().EventsSuspended);
  dialog.Unload();
}

}  // namespace
