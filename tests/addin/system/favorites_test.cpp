// The favourites window on the sheet 收藏夹: what each way of adding writes, and its warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/frame/command_dispatch.h"
#include "addin/system/form_favorites.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/system/system_fixture.h"

namespace {

namespace fs = std::filesystem;

// The tests add favourites through the window and compare the rows it writes to the sheet 收藏夹.
// AddWith opens the window the way the ribbon button does, playing the queued actions while it is
// up, so those actions normally end with the click that closes it. Tests that need to look at the
// window between actions show their own modeless instance and unload it themselves.
class FavoritesTest : public qortest::SystemTest {
 protected:
  // Button6101 with the person's actions on the window.
  void AddWith(const std::string& actions) {
    ASSERT_TRUE(driver.QueueFormActions("Form_favorites", actions));
    qor::RunButtonCommand("Button6101");
  }
  // Returns null when the sheet is missing, since a dynamic_cast of a null pointer gives null;
  // Rows() then returns an empty list.
  xl::Worksheet* Sheet() {
    xl::Sheet* sheet = host.ActiveWorkbook()->FindSheet("收藏夹");
    return dynamic_cast<xl::Worksheet*>(sheet);
  }
  // The rows of the sheet below the header, as "A|B|C".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    xl::Worksheet* sheet = Sheet();
    if (sheet == nullptr) return rows;
    // Reading stops at the first row whose title and path are both empty, so a row holding only a
    // group would end the list.
    for (long r = 2; !sheet->Cells(r, 2).Text().empty() || !sheet->Cells(r, 3).Text().empty(); ++r)
      rows.push_back(sheet->Cells(r, 1).Text() + "|" + sheet->Cells(r, 2).Text() + "|" + sheet->Cells(r, 3).Text());
    return rows;
  }
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }
  std::string Folder(const std::string& name) { return (machine.Root() / name).string(); }
};

TEST_F(FavoritesTest, AnEmptyTableGivesTheHeaderAndTheFirstAddWritesRowTwo) {
  AddWith("set Combo1 报告; set Text1 周报; set Text2 /docs/周报.xlsx; click Command2; click Command1");
  xl::Worksheet* sheet = Sheet();
  ASSERT_NE(sheet, nullptr);
  // The three header cells are joined without a separator: 分组, 标题, 路径.
  EXPECT_EQ(sheet->Cells(1, 1).Text() + sheet->Cells(1, 2).Text() + sheet->Cells(1, 3).Text(), "分组标题路径");
  EXPECT_EQ(Rows(), std::vector<std::string>{"报告|周报|/docs/周报.xlsx"});
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(FavoritesTest, StoredRowsAreLoadedAndTheirGroupsOffered) {
  Sql(LocalDatabase(), "INSERT INTO 收藏夹 VALUES ('报告', '月报', '/m.xlsx'), ('报告', '年报', '/y.xlsx'), ('Web', '站', 'http://a');");
  AddWith("click Command1");
  // The rows keep the order in which they were inserted, and opening and closing the window adds
  // none.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"报告|月报|/m.xlsx", "报告|年报|/y.xlsx", "Web|站|http://a"}));
}

TEST_F(FavoritesTest, WarningsShowInTheTargetBoxOnRed) {
  // This first run only puts the empty sheet into the workbook, so the warnings below are not
  // caused by a missing sheet.
  AddWith("click Command1");
  qor::Form_favorites window;
  // Modeless, so the call returns and the boxes can be read between one set of actions and the
  // next.
  window.Show(forms::vbModeless);
  // A path without a title is refused. The warning replaces the path in the box, so the path has
  // to be entered again.
  ASSERT_TRUE(driver.QueueFormActions("Form_favorites", "set Text2 /a.xlsx; click Command2"));
  EXPECT_EQ(window.Text2.Text(), "请选择文件/后再添加");
  EXPECT_EQ(window.Text2.BackColor(), 0x0000FF);
  EXPECT_TRUE(Rows().empty());
  // A cancelled file dialog, and a click on the title box that then opens it again.
  ASSERT_TRUE(driver.QueueFormActions("Form_favorites", "set Text2 \"\"; click Text1"));
  EXPECT_EQ(window.Text2.Text(), "没有选择文件");
  driver.QueuePick({"/x/lnk"});
  ASSERT_TRUE(driver.QueueFormActions("Form_favorites", "click Text1"));
  EXPECT_EQ(window.Text2.Text(), "请选择一个文件");
  EXPECT_TRUE(Rows().empty());
  window.Unload();
}

TEST_F(FavoritesTest, SeveralChosenFilesAreWrittenAtOnceAndTheLastCanBeAddedAgain) {
  const std::string dir = Folder("files");
  for (const char* name : {"a.xlsx", "b.docx", "README"}) Touch(fs::path(dir) / name);
  driver.QueuePick({dir + "/a.xlsx", dir + "/b.docx", dir + "/README"});
  AddWith("set Combo1 组; click Text2; click Command2; click Command1");
  // Choosing three files writes three rows at once and leaves the last one in the boxes, so the
  // click on Command2 adds README a second time. A title is the file name without its extension;
  // README has none and stays whole.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"组|a|" + dir + "/a.xlsx", "组|b|" + dir + "/b.docx",
                                              "组|README|" + dir + "/README", "组|README|" + dir + "/README"}));
}

TEST_F(FavoritesTest, AWholeFolderIsWalkedBreadthFirstWithoutDottedFoldersOrLinks) {
  const fs::path a = machine.Root() / "A";
  Touch(a / "a.xlsx");
  Touch(a / "B" / "b.docx");
  // The dot in the folder name is what excludes it, so c.pdf must not appear in the rows.
  Touch(a / "old.docs" / "c.pdf");
  // Points back at the folder being walked; following it would visit the same files again and
  // again.
  fs::create_directory_symlink(a, a / "loop");
  driver.QueuePick({a.string()});
  AddWith("click flie(2); click Command1");
  // The group of each row is the name of the folder that directly holds the file: A for a.xlsx, B
  // for b.docx.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A|a|" + (a / "a.xlsx").string(), "B|b|" + (a / "B" / "b.docx").string()}));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(FavoritesTest, AddWithoutTheSheetSaysSoInsteadOfWriting) {
  // The window over a workbook that has no sheet 收藏夹 (the table could not be shown).
  qor::Form_favorites window;
  // Shown directly and not through Button6101, so nothing has put the sheet into the workbook.
  window.Show(forms::vbModeless);
  ASSERT_TRUE(driver.QueueFormActions("Form_favorites", "set Text1 周报; set Text2 /a.xlsx; click Command2"));
  EXPECT_EQ(window.Text2.BackColor(), 0x0000FF);
  // Only checks that a message has replaced the path, without fixing its wording.
  EXPECT_NE(window.Text2.Text(), "/a.xlsx");
  // The refused add must not create the sheet either.
  EXPECT_EQ(Sheet(), nullptr);
  window.Unload();
}

}  // namespace
