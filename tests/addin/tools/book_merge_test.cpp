// The workbook merge: the listings of a folder, the merge into the active workbook and onto one
// sheet, and the files it leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_book_merges.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// Tests drive the dialog through its controls, as a person would. The dialog finds the workbooks
// through qor::State().HostApplication, so the fixture must publish its own host there before a
// test loads the dialog.
class BookMergeTest : public ::testing::Test {
 protected:
  BookMergeTest() {
    qor::State().HostApplication = &host;
    folder = machine.Root() / "books";
    fs::create_directories(folder / "sub");
  }
  // The shared state must not keep a pointer to host, which is destroyed right after this body
  // runs.
  ~BookMergeTest() override { qor::State().HostApplication = nullptr; }

  // A workbook file of sheets, each a header and rows of three columns.
  void WriteBook(const fs::path& file, const std::vector<std::pair<std::string, long>>& sheets) {
    // The number paired with each name is the sheet's last row, header included: {"Data", 4} gives
    // H1 to H3 on row 1 and Data2, Data3, Data4 below. A text thus tells which sheet and source
    // row a merged cell came from.
    xl::Workbook& book = host.Workbooks().Add();
    auto& first = book.WorksheetAt(1);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      // The new workbook's own first sheet takes the first entry; later ones go after the last
      // sheet, so the tab order is the order of the list.
      xl::Worksheet& ws = i == 0 ? first : book.AddWorksheet(nullptr, &book.SheetAt(book.SheetCount()));
      ws.SetName(sheets[i].first);
      for (long c = 1; c <= 3; ++c) ws.Cells(1, c).Type("H" + std::to_string(c), false);
      for (long r = 2; r <= sheets[i].second; ++r)
        for (long c = 1; c <= 3; ++c) ws.Cells(r, c).Type(sheets[i].first + std::to_string(r), false);
    }
    book.SaveAs(file);
    // Closed again, so the merge has to open the file from disk and the tests' workbook counts see
    // only the target.
    book.Close(false);
  }
  // The receiving workbook is saved in the very folder being merged. The listings expected below
  // leave it out.
  xl::Workbook& Target() {
    xl::Workbook& book = host.Workbooks().Add();
    book.SaveAs(folder / "target.xlsx");
    return book;
  }
  void Choose(const Texts& items) {
    // All items are marked first and moved by a single press, so List2 shows the order of List1,
    // not the order given here.
    for (const std::string& item : items) {
      const int at = dialog.List1.FindItem(item);
      EXPECT_GE(at, 0) << item;
      if (at >= 0) dialog.List1.SetSelected(at, true);
    }
    dialog.Command2[0].Value = true;
  }
  Texts SheetNames(xl::Workbook& book) {
    Texts names;
    for (const auto& s : book.Sheets()) names.push_back(s->Name());
    return names;
  }

  // Members are destroyed in reverse order: the dialog goes before the host, the driver scope
  // before its driver, and the temporary folder last.
  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  fs::path folder;
  qor::Frm_book_Merges dialog;
};

TEST_F(BookMergeTest, ListsFlatWithSubfoldersAndXlsAloneOnTickingSubfolders) {
  // The text file and the dot file must stay out of the listing, while B.XLS shows that the
  // extension's case does not matter.
  for (const char* name : {"a.xlsx", "B.XLS", "c.csv", "d.txt", ".h.xlsx", "sub/e.xlsm", "sub/f.csv"})
    std::ofstream(folder / name) << "x";
  // No folder is picked before Load, so the first listing comes from where the active workbook is
  // saved.
  Target();
  dialog.Load();
  EXPECT_EQ(dialog.List1.Items(), (Texts{"a.xlsx", "B.XLS", "c.csv"}));
  EXPECT_FALSE(dialog.Command1[2].Enabled());
  Choose({"a.xlsx"});
  EXPECT_TRUE(dialog.Command1[2].Enabled());
  driver.QueuePick({folder.string()});
  dialog.Check7.Value = forms::vbChecked;  // nothing listed yet for the subfolders: Text3 holds the folder
  EXPECT_EQ(dialog.List1.Items(), (Texts{"a.xlsx", "B.XLS", "sub/e.xlsm"}));
  // Ticking the box relists List1 but keeps what was already chosen.
  EXPECT_EQ(dialog.List2.Items(), Texts{"a.xlsx"});
  dialog.Text3.Click.Raise();
  EXPECT_EQ(dialog.Text3.Text(), folder.string());
  // Workbook files come first, those of the subfolder included, then the csv files in the same
  // folder order.
  EXPECT_EQ(dialog.List1.Items(), (Texts{"a.xlsx", "B.XLS", "sub/e.xlsm", "c.csv", "sub/f.csv"}));
  // The listing emptied List2 and left 合并 enabled; pressing it does nothing.
  EXPECT_TRUE(dialog.List2.Items().empty());
  EXPECT_TRUE(dialog.Command1[2].Enabled());
  dialog.Command1[2].Value = true;
  EXPECT_TRUE(dialog.Loaded());
  dialog.Unload();
}

