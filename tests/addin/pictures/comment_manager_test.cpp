// The comment manager: browsing by record number, editing, replacing and deleting comments, and the
// options with their stored flags.
#include <gtest/gtest.h>

#include "addin/pictures/frm_comment_set.h"
#include "common/settings_file.h"
#include "platform/vb/convert.h"
#include "tests/addin/tools/tool_on_sheet.h"

namespace {

class CommentManagerTest : public qortest::ToolOnSheetTest {
 protected:
  void Note(const std::string& cell, const std::string& text, const std::string& author = "Tom") {
    xl::Comment c = sheet->Range(cell).AddComment(text);
    sheet->CommentAt(c.Row(), c.Column())->author = author;
  }
  std::string TextOf(const std::string& cell) { return sheet->Range(cell).Comment()->Text(); }
  void Store(const std::string& flags) {
    qor::AccessIniFile("write", qor::SettingsFile(), "Comment", "Commentcheck", flags);
  }
  std::string Stored() {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "Comment", "Commentcheck", "?"));
  }
  void Page(int k) { dialog.Lab_Tab[k].Click.Raise(); }
  void Ok() { dialog.Command1.Value = true; }

  qor::Frm_Comment_set dialog;
};

TEST_F(CommentManagerTest, ASheetWithoutCommentsOpensEmptyOnTheOptionsPage) {
  dialog.Load();
  EXPECT_EQ(dialog.Label4.Caption(), "2");
  EXPECT_TRUE(dialog.Picture1[3].Visible());
  EXPECT_FALSE(dialog.Picture1[1].Visible());
  EXPECT_EQ(dialog.Label2[1].Caption(), "当前表共0条批注");
  EXPECT_EQ(dialog.Label2[2].Caption(), "条批注，单元格");
  EXPECT_EQ(dialog.Text2.Text(), "");
  EXPECT_FALSE(dialog.VScroll1.Enabled());
  EXPECT_FALSE(dialog.Command2.Enabled());
  Page(0);
  Ok();
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "当前表没有批注");
}

TEST_F(CommentManagerTest, RecordNumberRulesPickTheShownComment) {
  Note("B3", "Tom:\na b");
  Note("A5", "second");
  Note("C9", "third");
  dialog.Load();
  EXPECT_EQ(dialog.Label2[1].Caption(), "当前表共3条批注");
  EXPECT_EQ(dialog.Label2[2].Caption(), "条批注，单元格:B3");
  EXPECT_EQ(dialog.Text3.Text(), "Tom:  a b");
  const struct {
    std::string typed, shown, cell;
  } cases[] = {{"0", "1", "B3"}, {"", "1", "B3"}, {"7", "3", "C9"}, {"002", "2", "A5"},
               // beyond every whole number: the last record
               {"99999999999999999999", "3", "C9"}, {std::string(400, '9'), "3", "C9"}};
  for (const auto& c : cases) {
    dialog.Text2.Text = c.typed;
    EXPECT_EQ(dialog.Text2.Text(), c.shown) << c.typed;
    EXPECT_EQ(dialog.Label2[2].Caption(), "条批注，单元格:" + c.cell) << c.typed;
    EXPECT_EQ(dialog.VScroll1.Value(), 999 - std::stol(c.shown));
  }
  dialog.VScroll1.Value = 999 - 1;  // the upper arrow: the next record
  EXPECT_EQ(dialog.Text2.Text(), "1");
  dialog.VScroll1.Value = 999;  // below record 1 stays on record 1
  EXPECT_EQ(dialog.Text2.Text(), "1");
  int key = 'a';
  dialog.Text2.KeyPress.Raise(key);
  EXPECT_EQ(key, 0);
}

TEST_F(CommentManagerTest, EditingKeepsBlanksAndLineBreaksAndReplaceTouchesOnlyHits) {
  Note("B3", "Tom:\na b");
  Note("B4", "X x");
  Note("B5", "nothing here", "Ann");
  dialog.Load();
  Page(0);
  Ok();  // the box as shown: the comment stays as it was
  EXPECT_EQ(TextOf("B3"), "Tom:\na b");
  dialog.Text3.Text = "Tom:  a c";
  Ok();
  EXPECT_EQ(TextOf("B3"), "Tom:\na c");

  Page(1);
  dialog.Text1[0].Text = "x";
  Ok();  // no replacement text: nothing
  EXPECT_EQ(TextOf("B4"), "X x");
  dialog.Text1[1].Text = "y";
  sheet->CommentAt(5, 2)->width = 300;
  Ok();
  EXPECT_EQ(TextOf("B4"), "y y");
  EXPECT_EQ(TextOf("B5"), "nothing here");
  EXPECT_EQ(TextOf("B3"), "Tom:\na c");
  EXPECT_TRUE(host.ScreenUpdating());
}

