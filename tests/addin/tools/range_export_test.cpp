// The range export: its remembered boxes, the file it writes and the refusals on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_celltofile.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// Fixture that drives the export dialog against an in-memory host. The dialog finds the host
// through the global add-in state, so the constructor publishes it there before any test loads the
// dialog.
class RangeExportTest : public ::testing::Test {
 protected:
  RangeExportTest() {
    qor::State().HostApplication = &host;
    book = &host.Workbooks().Add();
    sheet = &book->WorksheetAt(1);
    // A1 and A2 tell the keep boxes apart: A2 computes 3*2 = 6, so its text is "6" with or without
    // the formula, while A1 shows "3.00" only if its format travels along.
    sheet->Cells(1, 1).Type("3", false);
    sheet->Cells(2, 1).Type("=A1*2", false);
    sheet->Cells(1, 1).SetNumberFormat("0.00");
    sheet->Columns(2).SetColumnWidth(20);
    // Loading the dialog takes the selection as the range to export, so this becomes "$A$1:$D$20"
    // in Text1.
    sheet->Range("A1:D20").Select();
  }
  // The body runs before the members are destroyed, so the global pointer is cleared while host
  // still exists.
  ~RangeExportTest() override { qor::State().HostApplication = nullptr; }

  // One digit per box, Check1 to Check4 from left to right; an absent key reads as an empty
  // string.
  std::string Flags() {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "celltofile", "checkvalue", ""));
  }
  void StoreFlags(const std::string& flags) {
    qor::AccessIniFile("write", qor::SettingsFile(), "celltofile", "checkvalue", flags);
  }
  fs::path Desktop() const { return sys::SpecialFolder("Desktop"); }
  // The sheet name, "!" and the answered name make up the file name. The answer has "-" where the
  // address has ":", a character the dialog refuses.
  fs::path Exported() const { return Desktop() / "Sheet1!$A$1-$D$20.xlsx"; }
  // Loads the dialog with the four boxes set as given, then presses 确定 with the name answered.
  void Export(std::optional<std::string> name, const std::string& flags = "0110") {
    // The flags must be stored before Load, which sets the boxes from them. The default "0110"
    // keeps format and formulas, but neither column widths nor the workbook open.
    StoreFlags(flags);
    dialog.Load();
    if (name) driver.QueueInput(*name);
    else driver.QueueInput({});
    // The prompt is answered from the queue during this press, so the input has to be queued
    // beforehand; an empty entry stands for Cancel.
    dialog.Command1[0].Value = true;
  }

  // Declared first so that the temporary machine outlives the driver, host and dialog, which are
  // destroyed before it in reverse order.
  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
  xl::Worksheet* sheet = nullptr;
  qor::Frm_celltofile dialog;
};

TEST_F(RangeExportTest, FirstOpeningUnticksEveryBoxAndStoresIt) {
  dialog.Load();
  for (forms::CheckBox* box : {&dialog.Check1, &dialog.Check2, &dialog.Check3, &dialog.Check4})
    EXPECT_EQ(box->Value(), forms::vbUnchecked) << box->Caption();
  EXPECT_EQ(Flags(), "0000");
  EXPECT_EQ(dialog.Text1.Text(), "$A$1:$D$20");
  EXPECT_EQ(dialog.Text2.Text(), Desktop().string() + "/");
  EXPECT_EQ(dialog.Combo1.Items(), (std::vector<std::string>{"Excel工作薄", "PDF"}));
  EXPECT_FALSE(dialog.Combo1.Enabled());
  // Ticking a box stores the flags at once, without the button: "0000" turns into "0001".
  dialog.Check4.Value = forms::vbChecked;
  EXPECT_EQ(Flags(), "0001");
}

TEST_F(RangeExportTest, StoredFlagsRestoreTheirBoxes) {
  StoreFlags("1011");
  dialog.Load();
  EXPECT_EQ(dialog.Check1.Value(), forms::vbChecked);    // 保留列宽
  EXPECT_EQ(dialog.Check2.Value(), forms::vbUnchecked);  // 保留格式
  EXPECT_EQ(dialog.Check3.Value(), forms::vbChecked);    // 保留公式
  EXPECT_EQ(dialog.Check4.Value(), forms::vbChecked);    // 打开
  EXPECT_EQ(Flags(), "1011");
}