TEST_F(BookMergeTest, IntoOneWorkbookNamesCopiesAndAppendsSameNamedSheets) {
  WriteBook(folder / "sub" / "a.xlsx", {{"Data", 4}});
  WriteBook(folder / "m.xlsx", {{"S1", 3}, {"S2", 3}, {"S3", 3}});
  WriteBook(folder / "z.xlsx", {{"Data", 3}});
  xl::Workbook& target = Target();
  dialog.Load();
  driver.QueuePick({folder.string()});
  dialog.Check7.Value = forms::vbChecked;
  dialog.Text3.Click.Raise();
  dialog.Check3.Value = forms::vbChecked;
  Choose({"sub/a.xlsx", "m.xlsx", "z.xlsx"});
  EXPECT_EQ(dialog.List2.Items(), (Texts{"m.xlsx", "z.xlsx", "sub/a.xlsx"}));
  dialog.Command1[2].Value = true;
  // The copies stand in reverse order of their making; the later Data of sub/a.xlsx is appended to
  // the copy of z.xlsx's Data under its new name.
  EXPECT_EQ(SheetNames(target), (Texts{"z.xlsx,Data", "m.xlsx,S3", "m.xlsx,S2", "m.xlsx,S1", "Sheet1"}));
  auto& data = target.WorksheetNamed("z.xlsx,Data");
  // The copy of z.xlsx's Data ends on row 3. Rows 2 to 4 of sub/a.xlsx follow on rows 4 to 6,
  // without a second header.
  EXPECT_EQ(data.Cells(3, 1).Text(), "Data3");
  EXPECT_EQ(data.Cells(4, 1).Text(), "Data2");
  EXPECT_EQ(data.Cells(6, 1).Text(), "Data4");
  EXPECT_EQ(driver.TimedBoxes().back().text, "工作薄合并完毕！");
  // The source workbooks opened for the merge are closed again.
  EXPECT_EQ(host.Workbooks().Count(), 1);
}

TEST_F(BookMergeTest, ASubfolderItemNamesItsCopyWithADash) {
  WriteBook(folder / "sub" / "a.xlsx", {{"Data", 2}});
  xl::Workbook& target = Target();
  dialog.Load();
  dialog.Text3.Text = folder.string();
  dialog.List1.AddItem("sub/a.xlsx");
  Choose({"sub/a.xlsx"});
  dialog.Command1[2].Value = true;
  // A sheet name cannot contain a slash, so the item's path separator has to be replaced.
  EXPECT_EQ(SheetNames(target), (Texts{"sub-a.xlsx,Data", "Sheet1"}));
}

TEST_F(BookMergeTest, SameNamedSheetsTakeRowsBelowTheirLastRowOrTheWholeSheet) {
  WriteBook(folder / "a.xlsx", {{"Full", 4}, {"Empty", 3}});
  for (long footer : {0L, 1L}) {
    xl::Workbook& target = host.Workbooks().Add();
    auto& full = target.WorksheetAt(1);
    full.SetName("Full");
    // The last row is marked in column B alone, so looking down column A would miss it.
    full.Cells(10, 2).Type("end", false);
    target.AddWorksheet(nullptr, &full).SetName("Empty");
    dialog.Load();
    dialog.Text3.Text = folder.string();
    dialog.Check3.Value = forms::vbChecked;
    // The list index is the number of footer rows in the target. With 0 the rows start at 11,
    // below "end"; with 1 they start at 10. The source's own last row, Full4, comes along in both
    // rounds.
    dialog.Combo2.ListIndex = static_cast<int>(footer);
    dialog.List1.Clear();
    dialog.List1.AddItem("a.xlsx");
    Choose({"a.xlsx"});
    dialog.Command1[2].Value = true;
    EXPECT_EQ(full.Cells(11 - footer, 1).Text(), "Full2") << footer;
    EXPECT_EQ(full.Cells(13 - footer, 1).Text(), "Full4") << footer;
    auto& empty = target.WorksheetNamed("Empty");
    // An empty sheet of the same name also receives the header, so the source rows keep their
    // numbers.
    EXPECT_EQ(empty.Cells(1, 1).Text(), "H1");
    EXPECT_EQ(empty.Cells(3, 1).Text(), "Empty3");
    target.Close(false);
  }
}

