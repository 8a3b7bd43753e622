// The multi-column pop-up: its columns and widths, the search column, writing a record in mode 2
// and in the rule modes, several records through Image1, and the hot keys of WPS.
#include "addin/input/frm_input_manydata.h"

#include "addin/input/popup_hotkeys.h"
#include "platform/forms/constants.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/window_messages.h"
#include "platform/xl/model/range.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

// Drives the multi-column form inside the test process, without qorhost. SetUp makes the table 物料
// with six records and names it in State().ManyDataTableName, so that a test can load the form
// directly; the tests of writing instead turn live input on and select a cell inside a rule's
// area. Records are then taken by keys, a double click or Image1, and the sheet, the active cell
// and the shared state are checked. The form is one default instance, reached through Popup().
class MultiPopupTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    BaseDataTable("物料", {"序号", "名称", "规格"});
    std::string rows;
    for (int i = 1; i <= 6; ++i)
      rows += "INSERT INTO 物料 VALUES ('" + std::to_string(i) + "', '名" + std::to_string(i) + "', '规" +
              std::to_string(i) + "');";
    Sql(rows);
    qor::State().ManyDataTableName = "物料";
  }
  // The form is unloaded before the base fixture takes down what it set up.
  void TearDown() override {
    Popup().Unload();
    InputTest::TearDown();
  }
  qor::Frm_input_manydata& Popup() { return forms::DefaultInstance<qor::Frm_input_manydata>(); }
  std::string Widths() { return Popup().List1.ColumnWidths(); }
  // Each of the cells B to E is followed by a bar, so an empty cell still shows: a record in B to
  // D reads 1|名1|规1|| with E blank.
  std::string Row(int r) {
    std::string out;
    for (const char* c : {"B", "C", "D", "E"}) out += Sheet1().Range(c + std::to_string(r)).Text() + "|";
    return out;
  }
  std::string ActiveAddress() { return app.ActiveCell().Address(); }
};

TEST_F(MultiPopupTest, ColumnsWidthsAndSearchColumn) {
  Popup().Load();
  EXPECT_TRUE(qor::State().ManyDataFormLoaded);
  EXPECT_EQ(Widths(), "60,60,60");
  EXPECT_EQ(Popup().List1.List(0, 0) + Popup().List1.List(0, 1) + Popup().List1.List(0, 2), "序号名称规格");
  // Row 0 holds the column names, so six records make seven rows, and the row number of a record
  // starts at 1.
  EXPECT_EQ(Popup().List1.ListCount(), 7);
  EXPECT_EQ(Popup().Text2.Text(), "序号");
  Popup().Unload();
  EXPECT_FALSE(qor::State().ManyDataFormLoaded);
  Sql("INSERT INTO 字段宽度 VALUES (1, 'b.xlsx', '物料', '序号', 10); INSERT INTO 字段宽度 VALUES (2, 'b.xlsx', '物料', '名称', 20);");
  // There are only three columns, so 5 names none of them; the second column, index 1, becomes the
  // search column.
  Ini("input_manydata", "inputlist", "5");
  Popup().Load();
  EXPECT_EQ(Widths(), "60,60,60");  // widths for two of three columns do not apply
  EXPECT_EQ(Popup().ComboBox1.ListIndex(), 1);
  EXPECT_EQ(Popup().Text2.Text(), "名称");
  Popup().Unload();
  Sql("INSERT INTO 字段宽度 VALUES (3, 'b.xlsx', '物料', '规格', 8);");
  Popup().Load();
  // With a width for each column they apply, times 6: 10, 20 and 8 become 60, 120 and 48.
  EXPECT_EQ(Widths(), "60,120,48");
  Flags("00000100");
  Popup().Text1.Text = "名";
  // All six names contain 名, so nothing drops out; 名2 below leaves one record and the header.
  EXPECT_EQ(Popup().List1.ListCount(), 7);
  Popup().Text1.Text = "名2";
  ASSERT_EQ(Popup().List1.ListCount(), 2);
  EXPECT_EQ(Popup().List1.List(1, 1), "名2");
  // No record holds these characters. The quote is the risky one, as it would end a string if put
  // bare into an SQL text.
  Popup().Text1.Text = "%'";
  EXPECT_EQ(Popup().List1.ListCount(), 1);  // only the header row
}

