// The pinyin initials fill: the initials of texts in pinyin order, the dialog's pickers, and the
// fill that ends after more than five empty results and always gives the host back.
#include "addin/input/frm_input_singlemany_set.h"
#include "addin/input/pinyin_initials.h"
#include "platform/forms/constants.h"
#include "platform/xl/model/range.h"
#include "tests/addin/input/input_fixture.h"

namespace {

using qortest::InputTest;

TEST(PinyinInitialsTest, LettersDigitsAndChineseCharactersByTheirBoundaries) {
  struct Case {
    const char* text;
    const char* initials;
  } cases[] = {
      {"abc 12", "ABC12"}, {"张 三", "ZS"}, {"  　", ""}, {"", ""}, {"ａｂ１", "ＡＢ１"}, {"α", ""},
      // a character below the first boundary, and one of each letter
      {"啊", "A"}, {"爸", "B"}, {"擦", "C"}, {"大", "D"}, {"鹅", "E"}, {"发", "F"}, {"高", "G"}, {"好", "H"},
      {"家", "J"}, {"看", "K"}, {"来", "L"}, {"马", "M"}, {"你", "N"}, {"欧", "O"}, {"跑", "P"}, {"去", "Q"},
      {"人", "R"}, {"三", "S"}, {"天", "T"}, {"我", "W"}, {"西", "X"}, {"一", "Y"}, {"在", "Z"},
      // a boundary character takes the letter of the next boundary; the last one gives Z
      {"八", "B"}, {"嚓", "C"}, {"哒", "D"}, {"妸", "E"}, {"旮", "G"}, {"铪", "H"}, {"讥", "J"}, {"咔", "K"},
      {"垃", "L"}, {"妈", "M"}, {"拿", "N"}, {"哦", "O"}, {"妑", "P"}, {"七", "Q"}, {"然", "R"}, {"仨", "S"},
      {"他", "T"}, {"哇", "W"}, {"夕", "X"}, {"丫", "Y"}, {"匝", "Z"}, {"咗", "Z"},
      {"中华人民共和国", "ZHRMGHG"},
  };
  for (const Case& c : cases) EXPECT_EQ(qor::PinyinInitials(c.text), c.initials) << c.text;
}

class PinyinFillTest : public InputTest {
 protected:
  void TearDown() override {
    Dialog().Unload();
    InputTest::TearDown();
  }
  qor::frm_input_singlemany_set& Dialog() { return forms::DefaultInstance<qor::frm_input_singlemany_set>(); }
  // Picks the data and fill areas and fills.
  void Fill(const std::string& data, const std::string& fill) {
    driver.QueueInput(data);
    driver.QueueInput(fill);
    Act("frm_input_singlemany_set", "click Text1(0); click Text1(1); click Command1; click Command2");
    qor::ShowInputAssist();
    ExpectNoFailures();
  }
  void Put(const std::string& ref, const char* text) { Main().Range(ref).SetValue(vb::Variant(text)); }
  std::string Column(const std::string& ref) {
    std::string out;
    const xl::Range r = Main().Range(ref);
    for (long i = 1; i <= r.Count(); ++i) out += (i > 1 ? "|" : "") + r.Item(i).Text();
    return out;
  }
};

TEST_F(PinyinFillTest, OneColumnEndsAtTheSixthEmptyCellInARow) {
  Put("B1", "张 三");
  Put("B2", "李四");
  Put("B8", "王五");      // after five empty cells: still filled
  Put("B15", "赵六");     // after six: not reached
  Put("C3", "旧");        // an empty data cell leaves its fill cell alone
  Main().Range("B10").SetValue(vb::Variant::Error(2042));  // an error value counts as empty
  Fill("Sheet1!$B$1:$B$20", "Sheet1!$C$1");
  EXPECT_EQ(Column("C1:C15"), "ZS|LS|旧|||||WW|||||||");
  // An area whose first six cells are empty ends there as well.
  Put("D7", "王五");
  Fill("Sheet1!$D$1:$D$10", "Sheet1!$E$1");
  EXPECT_EQ(Column("E1:E10"), "|||||||||");
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(PinyinFillTest, ThreeColumnsEndAfterTwoEmptyRows) {
  Put("A1", "甲");
  Put("C1", "乙");
  Put("B4", "丙");
  Fill("Sheet1!$A$1:$C$9", "Sheet1!$E$2");
  EXPECT_EQ(Column("E2:G2"), "J||Y");
  EXPECT_EQ(Column("F5"), "");
}

TEST_F(PinyinFillTest, SeveralAreasAreRefusedAndEmptyBoxesTurnRed) {
  Put("A1", "甲");
  driver.QueueInput("Sheet1!$A$1:$A$5");
  driver.QueueInput("Sheet1!$B$1,Sheet1!$D$1");
  driver.QueueInput("Sheet1!$A$1:$A$2,Sheet1!$C$1");
  Act("frm_input_singlemany_set", "click Text1(0); click Text1(1); click Command1; click Text1(0); click Command2");
  qor::ShowInputAssist();
  ExpectNoFailures();
  EXPECT_EQ(TimedTexts(), "选择第一区域数据对应单元格即可|该功能不支持对多区域进行操作");
  EXPECT_EQ(Column("B1"), "");  // the refused fill area was emptied: nothing filled

  qor::frm_input_singlemany_set& f = Dialog();
  f.Show();
  f.Command1.Value = true;
  EXPECT_EQ(f.Text1[0].BackColor(), 0x0000FF);
  EXPECT_NE(f.Text1[1].BackColor(), 0x0000FF);
  f.Text1[0].Text = "Sheet1!$A$1";
  f.Command1.Value = true;
  EXPECT_EQ(f.Text1[1].BackColor(), 0x0000FF);
  EXPECT_EQ(Column("B1"), "");
}

TEST_F(PinyinFillTest, AReferenceTheHostCannotReadEndsTheFillAndGivesTheHostBack) {
  Put("A1", "甲");
  qor::frm_input_singlemany_set& f = Dialog();
  f.Load();
  f.Text1[0].Text = "没有的表!$A$1:$A$3";
  f.Text1[1].Text = "Sheet1!$B$1";
  f.Command1.Value = true;
  EXPECT_EQ(Column("B1"), "");
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(app.ScreenUpdating());
}

}  // namespace
