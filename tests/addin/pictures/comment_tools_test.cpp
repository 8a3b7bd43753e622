// The comment manager's bulk tools and the batch picture comments: model format, the comment
// list sheet, range delete, batch text comments, and comments filled with pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/pictures/frm_comment_add.h"
#include "addin/pictures/frm_comment_set.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/pictures/picture_files.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

namespace fs = std::filesystem;

// Drives the comment manager and the picture comment form against a sheet model, with a driver
// that answers in place of a person. A test queues its answers, sets a control's Value or raises
// its event, then reads back the sheet, the messages shown and the host's state. Queued answers
// are taken in order, so they have to be in place before the command that asks for them. The
// fixture leaves the manager unloaded, and the derived picture fixture adds a picture folder and a
// second form that it loads itself.
class CommentToolsTest : public qortest::ToolOnSheetTest {
 protected:
  void Note(const std::string& cell, const std::string& text) { sheet->Range(cell).AddComment(text); }
  std::optional<xl::Comment> At(const std::string& cell) { return sheet->Range(cell).Comment(); }
  // Gives an empty string while no box has been shown, since back() on an empty list is undefined.
  // The boxes pile up over a whole test, so an older message can still be the last one.
  std::string LastMessage() const {
    return driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().request.prompt;
  }

  qor::Frm_Comment_set manager;
};

TEST_F(CommentToolsTest, ModelFormatGivesEveryCommentTheModelsSizeAndKeepsTexts) {
  Note("B2", "model");
  Note("C3", "line1\nline2");
  Note("D4", "other");
  sheet->Range("E5").Merge();
  // A comment on a merged area sits on its top-left cell, here E5, and has to take the model's
  // size like those on single cells.
  sheet->Range("E5:F6").Merge();
  Note("E5", "in merge");
  // CommentAt takes row, then column, so this is the data of B2. The odd sizes 222 and 111 can't
  // be mistaken for a size the comments already had.
  sheet->CommentAt(2, 2)->width = 222;
  sheet->CommentAt(2, 2)->height = 111;
  host.SetDisplayCommentIndicator(-1);
  manager.Load();
  driver.QueueInput("G9");
  // Setting Value to true runs the button's click, as in VB. G9 holds no comment, so this run is
  // refused, and C3 still at 108 wide shows that nothing was resized.
  manager.Command4.Value = true;
  EXPECT_EQ(LastMessage(), "单元格 G9 不包含一个批注");
  EXPECT_EQ(At("C3")->Shape().Width(), 108);

  driver.QueueInput("B2");
  manager.Command4.Value = true;
  for (const char* cell : {"B2", "C3", "D4", "E5"}) {
    EXPECT_EQ(At(cell)->Shape().Width(), 222) << cell;
    EXPECT_EQ(At(cell)->Shape().Height(), 111) << cell;
  }
  EXPECT_EQ(At("C3")->Text(), "line1\nline2");
  EXPECT_EQ(At("B2")->Text(), "model");
  // The indicator setting has to come out as it went in, with events, screen updating and the cut
  // mode back to normal, or the person would be left with a changed host.
  EXPECT_EQ(host.DisplayCommentIndicator(), -1);
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(host.ScreenUpdating());
  EXPECT_FALSE(host.CutCopyMode());
  EXPECT_EQ(host.Selection().Address(false, false), "B2");
}

TEST_F(CommentToolsTest, ModelFormatRefusesSheetsWithoutCommentsOrProtected) {
  manager.Load();
  manager.Command4.Value = true;
  // Both the first and the last box are read below, so there must be two for these to be separate
  // messages.
  ASSERT_GE(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "活动工作表没有包含批注的单元格");
  EXPECT_EQ(LastMessage(), "在未被保护的工作表中没有发现批注");
  EXPECT_TRUE(prompts.empty());
}