TEST_F(MultiPopupTest, ModeTwoWritesTheRowAndMovesDown) {
  Sql("INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$B$2:$D$20', '物料', '多列');");
  Flags("00010010");
  LiveInputOn();
  Sheet1().Range("B5").Select();
  ASSERT_TRUE(Popup().Visible());
  forms::PressKey(forms::vbKeyReturn);  // into the list, row 1
  forms::PressKey(forms::vbKeyReturn);
  EXPECT_EQ(Row(5), "1|名1|规1||");
  EXPECT_EQ(ActiveAddress(), "$B$6");
  // If events stayed suspended after the write, selecting the next cell would no longer open the
  // pop-up.
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(MultiPopupTest, SeveralRecordsStopAtTheEndOfTheArea) {
  Sql("INSERT INTO 实时录入 VALUES (1, 'Sheet1', '$B$2:$D$20', '物料', '多列');");
  Flags("00010010");
  LiveInputOn();
  // The area ends at row 20, which leaves room for three records from row 18.
  Sheet1().Range("B18").Select();
  ASSERT_TRUE(Popup().Visible());
  // Four records are ticked, one more than fit.
  for (int r = 1; r <= 4; ++r) Popup().List1.ClickEntry(r);
  Popup().Image1.Click.Raise();
  // The fourth record is dropped and row 21 stays empty, giving the last four bars.
  EXPECT_EQ(Row(18) + Row(19) + Row(20) + Row(21), "1|名1|规1||2|名2|规2||3|名3|规3||||||");
  EXPECT_EQ(ActiveAddress(), "$B$21");
  // B21 is outside the area, so moving there does not open the pop-up again.
  EXPECT_FALSE(Popup().Loaded());
}

TEST_F(MultiPopupTest, RuleModesFillTheAreasOfEachField) {
  Sql("INSERT INTO 多列录入规则设置 VALUES (1, 'Sheet1', '$C$2:$C$50', '名称', '物料', '', '');"
      "INSERT INTO 多列录入规则设置 VALUES (2, 'Sheet1', '$E$2:$E$50', '规格', '物料', '', '');");
  LiveInputOn();
  // These are modes 5 and 6, which both fill by the rules of 多列录入规则设置.
  for (const char* flags : {"01001000", "11001000"}) {
    Flags(flags);
    Sheet1().Range("C7").Select();
    ASSERT_TRUE(Popup().Visible()) << flags;
    Popup().List1.ClickEntry(2);
    Popup().List1.DblClick.Raise();
    // 名称 goes to column C and 规格 to E. 序号 has no rule and is written nowhere, and D between them
    // is left alone.
    EXPECT_EQ(Row(7), "|名2||规2|") << flags;
    EXPECT_EQ(ActiveAddress(), "$C$7");
    // Clearing the cells and leaving C7 lets the second pass start afresh: its result cannot be
    // left over from the first, and selecting C7 is again a change of selection.
    Sheet1().Range("C7:E7").ClearContents();
    Sheet1().Range("A1").Select();
  }
}

TEST_F(MultiPopupTest, HelpWithoutSelectionClosesAndOpensTheSettings) {
  Popup().Load();
  Popup().Show();
  Popup().List1.ListIndex = 1;
  // Row 1 stays the current row but is no longer selected, which is the case Image1 has to tell
  // apart.
  Popup().List1.SetSelected(1, false);
  Popup().Image1.Click.Raise();
  EXPECT_FALSE(Popup().Loaded());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "提示");
  EXPECT_EQ(driver.Lines().back(), "form Frm_input_set closed");
}

TEST_F(MultiPopupTest, WpsHotKeysMoveTheRowAndGoWithThePopup) {
  qor::State().HostName = "WPS";
  int passedOn = 0;
  // This procedure is in place before the form loads. It counts the hot-key messages with id 5
  // that reach it.
  forms::SetWindowProc(Popup(), [&](forms::Form&, int message, long wParam, long) {
    if (message == forms::WM_HOTKEY && wParam == 5) ++passedOn;
    return 0L;
  });
  Popup().Load();
  Popup().Show();
  Popup().ComboBox1.ListIndex = 1;
  Popup().Text1.Text = "名";
  std::vector<int> rows;
  for (int key : {forms::vbKeyDown, forms::vbKeyDown, forms::vbKeyUp}) {
    ASSERT_TRUE(forms::PressKey(key));
    rows.push_back(std::stoi(Popup().Label3.Caption()));
    // Moving replaces the selection; otherwise a list that allows several rows would gather each
    // row passed.
    EXPECT_EQ(Popup().List1.SelCount(), 1);
  }
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 1}));
  // Id 5 is not handled by the pop-up and has to arrive at the earlier procedure exactly once.
  forms::SendMessage(Popup(), forms::WM_HOTKEY, 5, 0);
  EXPECT_EQ(passedOn, 1);
  ASSERT_TRUE(forms::PressKey(forms::vbKeyEscape));
  EXPECT_FALSE(Popup().Loaded());
  EXPECT_FALSE(qor::State().ManyDataFormLoaded);
  // The hot keys must go with the form, or Down would stay captured after it has closed.
  EXPECT_FALSE(forms::PressHotKey(0, forms::vbKeyDown));
  qor::State().HostName = "Excel";
  Popup().Load();
  // Under Excel the form is loaded but claims no hot key.
  EXPECT_FALSE(forms::PressHotKey(0, forms::vbKeyDown));
}

TEST(KeyNameTest, NamesGiveTheirVirtualKeys) {
  struct Case {
    const char* name;
    int code;
  };
  // A modifier is dropped and the last key counts: Ctrl+A gives 65 and Shift+7 gives 55. Num 5 is
  // the keypad key, 96 + 5 = 101, not the digit 53. The lower-case a and the empty name are not
  // known and give 0.
  for (const Case& c : {Case{"Ctrl+A", 65}, Case{"F12", 123}, Case{"Num 5", 101}, Case{"a", 0}, Case{"", 0},
                        Case{"vbKeyDown", 40}, Case{"Escape", 27}, Case{"Shift+7", 55}})
    EXPECT_EQ(qor::KeyNameToVirtualKey(c.name), c.code) << c.name;
}

}  // namespace