TEST_F(CommentManagerTest, OptionsApplyAndStoreTheirFlags) {
  Store("01");
  Note("B3", "one");
  Note("B4", "Ann:two", "Ann");
  dialog.Load();
  EXPECT_EQ(dialog.Check1[1].Value(), forms::vbChecked);
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(dialog.Check1[i].Value(), forms::vbUnchecked) << i;
  EXPECT_EQ(dialog.Command6.Caption(), "批量添加批注");
  Ok();
  Ok();  // twice: still one prefix
  EXPECT_EQ(TextOf("B3"), "Tom:one");
  EXPECT_EQ(TextOf("B4"), "Ann:two");
  EXPECT_TRUE(sheet->Range("B3").Comment()->Shape().AutoSize());
  EXPECT_EQ(host.DisplayCommentIndicator(), -1);
  EXPECT_EQ(Stored(), "01000");

  dialog.Check1[2].Value = forms::vbChecked;
  dialog.Check1[4].Value = forms::vbChecked;
  dialog.Check1[0].Value = forms::vbChecked;
  EXPECT_EQ(dialog.Command6.Caption(), "批量添加图片批注");
  dialog.Text4.Text = "";
  sheet->Range("B3").Comment()->SetText("Tom:a:b");
  Ok();
  EXPECT_EQ(TextOf("B3"), "a:b");  // an empty user name takes no further ":" away
  EXPECT_EQ(TextOf("B4"), "two");
  EXPECT_EQ(host.DisplayCommentIndicator(), 1);
  EXPECT_EQ(Stored(), "11101");

  dialog.Check1[4].Value = forms::vbUnchecked;
  dialog.Text4.Text = "Lee";
  Ok();
  EXPECT_EQ(TextOf("B3"), "Lee:a:b");
}

// Option 5 with no name to remove or add: an author-less comment keeps every ":" of its text, and
// no bare ":" is put before it; a name given still comes and goes.
TEST_F(CommentManagerTest, AnEmptyNameLeavesTheColonsOfTheText) {
  const std::string text = "会议时间: 10:30 地点: A栋";
  const struct {
    bool ticked;
    std::string user, stored;
  } cases[] = {
      {true, "", text}, {false, "", text}, {false, "Lee", "Lee:" + text}, {true, "Lee", text}, {true, "", text}};
  Note("B3", text, "");
  Note("B4", "Ann:x: y", "Ann");
  dialog.Load();
  for (const auto& c : cases) {
    dialog.Check1[4].Value = c.ticked ? forms::vbChecked : forms::vbUnchecked;
    dialog.Text4.Text = c.user;
    Ok();
    EXPECT_EQ(TextOf("B3"), c.stored) << c.ticked << " " << c.user;
  }
  EXPECT_EQ(TextOf("B4"), "x: y");
}

// Taking the names away: the author's own name goes only as written, the typed name in any case.
TEST_F(CommentManagerTest, TheAuthorIsRemovedAsWrittenAndTheTypedNameInAnyCase) {
  Note("B3", "ann:a Ann:b LEE:c", "Ann");
  dialog.Load();
  dialog.Check1[4].Value = forms::vbChecked;
  dialog.Text4.Text = "lee";
  Ok();
  EXPECT_EQ(TextOf("B3"), "ann:a b c");
}

// An edit on the 查看 page stores the comment as it was but for the edit: its own double blanks stay
// blanks, its line feeds come back, and what was typed is stored as typed.
TEST_F(CommentManagerTest, AnEditChangesNothingButTheEdit) {
  const struct {
    std::string comment, box, stored;
  } cases[] = {
      {"Tom:\na  b", "Tom:  a  b!", "Tom:\na  b!"},
      {"a  b\nc", "a  b  c  d", "a  b\nc  d"},
      {"x\ny", "x  new  y", "x\nnew  y"},
      {"a\nb", "a b", "a b"},  // half of the line feed's blanks taken away: no line feed left
      {"一\n二  三", "一  二  三四", "一\n二  三四"},
  };
  Note("B3", "");
  Note("B4", "other\ntext  here");
  for (const auto& c : cases) {
    sheet->Range("B3").Comment()->SetText(c.comment);
    dialog.Load();
    Page(0);
    ASSERT_EQ(dialog.Text3.Text(), qor::CommentForBox(c.comment));
    dialog.Text3.Text = c.box;
    Ok();
    EXPECT_EQ(TextOf("B3"), c.stored) << c.box;
    dialog.Unload();
  }
  EXPECT_EQ(TextOf("B4"), "other\ntext  here");
}

TEST_F(CommentManagerTest, DeletingTheLastCommentResetsTheBrowsePage) {
  Note("B3", "only");
  Store("00010");
  dialog.Load();
  EXPECT_TRUE(dialog.Command2.Enabled());
  Page(0);
  driver.QueueAnswer(forms::vbNo);
  dialog.Command2.Value = true;
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "将删除单元格B3的批注，确定要删除吗？");
  EXPECT_EQ(driver.MessageBoxes().back().request.title, "提示");
  EXPECT_EQ(driver.MessageBoxes().back().request.buttons, forms::vbYesNo + forms::vbCritical);
  EXPECT_TRUE(sheet->Range("B3").Comment().has_value());
  driver.QueueAnswer(forms::vbYes);
  dialog.Command2.Value = true;
  EXPECT_FALSE(sheet->Range("B3").Comment().has_value());
  EXPECT_EQ(dialog.Label2[1].Caption(), "当前表共0条批注");
  EXPECT_EQ(dialog.Label2[2].Caption(), "条批注，单元格:");
  EXPECT_EQ(dialog.Text3.Text(), "");
  EXPECT_FALSE(dialog.VScroll1.Enabled());
  EXPECT_FALSE(dialog.Command2.Enabled());
}

}  // namespace