TEST_F(CommentToolsTest, CommentListGoesOnANewLastSheet) {
  manager.Load();
  manager.Command5.Value = true;
  EXPECT_EQ(LastMessage(), "当前表没有批注。");
  sheet->Range("B3").SetValue(5.0);
  Note("B3", "first");
  Note("A7", "second");
  Note("C9", "third");
  // With a second sheet behind the commented one, position 3 proves the list goes last in the
  // book. Placed right after the active sheet it would be at 2.
  host.ActiveWorkbook()->AddWorksheet(nullptr, sheet);
  sheet->Activate();
  manager.Command5.Value = true;
  xl::Workbook& book = *host.ActiveWorkbook();
  ASSERT_EQ(book.SheetCount(), 3);
  xl::Worksheet& list = book.WorksheetAt(3);
  EXPECT_EQ(host.ActiveWorksheet(), &list);
  // One heading row and three comments make four rows, over six columns.
  EXPECT_EQ(list.UsedRange().Address(false, false), "A1:F4");
  EXPECT_EQ(list.Range("A1").Text() + list.Range("F1").Text(), "工作表批注");
  // Columns B to F hold the address, row 3, column 2, the cell's value 5 and the comment's text.
  // B3 is both the first comment added and the topmost, so it comes first in either order.
  EXPECT_EQ(list.Range("B2").Text() + "|" + list.Range("C2").Text() + "|" + list.Range("D2").Text() + "|" +
                list.Range("E2").Text() + "|" + list.Range("F2").Text(),
            "B3|3|2|5|first");
  EXPECT_EQ(list.Range("F1").Interior().Color(), 16777164);
  EXPECT_EQ(list.Range("A2").Interior().Color(), 16777215);
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(CommentToolsTest, BatchTextCommentsAndRangeDelete) {
  // Fills D10 to D14 with t0, t1, 2, t3 and t4. D12 is then cleared, which makes it the empty
  // content cell in the middle of the range.
  for (int i = 0; i < 5; ++i) sheet->Cells(10 + i, 4).SetValue(std::string(i == 2 ? "" : "t") + std::to_string(i));
  sheet->Range("D12").ClearContents();
  Note("B4", "kept");
  manager.Load();
  // Five target cells against four content cells are refused before anything is written, so B2
  // stays without a comment.
  driver.QueueInput("B2:B6");
  driver.QueueInput("D10:D13");
  manager.Command6.Value = true;
  EXPECT_EQ(LastMessage(), "添加区域请保持一致.");
  EXPECT_FALSE(At("B2").has_value());
  driver.QueueInput("B2:C6");
  manager.Command6.Value = true;
  EXPECT_EQ(LastMessage(), "只能对一列进行操作.");

  driver.QueueInput("B2:B6");
  // The two ranges pair up by position: B2 takes D10, B6 takes D14, and B4 meets the empty D12.
  driver.QueueInput("D10:D14");
  manager.Command6.Value = true;
  EXPECT_EQ(At("B2")->Text(), "t0");
  EXPECT_EQ(At("B6")->Text(), "t4");
  EXPECT_EQ(At("B4")->Text(), "kept");  // an empty content cell keeps the comment

  // The range delete on the options page.
  driver.QueueInput("B2:B5");
  manager.Command2.Value = true;
  EXPECT_FALSE(At("B2").has_value());
  EXPECT_TRUE(At("B6").has_value());
  // B6 is the one commented cell outside B2:B5, so the count and the list of cells must both have
  // been refreshed after the delete.
  EXPECT_EQ(manager.Label2[1].Caption(), "当前表共1条批注");
  EXPECT_EQ(manager.Label2[2].Caption(), "条批注，单元格:B6");
}

class PictureCommentsTest : public CommentToolsTest {
 protected:
  PictureCommentsTest() {
    folder = machine.Root() / "pics";
    fs::create_directories(folder);
    // The selection has to be made before Load, because the form takes its starting reference from
    // it.
    sheet->Range("A1").Select();
    dialog.Load();
  }
  void PickFolder(const fs::path& dir) {
    driver.QueuePick({dir.string()});
    dialog.Text2.Click.Raise();
  }
  void Add() { dialog.Command3.Value = true; }

  fs::path folder;
  qor::Frm_Comment_ADD dialog;
};

TEST_F(PictureCommentsTest, CellsNamingPicturesGetPictureComments) {
  qortest::DrawPicture(folder / "a.jpg");
  // This picture really exists one folder up, so A4 staying without a comment means that a name
  // leading out of the folder is refused, not that the file was missing.
  qortest::DrawPicture(folder.parent_path() / "x.jpg");
  std::ofstream(folder / "broken.png") << "no picture";
  sheet->Range("A2").SetValue(std::string("a.jpg"));
  sheet->Range("A3").SetValue(std::string("a"));
  sheet->Range("A4").SetValue(std::string("../x.jpg"));
  sheet->Range("A5").SetValue(std::string("missing.jpg"));
  Note("A2", "old text");
  Note("A5", "stays");
  EXPECT_EQ(dialog.Text1.Text(), "Sheet1!$A$1");
  EXPECT_EQ(dialog.Combo1.Text(), "150");
  // Runs before a folder has been picked, which gives the error notice instead of comments.
  Add();
  EXPECT_EQ(driver.TimedBoxes().back().text, "引用无效");
  EXPECT_EQ(driver.TimedBoxes().back().style, 16);

  driver.QueueInput("A2:A5");
  dialog.Text1.Click.Raise();
  EXPECT_EQ(dialog.Text1.Text(), "Sheet1!$A$2:$A$5");
  PickFolder(folder);
  EXPECT_EQ(dialog.Text2.Text(), folder.string() + "/");
  Add();
  EXPECT_EQ(dialog.Label5.Caption(), "添加成功");
  const xl::CommentData& made = *sheet->CommentAt(2, 1);
  // The old text of A2 gives way to a single space, leaving the picture as the comment's content.
  EXPECT_EQ(made.text, " ");
  EXPECT_EQ(made.width, 150);
  EXPECT_EQ(made.height, 150);
  EXPECT_EQ(made.fillExtension, "jpeg");
  EXPECT_FALSE(made.fillPicture.empty());
  EXPECT_FALSE(At("A3").has_value());
  EXPECT_FALSE(At("A4").has_value());
  EXPECT_EQ(At("A5")->Text(), "stays");

  // The sizes: 225 high, 100 wide; letters typed into them are dropped.
  dialog.Combo1.ListIndex = 5;
  dialog.Combo2.ListIndex = 0;
  int key = 'x';
  // The key code goes in by reference, and a handler that sets it to 0 swallows the keystroke.
  dialog.Combo1.KeyPress.Raise(key);
  EXPECT_EQ(key, 0);
  Add();
  // The range is still A2:A5, so this second run also shows that an existing picture comment takes
  // the new size.
  EXPECT_EQ(sheet->CommentAt(2, 1)->height, 225);
  EXPECT_EQ(sheet->CommentAt(2, 1)->width, 100);

  // A file that is no picture leaves its cell alone, the run goes on, and the file is named.
  sheet->Range("A6").SetValue(std::string("broken.png"));
  sheet->Range("A7").SetValue(std::string("a.jpg"));
  Note("A6", "mine");
  driver.QueueInput("A6:A7");
  dialog.Text1.Click.Raise();
  Add();
  EXPECT_EQ(LastMessage(), "以下图片文件无法读取，未添加批注：\nA6：broken.png");
  EXPECT_EQ(At("A6")->Text(), "mine");
  EXPECT_EQ(sheet->CommentAt(7, 1)->fillExtension, "jpeg");
  EXPECT_TRUE(dialog.Loaded());
}

TEST_F(PictureCommentsTest, ATextTheHostCannotResolveOrAnEmptySizeChangesNothing) {
  qortest::DrawPicture(folder / "a.jpg");
  sheet->Range("A2").SetValue(std::string("a.jpg"));
  PickFolder(folder);
  // The first case joins a good area with one on a sheet that does not exist. A2 must stay empty
  // all the same, so the whole reference has to resolve before the first comment is written.
  const struct {
    std::string areas, height;
  } cases[] = {{"Sheet1!$A$2,Gone!$A$1", "150"}, {"Sheet1!$A$2", ""}};
  for (const auto& c : cases) {
    dialog.Text1.Text = c.areas;
    dialog.Combo1.Text = c.height;
    Add();
    EXPECT_NE(LastMessage().find("批注未能全部添加"), std::string::npos) << c.areas;
    EXPECT_FALSE(At("A2").has_value()) << c.areas;
    EXPECT_EQ(dialog.Label5.Caption(), "");
  }
}

TEST_F(PictureCommentsTest, TheManagerHandsOverAndComesBackFresh) {
  manager.Load();
  manager.Check1[0].Value = forms::vbChecked;
  // The actions are queued ahead because the picture form is shown and closed inside the Command6
  // click. The ticked Check1[0] is what sends that click to the picture form instead of the text
  // ranges.
  driver.QueueFormActions("Frm_Comment_ADD", "click Command4");
  manager.Command6.Value = true;
  EXPECT_FALSE(manager.Loaded());
  std::vector<std::string> shown;
  // rfind with position 0 tests for a prefix, which keeps the form lines and drops other driver
  // output.
  for (const std::string& line : driver.Lines())
    if (line.rfind("form ", 0) == 0) shown.push_back(line);
  EXPECT_EQ(shown, (std::vector<std::string>{"form Frm_Comment_ADD shown", "form Frm_Comment_ADD closed",
                                             "form Frm_Comment_set shown", "form Frm_Comment_set closed"}));
}

}  // namespace
