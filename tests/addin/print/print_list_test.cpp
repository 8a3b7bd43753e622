// The batch print list: files and folders added below the list, each path once.
#include "addin/print/print_list.h"

#include "common/settings_file.h"
#include "platform/forms/constants.h"
#include "tests/addin/print/print_fixture.h"

namespace {

namespace fs = std::filesystem;

class PrintListTest : public qortest::PrintTest {
 protected:
  xl::Worksheet& List() { return *static_cast<xl::Worksheet*>(book->FindSheet(qor::kPrintListSheet)); }
};

TEST_F(PrintListTest, ChosenFilesGoBelowTheListOnceEachInTheDialogsOrder) {
  const fs::path dir = machine.Root() / "docs";
  const std::string a = MakeFile(dir / "a.docx").string(), b = MakeFile(dir / "b.pdf").string(),
                    c = MakeFile(dir / "c.xlsx").string(), shortcut = MakeFile(dir / "d.lnk").string();
  driver.QueuePick({a});
  qor::AddFilesToPrintList();
  ASSERT_NE(book->FindSheet(qor::kPrintListSheet), nullptr);
  EXPECT_EQ(List().Range("A1").Text(), "文件路径");
  EXPECT_EQ(Entries(List(), 2), (std::vector<std::string>{a + "|待打印|1"}));

  // Three picks, one listed; a shortcut refused; the same path in other letter case is another file.
  const std::string upper = (dir / "B.PDF").string();
  driver.QueuePick({a, b, c, shortcut});
  qor::AddFilesToPrintList();
  driver.QueuePick({upper});
  qor::AddFilesToPrintList();
  EXPECT_EQ(Entries(List(), 5), (std::vector<std::string>{a + "|待打印|1", b + "|待打印|1", c + "|待打印|1",
                                                          upper + "|待打印|1"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(PrintListTest, ACancelledDialogSaysSoAndWritesNothing) {
  driver.QueuePickCancel();
  qor::AddFilesToPrintList();
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"没有选择文件", "选择提醒", 0, 2500}));
  EXPECT_EQ(List().Range("A2").Text(), "");
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(PrintListTest, AFolderListsItsOwnFilesFirstThenItsSubfoldersAndNoLinkBack) {
  const fs::path dir = machine.Root() / "walk";
  MakeFile(dir / "a.PDF");
  MakeFile(dir / "b.xlsb");
  MakeFile(dir / ".hidden.doc");
  MakeFile(dir / "sub" / "c.doc");
  fs::create_directory_symlink(dir, dir / "back");
  // A gap in column A: new rows go below the last filled cell.
  qor::AddFilesToPrintList();  // opens the list (the dialog is cancelled)
  List().Range("A4").SetValue("/kept.pdf");
  driver.QueuePick({dir.string()});
  qor::AddFolderToPrintList();
  EXPECT_EQ(List().Range("A5").Text(), (dir / "a.PDF").string());
  EXPECT_EQ(List().Range("A6").Text(), (dir / "sub" / "c.doc").string());
  EXPECT_EQ(List().Range("A7").Text(), "");
  EXPECT_EQ(List().Range("A3").Text(), "");
  // The same folder again adds nothing; the root folder keeps a single separator.
  driver.QueuePick({dir.string() + "/"});
  qor::AddFolderToPrintList();
  EXPECT_EQ(List().Range("A7").Text(), "");
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(PrintListTest, WithoutItsTableNothingIsWrittenAnywhere) {
  fs::remove(qor::SettingsFile());
  xl::Worksheet& first = book->WorksheetAt(1);
  driver.QueuePick({MakeFile(machine.Root() / "a.pdf").string()});
  qor::AddFilesToPrintList();
  EXPECT_EQ(book->FindSheet(qor::kPrintListSheet), nullptr);
  EXPECT_EQ(first.Range("A2").Text(), "");
  EXPECT_FALSE(qor::State().EventsSuspended);
}

}  // namespace
