// The single-column pop-up at the cell: search, keys, the key guard, writing one item or several
// ticked items, the 50-item limit and the list height.
#include "addin/input/frm_input_single.h"

#include "platform/forms/constants.h"
#include "platform/forms/keyboard.h"
#include "platform/system/clock.h"
#include "platform/xl/model/range.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

// One stored rule ties B2:B40 of Sheet1 to the field 颜色. Tests supply that field's items through
// ListItems before they select a cell, since the selection is what opens and fills the pop-up.
class SinglePopupTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Sql("INSERT INTO 单列录入规则设置 (序号, 要填写工作表, 要填写区域, 字段名) VALUES (1, 'Sheet1', '$B$2:$B$40', '颜色');");
    Flags("10001000");
    LiveInputOn();
  }
  qor::Frm_input_single& Popup() { return forms::DefaultInstance<qor::Frm_input_single>(); }
  std::string Cell(const char* ref) { return Sheet1().Range(ref).Text(); }
  std::string ActiveAddress() { return app.ActiveCell().Address(); }
};

TEST_F(SinglePopupTest, TypedSearchThenEnterTwiceWritesTheItemAndMovesRight) {
  // The last two items hold characters with a meaning in SQL, the apostrophe and the percent sign.
  // The search must take them literally: as a wildcard, "%" would match all five items instead of
  // 50% alone.
  ListItems("颜色", {"红", "绿", "蓝", "O'Neil", "50%"});
  Flags("10001010");
  Ini("MainField", "combovalue", "1");
  Sheet1().Range("B3").Select();
  ASSERT_TRUE(Popup().Visible());
  EXPECT_EQ(Popup().List1.ListCount(), 5);
  Popup().Text1.Text = "O'Neil";
  ASSERT_EQ(Popup().List1.ListCount(), 1);
  EXPECT_EQ(Popup().List1.List(0), "O'Neil");
  Popup().Text1.Text = "%";
  ASSERT_EQ(Popup().List1.ListCount(), 1);
  EXPECT_EQ(Popup().List1.List(0), "50%");
  Popup().Text1.Text = "绿";
  // The first Enter writes nothing and the cell is still empty; only the second writes the item,
  // unloads the pop-up and moves from B3 to C3.
  ASSERT_TRUE(forms::PressKey(forms::vbKeyReturn));
  EXPECT_EQ(Cell("B3"), "");
  ASSERT_TRUE(forms::PressKey(forms::vbKeyReturn));
  EXPECT_EQ(Cell("B3"), "绿");
  EXPECT_FALSE(Popup().Loaded());
  EXPECT_EQ(ActiveAddress(), "$C$3");
}

TEST_F(SinglePopupTest, UpWithinTheFirst200MillisecondsStaysInTheSearchBox) {
  ListItems("颜色", {"红", "绿"});
  Sheet1().Range("B3").Select();
  ASSERT_TRUE(Popup().Visible());
  forms::PressKey(forms::vbKeyUp);
  EXPECT_EQ(Popup().ActiveControl(), &Popup().Text1);
  // The clock is virtual, so the guard's time passes without waiting. At exactly 200 ms the arrow
  // keys work again, and Down moves the focus into the list.
  sys::Clock::Instance().Advance(200);
  forms::PressKey(forms::vbKeyDown);
  EXPECT_EQ(Popup().ActiveControl(), &Popup().List1);
  forms::PressKey(forms::vbKeyDown);
  EXPECT_EQ(Popup().List1.ListIndex(), 1);
  forms::PressKey(forms::vbKeyUp);  // to the first item, and at its key-up back to the search box
  EXPECT_EQ(Popup().ActiveControl(), &Popup().Text1);
  forms::PressKey(forms::vbKeyEscape);
  EXPECT_FALSE(Popup().Loaded());
}

TEST_F(SinglePopupTest, TickedItemsAreJoinedByTheOptions) {
  ListItems("颜色", {"甲", "乙", "丙"});
  struct Step {
    const char* item;
    const char* cell;
  };
  // The options text is read when the pop-up opens; what follows the slash separates the items.
  // The steps build on each other within a case: under "100/," a second click on 甲 turns "甲,丙"
  // into "丙", under "110/," a line break follows the comma, and under "101/、" a second click on 乙
  // adds it again. "1000" has no slash, and the items join directly.
  struct Case {
    const char* options;
    const char* before;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"100/,", "", {{"甲", "甲"}, {"丙", "甲,丙"}, {"甲", "丙"}, {"丙", ""}}},
      {"110/,", "", {{"甲", "甲"}, {"乙", "甲,\r\n乙"}}},
      {"101/、", "甲", {{"乙", "甲、乙"}, {"乙", "甲、乙、乙"}}},
      {"1000", "", {{"甲", "甲"}, {"乙", "甲乙"}}},
  };
  for (const Case& c : cases) {
    Ini("InputsingleSet", "inputset", c.options);
    Sheet1().Range("B3").SetValue(vb::Variant(c.before));
    Sheet1().Range("B3").Select();
    ASSERT_TRUE(Popup().List2.Visible()) << c.options;
    for (const Step& s : c.steps) {
      Popup().List2.ClickEntry(Popup().List2.FindItem(s.item));
      EXPECT_EQ(vb::CStr(Sheet1().Range("B3").Value()), s.cell) << c.options << " " << s.item;
    }
    // Entry 1 is 乙, counted from 0. Where repeated clicks add the item again, no tick stays on it,
    // though the cell now holds it twice.
    if (std::string(c.options) == "101/、") {
      EXPECT_FALSE(Popup().List2.Selected(1));
    }
    EXPECT_TRUE(Popup().Visible());
    // A1 is outside the rule's range, so the next case selects B3 anew and gets the pop-up with
    // its own options.
    Sheet1().Range("A1").Select();
  }
}

TEST_F(SinglePopupTest, FiftyItemLimitShowsFiftyOneAndTheHeightFollowsTheCount) {
  std::vector<std::string> items;
  for (int i = 1; i <= 80; ++i) items.push_back("项" + std::to_string(i));
  ListItems("颜色", items);
  ListItems("三", {"a", "b", "c"});
  std::vector<std::string> twelve(12, "x");
  ListItems("十二", twelve);
  // Flags are set before each selection that depends on them: with this text 80 items are cut to
  // 51, and with 10001000 below all 80 are listed.
  Flags("10001100");
  Sheet1().Range("B3").Select();
  EXPECT_EQ(Popup().List1.ListCount(), 51);
  // The label's height serves as the height of one row. It must be above zero, or the height
  // checks would say nothing about the number of rows.
  const long h = Popup().Label2.Height();
  EXPECT_GT(h, 0);
  EXPECT_EQ(Popup().List1.Height(), 10 * h + 10);
  Flags("10001000");
  Sheet1().Range("B4").Select();
  EXPECT_EQ(Popup().List1.ListCount(), 80);
  // The rule is changed in the database, and the next selection already follows it. Three items
  // give 4 rows plus 10, one row more than the items; twelve items, like eighty, stop at 10 rows
  // plus 10.
  Sql("UPDATE 单列录入规则设置 SET 字段名 = '三';");
  Sheet1().Range("B5").Select();
  EXPECT_EQ(Popup().List1.Height(), 4 * h + 10);
  EXPECT_EQ(Popup().Height(), Popup().Picture1.Top() + Popup().Picture1.Height());
  Sql("UPDATE 单列录入规则设置 SET 字段名 = '十二';");
  Sheet1().Range("B6").Select();
  EXPECT_EQ(Popup().List1.Height(), 10 * h + 10);
}

}  // namespace
