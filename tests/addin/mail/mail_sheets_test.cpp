// The address book and outbox on their protected sheets, and the attachment picker's checks and
// writes on the outbox sheet.
#include "addin/mail/mail_attachments.h"
#include "addin/mail/mail_calls.h"
#include "addin/mail/mail_sheets.h"

#include "addin/frame/command_dispatch.h"

#include "platform/forms/constants.h"
#include "platform/xl/model/protection.h"
#include "platform/xl/model/range.h"
#include "tests/addin/mail/mail_fixture.h"

namespace {

using BoxList = std::vector<std::string>;

class MailSheetsTest : public qortest::MailCommandTest {
 protected:
  // The lookup result is dereferenced unchecked, so the sheet must have been opened before this is
  // called.
  xl::Worksheet& Sheet(const std::string& name) { return *static_cast<xl::Worksheet*>(book->FindSheet(name)); }
  // The outbox sheet with the given cells selected.
  xl::Worksheet& OutboxSelecting(const std::string& address) {
    qor::OpenOutbox();
    xl::Worksheet& sheet = Sheet("发件箱");
    sheet.Range(address).Select();
    return sheet;
  }
  // Reads the displayed text by sheet name, so it does not depend on which sheet or cells are
  // selected.
  std::string Text(const std::string& cell) { return Sheet("发件箱").Range(cell).Text(); }
};

TEST_F(MailSheetsTest, BothTablesOpenWithOnlyColumnALocked) {
  // Through the ribbon's dispatcher, as the add-in hands the mail commands over.
  qor::InstallMailCalls();
  for (const char* table : {"通讯录", "发件箱"}) {
    // The name is wrapped in std::string because comparing two const char* would compare
    // addresses, not characters.
    qor::RunButtonCommand(std::string(table) == "通讯录" ? "Button211" : "Button213");
    xl::Worksheet& sheet = Sheet(table);
    EXPECT_EQ(sheet.Range("A1").Text(), "序号") << table;
    EXPECT_TRUE(sheet.ProtectContents()) << table;
    const xl::ProtectOptions& options = sheet.Protection().options;
    EXPECT_TRUE(options.drawingObjects && options.scenarios && options.allowFormattingColumns) << table;
    // Type enters a value as a user would, so protection applies: A2 is locked and throws, while
    // B2 accepts the entry. The width change passes because the protection allows formatting
    // columns.
    EXPECT_THROW(sheet.Range("A2").Type("9"), std::exception) << table;
    EXPECT_NO_THROW(sheet.Range("B2").Type("x")) << table;
    EXPECT_NO_THROW(sheet.Columns("C:C").SetColumnWidth(30)) << table;
  }
  EXPECT_EQ(Sheet("发件箱").Range("H1").Text(), "日期");
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(MailSheetsTest, ADeclinedReloadLeavesSheetAndProtectionAlone) {
  qor::OpenAddressBook();
  xl::Worksheet& sheet = Sheet("通讯录");
  // Lifting the protection and changing A2 leaves two traces that a reload would be expected to
  // wipe out; both must survive the No.
  sheet.Unprotect("");
  sheet.Range("A2").SetValue(vb::Variant("kept"));
  // The answer has to be queued before the call, since the question is put and answered inside it.
  driver.QueueAnswer(forms::vbNo);
  qor::OpenAddressBook();
  EXPECT_FALSE(sheet.ProtectContents());
  EXPECT_EQ(sheet.Range("A2").Text(), "kept");
  // Comparing the whole list also proves that the first opening, with no sheet there yet, asked
  // nothing.
  EXPECT_EQ(Boxes(), BoxList{"msgbox [提示] 工作表【通讯录】已打开，重新加载数据吗？"});
}

TEST_F(MailSheetsTest, RefusalsComeBeforeTheFileDialog) {
  struct Case {
    const char* selection;
    const char* notice;
  };
  OutboxSelecting("A1");
  // F2:G3 includes the attachment column but spans two columns, so it gets the notice about width;
  // E2 is a single column, but the wrong one.
  for (const Case& c : {Case{"F2:G3", "timedbox [提示] 选择了多列，只选择附件列(F列)中录入单元格 (2500)"},
                        Case{"E2", "timedbox [提示] 请先选择附件列(F列)中录入单元格 (2500)"}}) {
    Sheet("发件箱").Range(c.selection).Select();
    qor::PickMailAttachments();
    EXPECT_EQ(Boxes().back(), c.notice) << c.selection;
  }
  // A wrong H1 is refused too.
  xl::Worksheet& sheet = Sheet("发件箱");
  sheet.Unprotect("");
  sheet.Range("H1").SetValue(vb::Variant("时间"));
  // F2 alone is a valid selection, which leaves the changed title as the only reason to refuse.
  sheet.Range("F2").Select();
  qor::PickMailAttachments();
  EXPECT_EQ(Boxes().back(), "timedbox [提示] 当前表与发件箱工作表标题不符\r\r请打开发件箱后再进行添加 (2500)");
  EXPECT_TRUE(driver.Failures().empty());  // no file dialog was asked for
  EXPECT_EQ(Text("F2"), "");
}

TEST_F(MailSheetsTest, ChosenFilesAreAppendedToTheSelectedCells) {
  xl::Worksheet& sheet = OutboxSelecting("F2:F4");
  sheet.Unprotect("");
  // One filled cell between two empty ones shows both joins: F3 keeps its old path and gains a
  // semicolon before the new ones, while F2 and F4 start without a separator.
  sheet.Range("F3").SetValue(vb::Variant("/old/a.txt"));
  sheet.Range("F2:F4").Select();
  // Two files for three cells: each cell receives both paths, not one path per cell.
  driver.QueuePick({"/docs/报告.pdf", "/docs/b.txt"});
  qor::PickMailAttachments();
  EXPECT_EQ(Text("F2"), "/docs/报告.pdf;/docs/b.txt");
  EXPECT_EQ(Text("F3"), "/old/a.txt;/docs/报告.pdf;/docs/b.txt");
  EXPECT_EQ(Text("F4"), "/docs/报告.pdf;/docs/b.txt");

  sheet.Range("F5").Select();
  driver.QueuePick({"/docs/c.txt"});
  qor::PickMailAttachments();
  EXPECT_EQ(Text("F5"), "/docs/c.txt");
  // A single shortcut stops silently.
  sheet.Range("F6").Select();
  driver.QueuePick({"/docs/c.lnk"});
  qor::PickMailAttachments();
  EXPECT_EQ(Text("F6"), "");
  // Boxes accumulate over the test, so the empty list covers all three picks.
  EXPECT_EQ(Boxes(), BoxList{});
}

TEST_F(MailSheetsTest, CancelAndSeparatePiecesWriteNothing) {
  xl::Worksheet& sheet = OutboxSelecting("F2");
  driver.QueuePickCancel();
  qor::PickMailAttachments();
  EXPECT_EQ(Boxes(), BoxList{"timedbox [录入提示] 没有选择附件 (2000)"});
  sheet.Range("F2,F5").Select();
  driver.QueuePick({"/docs/c.txt"});
  qor::PickMailAttachments();
  // Only the last box is compared, because the one from the cancelled pick is still in the list.
  EXPECT_EQ(Boxes().back(), "timedbox [选择提示] 录入区域开始必须连续\r\r有间隔区域，请执行多次录入操作 (2500)");
  EXPECT_EQ(Text("F2"), "");
  EXPECT_EQ(Text("F5"), "");
  // A first piece of several rows passes, and each piece is filled from the list's top.
  sheet.Range("F2:F3,F6").Select();
  driver.QueuePick({"/docs/c.txt"});
  qor::PickMailAttachments();
  EXPECT_EQ(Text("F3"), "/docs/c.txt");
  EXPECT_EQ(Text("F6"), "/docs/c.txt");
}

}  // namespace