TEST_F(BookMergeTest, OntoOneSheetStacksBlocksWithALabelColumnAndValuesOnly) {
  WriteBook(folder / "a.xlsx", {{"Data", 4}});
  std::ofstream(folder / "b.csv") << "H1,H2,H3\nx2,y2,z2\nx3,y3,=1+2\nx4,y4,z4\n";
  for (bool valuesOnly : {false, true}) {
    xl::Workbook& target = Target();
    target.WorksheetAt(1).Cells(1, 1).Type("old", false);
    target.WorksheetAt(1).Cells(1, 1).Interior().SetColor(255);
    dialog.Load();
    Choose({"a.xlsx", "b.csv"});
    dialog.Combo3.ListIndex = 1;
    // The files are chosen on both sides of the mode switch; row 8 staying empty shows that each
    // is merged once.
    Choose({"a.xlsx", "b.csv"});
    if (valuesOnly) {
      dialog.Check4.Value = forms::vbUnchecked;
      dialog.Check1.Value = forms::vbUnchecked;
    }
    dialog.Command1[2].Value = true;
    auto& sheet = *host.ActiveWorksheet();
    // The result goes onto a new sheet placed before the old one, which becomes sheet 2.
    EXPECT_EQ(target.SheetCount(), 2);
    EXPECT_EQ(sheet.Cells(4, 1).Text(), "Data4");
    // a.xlsx fills rows 1 to 4 with its header; the csv loses its header, so its rows 2 to 4 land
    // on 5 to 7.
    EXPECT_EQ(sheet.Cells(5, 1).Text(), "x2");
    EXPECT_EQ(sheet.Cells(7, 1).Text(), "x4");
    EXPECT_EQ(sheet.Cells(8, 1).Text(), "");
    EXPECT_EQ(sheet.Cells(1, 7).Text(), "a.xlsx/Data");
    EXPECT_EQ(sheet.Cells(4, 7).Text(), "a.xlsx/Data");
    EXPECT_EQ(sheet.Cells(5, 7).Text(), "b.csv/b");
    EXPECT_EQ(sheet.Cells(7, 7).Text(), "b.csv/b");
    // Row 3 of the csv, with =1+2 in its third column, lands on row 6.
    EXPECT_EQ(sheet.Cells(6, 3).HasFormula(), !valuesOnly);
    if (valuesOnly) {
      // The earlier content of the whole workbook's other sheet is not touched; the receiving
      // sheet holds values only.
      EXPECT_EQ(target.WorksheetAt(2).Cells(1, 1).Interior().Color(), 255);
    }
    target.Close(false);
  }
}

TEST_F(BookMergeTest, FilesNamedLikeAnOpenWorkbookOrUnreadableAreNamedAndLeftAlone) {
  xl::Workbook& target = Target();
  target.WorksheetAt(1).Cells(1, 1).Type("unsaved", false);
  fs::create_directories(folder / "other");
  // Same name as the open target except for case and folder, which still counts as a clash.
  std::ofstream(folder / "other" / "TARGET.xlsx") << "not a workbook";
  std::ofstream(folder / "other" / "broken.xlsx") << "not a workbook";
  std::ofstream(folder / "other" / "old.xls") << "binary";
  dialog.Load();
  dialog.Text3.Text = folder.string();
  dialog.List1.Clear();
  for (const char* item : {"other/TARGET.xlsx", "other/broken.xlsx", "other/old.xls"}) dialog.List1.AddItem(item);
  Choose({"other/TARGET.xlsx", "other/broken.xlsx", "other/old.xls"});
  dialog.Command1[2].Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt,
            "以下文件未合并：\nother/TARGET.xlsx\nother/broken.xlsx\nother/old.xls");
  EXPECT_EQ(driver.TimedBoxes().back().text, "工作薄合并完毕！");
  ASSERT_EQ(host.Workbooks().Count(), 1);
  // The open target was neither reloaded nor closed on account of its namesake.
  EXPECT_EQ(target.WorksheetAt(1).Cells(1, 1).Text(), "unsaved");
  EXPECT_FALSE(target.Saved());
}

TEST_F(BookMergeTest, AChartSheetActiveAtLoadIsRefusedWithTheDialogPartlySetUp) {
  xl::Workbook& target = Target();
  target.AddChartSheet();
  dialog.Load();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "请选择一个工作表再进行合并");
  // Combo3 is filled before the sheet check and Combo1 after it, so the refusal leaves the second
  // one empty.
  EXPECT_EQ(dialog.Combo3.ListCount(), 2);
  EXPECT_EQ(dialog.Combo1.ListCount(), 0);
  dialog.Unload();
}

}  // namespace
