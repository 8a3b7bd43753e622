// The duplicate-values dialog: row mode over key columns, cell mode, colouring, the stored options
// and the refusals.
#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_cell_replace.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/protection.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

class DuplicateValuesTest : public ::testing::Test {
 protected:
  DuplicateValuesTest() {
    qor::State().HostApplication = &host;
    sheet = &host.Workbooks().Add().WorksheetAt(1);
  }
  ~DuplicateValuesTest() override { qor::State().HostApplication = nullptr; }

  void Fill(const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty()) sheet->Cells(long(r) + 1, long(c) + 1).Type(rows[r][c], false);
  }
  void Open(const std::string& address) {
    sheet->Range(address).Select();
    dialog.Load();
  }
  void Run() { dialog.Command1[0].Value = true; }
  std::string Stored(const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "cellreplace", key, "?"));
  }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Worksheet* sheet = nullptr;
  qor::Frm_cell_replace dialog;
};

TEST_F(DuplicateValuesTest, RowModeClearsWholeRowsByTitleModeAndKeyColumns) {
  const struct {
    bool title;
    int mode;
    std::vector<int> keyColumns;  // list entries to keep ticked
    std::string keptRows;         // the rows whose C cell still holds its text
    std::string message;
  } cases[] = {
      {true, 0, {0, 1}, "1235", "2行重复数据已删除"},
      {true, 1, {0, 1}, "1356", "2行重复数据已删除"},
      {true, 2, {0, 1}, "135", "3行重复数据已删除"},
      {false, 0, {0}, "1235", "2行重复数据已删除"},
      {false, 2, {0, 1}, "135", "3行重复数据已删除"},
      {false, 0, {2}, "123456", ""},
      {true, 0, {}, "123456", ""},
  };
  for (const auto& c : cases) {
    sheet->Cells().Delete();
    // Row 5 has blank keys; "1" typed as text equals the number 1; "X" differs from "x".
    Fill({{"名", "值", "r1"}, {"x", "1", "r2"}, {"X", "1", "r3"}, {"x", "'1", "r4"}, {"", "", "r5"},
          {"x", "1", "r6"}});
    Open("A1:C6");
    dialog.Check1.Value = forms::vbUnchecked;
    dialog.Check4.Value = forms::vbUnchecked;
    dialog.Check2.Value = c.title ? forms::vbChecked : forms::vbUnchecked;
    dialog.Check5[c.mode].Value = forms::vbChecked;
    for (int i = 0; i < 3; ++i) dialog.List1.SetSelected(i, false);
    for (int i : c.keyColumns) dialog.List1.SetSelected(i, true);
    const std::size_t timed = driver.TimedBoxes().size();
    Run();
    std::string kept;
    for (long r = 1; r <= 6; ++r)
      if (!sheet->Cells(r, 3).Text().empty()) kept += std::to_string(r);
    EXPECT_EQ(kept, c.keptRows) << c.title << c.mode;
    if (c.message.empty()) {
      EXPECT_EQ(driver.TimedBoxes().size(), timed);
    } else {
      ASSERT_EQ(driver.TimedBoxes().size(), timed + 1);
      EXPECT_EQ(driver.TimedBoxes().back().text, c.message);
      EXPECT_EQ(driver.TimedBoxes().back().style, forms::vbQuestion);
      EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2000);
    }
    dialog.Unload();
  }
}

TEST_F(DuplicateValuesTest, CellModeKeepsTheLeftMostCellOfTheLowestRowAndColoursAfterAReset) {
  Fill({{"1", "A", "b"}, {"'1", "1", "a"}});
  Open("A1:C2");
  dialog.Check1.Value = forms::vbChecked;
  dialog.Check4.Value = forms::vbUnchecked;
  dialog.Check5[1].Value = forms::vbChecked;
  Run();
  EXPECT_EQ(driver.TimedBoxes().back().text, "2个重复单元格已删除");
  EXPECT_EQ(sheet->Cells(2, 1).Text(), "1");
  EXPECT_EQ(sheet->Cells(1, 1).Text(), "");
  EXPECT_EQ(sheet->Cells(2, 2).Text(), "");
  EXPECT_EQ(sheet->Cells(1, 2).Text(), "A");
  Run();
  EXPECT_EQ(driver.TimedBoxes().back().text, "未找到任何匹配项");
  // Colour mode: the old colour of a cell that no longer repeats is removed first.
  sheet->Cells(1, 2).Interior().SetColor(123);
  sheet->Cells(1, 3).Type("a", false);
  dialog.Check4.Value = forms::vbChecked;
  dialog.Check5[2].Value = forms::vbChecked;
  Run();
  EXPECT_EQ(driver.TimedBoxes().back().text, "2个重复单元格已着色");
  EXPECT_EQ(sheet->Cells(1, 2).Interior().Pattern(), xl::xlNone);
  EXPECT_EQ(sheet->Cells(1, 3).Interior().Color(), 8453888);
  EXPECT_EQ(sheet->Cells(2, 3).Font().Color(), 255);
  EXPECT_EQ(dialog.Check5[0].Value() + dialog.Check5[1].Value() + dialog.Check5[2].Value(), 1);
  dialog.Unload();
}