TEST_F(RangeExportTest, ExportWritesTheProposedNameOnTheDesktopAndClosesIt) {
  Export("$A$1-$D$20", "1110");
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(host.Workbooks().Count(), 1);
  // A second application reads the file from disk, so the checks can't be met by a workbook still
  // held in host.
  xl::Application reader;
  xl::Worksheet& out = reader.Workbooks().Open(Exported()).WorksheetAt(1);
  EXPECT_TRUE(out.Cells(2, 1).HasFormula());
  EXPECT_EQ(out.Cells(1, 1).Text(), "3.00");
  EXPECT_DOUBLE_EQ(out.Columns(2).ColumnWidth(), 20);
  ASSERT_FALSE(driver.Lines().empty());
  EXPECT_EQ(driver.Lines()[0], "inputbox [导出区域至文件]    请输入保存文件的名称.Excel工作薄 -> $A$1-$D$20");
}

// Each keep box acts by its caption.
TEST_F(RangeExportTest, KeepBoxesActByCaptionAndOpenLeavesTheWorkbookActive) {
  struct Case {
    const char* flags;
    bool formula;
    std::string text;
  };
  // The last digit is 1 throughout, so the new workbook stays open for inspection. "0101" keeps
  // the format but not the formula: A1 shows "3.00" and A2 holds a plain 6.
  const Case cases[] = {{"0101", false, "3.00"}, {"0011", true, "3"}, {"0001", false, "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The export works on the active selection, so the source workbook is brought to the front
    // before each round.
    book->Activate();
    Export("$A$1-$D$20", c.flags);
    ASSERT_EQ(host.Workbooks().Count(), 2);
    xl::Workbook& made = *host.ActiveWorkbook();
    EXPECT_NE(&made, book);
    xl::Worksheet& out = made.WorksheetAt(1);
    EXPECT_EQ(out.Cells(2, 1).HasFormula(), c.formula);
    EXPECT_EQ(out.Cells(2, 1).Text(), "6");
    EXPECT_EQ(out.Cells(1, 1).Text(), c.text);
    EXPECT_NE(out.Columns(2).ColumnWidth(), 20);
    // Brings the count back to one, which the next round's check for two workbooks relies on.
    made.Close(false);
  }
}

TEST_F(RangeExportTest, RefusalsLeaveTheDialogOpen) {
  // An empty folder: red, and no name is asked.
  dialog.Load();
  dialog.Text2.Text = "";
  dialog.Command1[0].Value = true;
  EXPECT_EQ(dialog.Text2.BackColor(), 255);
  EXPECT_TRUE(driver.Lines().empty());
  // Export loads the dialog again, and that load fills the emptied folder box with the desktop
  // path.
  dialog.Unload();
  // Cancel of the prompt: nothing.
  Export(std::nullopt);
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_TRUE(driver.TimedBoxes().empty());
  // A name with "/".
  driver.QueueInput("a/b");
  dialog.Command1[0].Value = true;
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "文件名不能包含下列任何字符：\\/:*?\"<>|");
  // Several areas: refused after the prompt.
  dialog.Text1.Text = "$A$1,$C$3";
  // This refusal comes only after the name prompt, so a valid name must be waiting.
  driver.QueueInput("x");
  dialog.Command1[0].Value = true;
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"该功能不支持对多区域进行操作", "Morvel工具箱", 16, 2000}));
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(host.Workbooks().Count(), 1);
  EXPECT_TRUE(fs::is_empty(Desktop()));
}

TEST_F(RangeExportTest, ADeclinedReplaceClosesTheNewWorkbookAndKeepsTheOldFile) {
  // The temporary stream closes at the end of the statement, so "old" is on disk before the export
  // meets the file.
  std::ofstream(Exported()) << "old";
  host.SetQuestionHook([](const std::string&) { return false; });
  Export("$A$1-$D$20");
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(host.Workbooks().Count(), 1);
  EXPECT_EQ(qortest::FileBytes(Exported()), "old");
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

// The box names the sheet as the host writes a reference, quoted for its blank, and reads it back.
TEST_F(RangeExportTest, ARangeBoxPickOnASheetWithBlanksResolves) {
  xl::Worksheet& other = book->AddWorksheet();
  other.SetName("My Sheet");
  other.Cells(2, 2).Type("b", false);
  host.SetInputBoxHook([](const xl::InputBoxRequest&) { return std::optional<std::string>("'My Sheet'!$B$2:$C$5"); });
  dialog.Load();
  dialog.Text1.Click.Raise();
  EXPECT_EQ(dialog.Text1.Text(), "'My Sheet'!$B$2:$C$5");
  driver.QueueInput("part");
  dialog.Command1[0].Value = true;
  xl::Application reader;
  // The quotes belong to the reference, not to the file name, and the block's first cell B2 lands
  // in A1 of the new sheet.
  EXPECT_EQ(reader.Workbooks().Open(Desktop() / "My Sheet!part.xlsx").WorksheetAt(1).Cells(1, 1).Text(), "b");
}

}  // namespace
