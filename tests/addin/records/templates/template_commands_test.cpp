// The active sheet saved as an input or output template, and the list tables opened on their sheets.
#include "addin/records/templates/template_commands.h"

#include <filesystem>

#include "tests/addin/records/template_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using qortest::TemplateTest;
using TemplateCommandsTest = TemplateTest;

// The tests save the active sheet as a template file and open the list tables, with the answers to
// questions queued before each command because the command asks while it runs. A save works on a
// copy of the sheet in a workbook of its own, so the workbook count shows whether that copy was
// closed or left open. Several tests also check that EventsSuspended is clear again afterwards, on
// refusals as well as on success.
TEST_F(TemplateCommandsTest, InputTemplateIsARealTemplateThatOpensAsANewWorkbook) {
  xl::Worksheet& sheet = AddSheet("数据");
  sheet.Range("B2").SetValue("检验单");
  driver.QueueAnswer(forms::vbYes);
  qor::SaveSheetAsInputTemplate();

  const fs::path file = machine.Program() / "录入模板" / "数据.xltx";
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(MessageTexts().back(), "确认将本工作表保存为录入模板吗?");
  ASSERT_EQ(sys::RecordedShellCalls().size(), 1u);
  // The shell is given the folder, with a trailing slash, and not the template file itself.
  EXPECT_EQ(sys::RecordedShellCalls()[0].target, (machine.Program() / "录入模板").string() + "/");
  EXPECT_EQ(app.Workbooks().Count(), 1);  // the copy's workbook is closed
  EXPECT_FALSE(qor::State().EventsSuspended);

  xl::Workbook& made = app.Workbooks().Add(file);
  EXPECT_TRUE(made.File().empty());  // a new, unsaved workbook
  ASSERT_EQ(made.SheetCount(), 1);
  EXPECT_EQ(made.SheetAt(1).Name(), "数据");
  EXPECT_EQ(Cell(made.WorksheetAt(1), "B2"), "检验单");

  // Saving again asks to replace the file: declined, nothing more happens and the copy stays open.
  app.Workbooks().Item(1).Activate();
  Book().SheetNamed("数据").Activate();
  // Two questions are answered in different places: this hook declines the host's question about
  // replacing the file, while the queued Yes below answers the command's own confirmation.
  app.SetQuestionHook([](const std::string&) { return false; });
  driver.QueueAnswer(forms::vbYes);
  qor::SaveSheetAsInputTemplate();
  EXPECT_EQ(sys::RecordedShellCalls().size(), 1u);
  // The three are the original workbook, the one made from the template above and the copy left
  // open by the declined save.
  EXPECT_EQ(app.Workbooks().Count(), 3);
}

TEST_F(TemplateCommandsTest, RefusalsLeaveTheCopyOpenAndEventsClear) {
  xl::Worksheet& sheet = Book().WorksheetAt(1);  // "Sheet1"
  sheet.Range("A1").SetValue(1);
  driver.QueueAnswer(forms::vbYes);
  qor::SaveSheetAsInputTemplate();
  EXPECT_EQ(TimedTexts().back(), "Sheet1名称的当前工作表不能保存，请改名称");
  EXPECT_EQ(app.Workbooks().Count(), 2);

  // The refused save left a second workbook open, and the command takes the active sheet, so the
  // original is made active again before each run.
  app.Workbooks().Item(1).Activate();
  sheet.SetName("报表");
  // Only the name is set and nothing is saved: an open workbook called 报表.xlsx is enough to refuse
  // the save, wherever it belongs.
  app.Workbooks().Add().SetName("报表.xlsx");  // a workbook of the output template's name, elsewhere
  app.Workbooks().Item(1).Activate();
  driver.QueueAnswer(forms::vbYes);
  qor::SaveSheetAsOutputTemplate();
  EXPECT_EQ(TimedTexts().back(), "报表文件已打开，请关闭或改名称才能保存同名输出模板");
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_FALSE(fs::exists(machine.Program() / "输出模板" / "报表.xlsx"));

  // Frees the name, so that the next two runs depend only on the answer given.
  app.Workbooks().Item("报表.xlsx").Close();
  app.Workbooks().Item(1).Activate();
  driver.QueueAnswer(forms::vbNo);
  qor::SaveSheetAsOutputTemplate();
  // After No not even the folder is created.
  EXPECT_FALSE(fs::exists(machine.Program() / "输出模板"));
  driver.QueueAnswer(forms::vbYes);
  qor::SaveSheetAsOutputTemplate();
  EXPECT_TRUE(fs::is_regular_file(machine.Program() / "输出模板" / "报表.xlsx"));
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(TemplateCommandsTest, TemplateListShowsItsRowsWithOnlyColumnBOpen) {
  // Row 2 is inserted before row 1, yet the sheet must list 1 first, so the order comes from the
  // number and not from insertion. The NULL file name must show as an empty cell, giving "2||K2".
  Sql("INSERT INTO 录入模板清单 VALUES (2, NULL, '质检', 'K2', 0, '');"
      "INSERT INTO 录入模板清单 VALUES (1, 'K1.xltx', '质检', 'K1', -1, '');"
      "INSERT INTO 字段宽度 VALUES (1, '', '录入模板清单', '序号', 6);");
  qor::OpenInputTemplateList();
  xl::Worksheet& list = *app.ActiveWorksheet();
  ASSERT_EQ(list.Name(), "录入模板清单");
  EXPECT_EQ(Cell(list, "A2") + "|" + Cell(list, "B2") + "|" + Cell(list, "D2"), "1|K1.xltx|K1");
  EXPECT_EQ(Cell(list, "A3") + "|" + Cell(list, "B3") + "|" + Cell(list, "D3"), "2||K2");
  // The width comes from the 字段宽度 row inserted above for the column 序号.
  EXPECT_EQ(list.Columns(1).ColumnWidth(), 6);
  EXPECT_TRUE(list.ProtectContents());
  // Locked has an effect only while the sheet is protected, so column B is open to typing only if
  // this and the protection check both hold.
  EXPECT_FALSE(list.Range("B2").Locked());
  EXPECT_TRUE(list.Range("A2").Locked());
  EXPECT_FALSE(qor::State().EventsSuspended);

  qor::OpenDirectoryList();
  EXPECT_EQ(app.ActiveSheet()->Name(), "目录清单");
  // Unlike the template list, this one stays unprotected.
  EXPECT_FALSE(app.ActiveWorksheet()->ProtectContents());
}

}  // namespace