// An error value has no text to compare: the run ends after the reset, before any mark, and never
// takes it for the text "Error 2042".
TEST_F(DuplicateValuesTest, AnErrorValueEndsTheRunAfterTheReset) {
  for (const bool byCell : {true, false}) {
    sheet->Cells().ClearContents();
    sheet->Cells(1, 1).SetValue(vb::Variant::Error(2042));
    sheet->Cells(2, 1).SetValue(vb::Variant("Error 2042"));
    sheet->Cells(3, 1).SetValue(vb::Variant("Error 2042"));
    sheet->Cells(3, 1).Interior().SetColor(123);
    Open("A1:A3");
    dialog.Check1.Value = byCell ? forms::vbChecked : forms::vbUnchecked;
    dialog.Check2.Value = forms::vbUnchecked;
    dialog.Check4.Value = forms::vbUnchecked;
    dialog.Check5[0].Value = forms::vbChecked;
    Run();
    EXPECT_TRUE(driver.TimedBoxes().empty()) << byCell;
    EXPECT_EQ(sheet->Cells(3, 1).Text(), "Error 2042") << byCell;
    EXPECT_EQ(sheet->Cells(3, 1).Interior().Pattern(), xl::xlNone) << byCell;
    EXPECT_TRUE(dialog.Loaded()) << byCell;
    dialog.Unload();
  }
}

TEST_F(DuplicateValuesTest, StoresDefaultsAndRefusesInOrder) {
  Fill({{"1", "1"}});
  sheet->Protect();
  Open("A1:B1");
  EXPECT_EQ(dialog.Text2.Text(), sheet->Name() + "!$A$1:$B$1");
  Run();  // the box's sheet is protected
  EXPECT_EQ(Stored("checkvalue"), "001110");
  EXPECT_EQ(Stored("colourBackground"), "8453888");
  EXPECT_EQ(Stored("colourfont"), "255");
  sheet->Unprotect();
  dialog.Text2.Text = "";
  Run();
  dialog.Text2.Text = sheet->Name() + "!$A$1,$B$1";
  Run();
  ASSERT_EQ(driver.MessageBoxes().size(), 3u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt, "当前工作表已保护");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "退出提示");
  EXPECT_EQ(driver.MessageBoxes()[1].request.prompt, "选择区域无效");
  EXPECT_EQ(driver.MessageBoxes()[2].request.prompt, "该功能不支持对多区域进行操作");
  // The mode is stored with the boxes and comes back at the next opening.
  dialog.Check1.Value = forms::vbChecked;
  dialog.Check5[2].Value = forms::vbChecked;
  dialog.Command1[1].Value = true;
  EXPECT_EQ(Stored("checkvalue"), "101112");
  dialog.Load();
  EXPECT_EQ(dialog.Check5[2].Value(), forms::vbChecked);
  EXPECT_FALSE(dialog.List1.Enabled());
  // The column list is filled after the boxes are set: every entry comes ticked, in cell mode too.
  ASSERT_EQ(dialog.List1.ListCount(), 2);
  EXPECT_TRUE(dialog.List1.Selected(0));
  EXPECT_TRUE(dialog.List1.Selected(1));
  dialog.Unload();
}

}  // namespace

namespace {

TEST_F(DuplicateValuesTest, TheRangeBoxHidesTheDialogAndShowsItAgainInItsModalShow) {
  Fill({{"1", "2", "3", "4"}});
  sheet->Range("A1").Select();
  std::vector<std::string> answers = {"C1:D1", "A1,C1"};
  host.SetInputBoxHook([&](const xl::InputBoxRequest& request) -> std::optional<std::string> {
    EXPECT_EQ(request.type, 8);
    EXPECT_EQ(request.title, "在Excel中选取");
    EXPECT_FALSE(dialog.Visible());
    if (answers.empty()) return std::nullopt;
    std::string answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  driver.QueueFormActions("Frm_cell_replace", "click Text2; click Text2; click Text2; click Command1(1)");
  dialog.Show(forms::vbModal);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  // The multi-area pick is refused at once with the timed box and keeps the column list; the
  // cancelled one is told with the ordinary box.
  EXPECT_EQ(driver.TimedBoxes().back().text, "该功能不支持对多区域进行操作");
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请选择单元格区域后再选择");
  EXPECT_FALSE(dialog.Loaded());
}

}  // namespace
